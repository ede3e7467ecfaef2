#include "instrument/CodedReplyExchange.h"

#include "core/Waiting.h"
#include "instrument/ReplyCodes.h"

#include <QElapsedTimer>

namespace instrument {

namespace {

bool holdsCodeToken(const QByteArray& text) { return text.toLower().contains("code,"); }

// Gathers until a token arrived or the reply's time ran out; true when in time.
bool gatherReply(SerialPort& port, QByteArray& gathered, const CodedReplySettings& settings) {
    QElapsedTimer clock;
    clock.start();
    auto expired = [&] { return clock.elapsed() >= settings.timeoutMs; };
    while (!holdsCodeToken(gathered) && !expired()) {
        app::WaitSeconds(0.01f);
        while (port.InBufferCount() > 0) {
            gathered += port.Input();
            app::WaitSeconds(settings.pauseSeconds);
        }
    }
    return !expired();
}

}  // namespace

ExchangeOutcome RunCodedReplyExchange(SerialPort& port, const char* command, int awaitedCode,
                                      const CodedReplySettings& settings) {
    if (port.PortOpen()) port.setInBufferCount(0);
    if (!port.PortOpen() && port.setPortOpen(true) != 0) return ExchangeOutcome::PortError;
    if (!port.Output(QByteArray(command) + '\r')) return ExchangeOutcome::PortError;
    while (port.OutBufferCount() > 0) app::WaitSeconds(0.01f);
    QByteArray gathered;
    for (;;) {
        const bool inTime = gatherReply(port, gathered, settings);
        if (ParseReplyCodes(gathered, false) == awaitedCode) return ExchangeOutcome::Confirmed;
        if (!inTime) return ExchangeOutcome::TimedOut;
        // A token that did not parse as one would end every further wait at once.
        if (holdsCodeToken(gathered)) gathered.clear();
    }
}

}  // namespace instrument
