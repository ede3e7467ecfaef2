#pragma once

#include "app/frmMain.h"
#include "instrument/StartupHandshake.h"

// The main window as these tests start it: no instrument is attached, so its
// start-up handshake gives the result a test names (done unless told) without
// touching the port. The handshake's own tests run the real conversation.
class MainWithoutInstrument : public frmMain {
public:
    explicit MainWithoutInstrument(int handshakeResult = instrument::HandshakeDone) {
        setDeviceHandshake([handshakeResult](instrument::SerialPort&, const std::function<void()>& unitCodeFailed) {
            if (handshakeResult == instrument::HandshakeUnitCodeNotSet) unitCodeFailed();
            return handshakeResult;
        });
    }
};
