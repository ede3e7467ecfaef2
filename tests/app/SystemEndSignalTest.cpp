// The program's handler of the system's end runs between any two instructions
// of the program, which may be about to read errno of its last call.
#include "app/SystemEnd.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>

// Signals that come faster than the event loop reads them fill the handler's
// pipe, and its write then fails: errno stays as the program had it.
TEST(SystemEnd, TheSignalHandlerLeavesErrnoAsItFoundIt) {
    const app::SystemEnd end;
    for (int sent = 1; sent <= 20000; ++sent) {
        errno = EDOM;
        ASSERT_EQ(::raise(SIGHUP), 0);
        const int after = errno;
        ASSERT_EQ(after, EDOM) << "after signal " << sent << ": " << std::strerror(after);
    }
}
