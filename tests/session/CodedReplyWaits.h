#pragma once

#include "instrument/CodedReplyExchange.h"
#include "tests/support/EventWaits.h"

namespace session_tests {

// The waits of the cleaning and puff dialogs for a test. A reply that comes
// may take as long as the hang guard, so a busy machine never turns it into
// silence; a test of silence waits out a short time-out; one whose instrument
// answers and then falls silent waits for each reply a time no stall fills.
inline constexpr float kPauseSeconds = 0.1f;
inline constexpr instrument::CodedReplySettings kAnswered{
    static_cast<int>(testing_support::kHangGuard.count()), kPauseSeconds};
inline constexpr instrument::CodedReplySettings kSilent{600, kPauseSeconds};
inline constexpr instrument::CodedReplySettings kAnsweredThenSilent{testing_support::kBeyondAnyStallMs,
                                                                    kPauseSeconds};
// A confirmation that comes at once is read within the time-out, and the
// pause after it runs past the time-out.
inline constexpr instrument::CodedReplySettings kPauseRunsPastTheTimeOut{
    testing_support::kBeyondAnyStallMs, (testing_support::kBeyondAnyStallMs + 500) / 1000.0f};
// A reply that must come apart from the one before it: after the pause, with
// room no stall fills.
inline constexpr int kApartMs = static_cast<int>(kPauseSeconds * 1000) + testing_support::kBeyondAnyStallMs;

}  // namespace session_tests
