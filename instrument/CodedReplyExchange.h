#pragma once

#include "instrument/SerialPort.h"

#include <QByteArray>

namespace instrument {

// The exchange of the cleaning and demonstration-puff dialogs: write a command,
// then gather replies until the codes of one reply sum to the awaited code.
// Each wait for a reply has its own time-out; window events run meanwhile.
struct CodedReplySettings {
    int timeoutMs = 5000;        // per reply
    float pauseSeconds = 0.5f;   // between reads while input keeps coming
};

enum class ExchangeOutcome {
    Confirmed,  // a reply summed to the awaited code
    TimedOut,   // a wait for a reply ran out
    PortError,  // the port could not be opened or written
};

// Input waiting before the command is dropped; the port is opened when closed
// and left open (the caller's ending closes it). A reply that arrived during
// the last pause is read before the time-out counts, so a confirmation that
// came in time is never taken for silence.
ExchangeOutcome RunCodedReplyExchange(SerialPort& port, const char* command, int awaitedCode,
                                      const CodedReplySettings& settings);

}  // namespace instrument
