#pragma once

#include "instrument/StartupHandshake.h"
#include "tests/support/EventWaits.h"

#include <initializer_list>

namespace testing_support {

// The handshake's waits for a test: each command the instrument answers may
// wait for its answer as long as the hang guard, so a busy machine never turns
// an answer into silence; each the test leaves unanswered (or answers with the
// wrong text) times out soon. A command unanswered once and answered on its
// retry waits `retried` each time: long enough for the answer on a busy
// machine, short enough to wait out once.
using HandshakeWait = float instrument::HandshakeTimeouts::*;
inline constexpr float kUnansweredSeconds = 0.3f;
inline constexpr float kRetriedSeconds = 2.0f;

inline instrument::HandshakeTimeouts handshakeWaits(std::initializer_list<HandshakeWait> unanswered = {},
                                                    std::initializer_list<HandshakeWait> retried = {}) {
    const float answered = std::chrono::duration<float>(kHangGuard).count();
    instrument::HandshakeTimeouts waits{answered, answered, answered, answered, answered, answered};
    for (HandshakeWait w : unanswered) waits.*w = kUnansweredSeconds;
    for (HandshakeWait w : retried) waits.*w = kRetriedSeconds;
    return waits;
}

}  // namespace testing_support
