// How long the panel waits for the rest of a reading once the instrument has
// said it started: one time-out from when that word came in, also when a
// window (About) held the panel from reading it for a while.
#include "tests/session/SessionFixture.h"

#include <QElapsedTimer>

#include <algorithm>

using namespace session_tests;
using testing_support::kBeyondAnyStallMs;
using testing_support::OnceDuringWaits;

namespace {

// Far enough beyond a stall that a wait counted from the wrong moment shows.
constexpr int kTimeOutMs = 4000;

class ReplyWaitTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        app::appContext().bNoPachymeter = false;
        timings.link.replyTimeOutMs = kTimeOutMs;
        writeSetting("Device", "ProbeReadingTimeOut=" + QByteArray::number(kTimeOutMs / 1000));
    }
    void TearDown() override {
        PanelTest::TearDown();
        app::appContext().bNoPachymeter = true;
    }
};

}  // namespace

TEST_F(ReplyWaitTest, TheRestOfAReadingIsAwaitedFromWhenTheInstrumentSaidItStarted) {
    const struct {
        const char* what;
        const char* button;
        QByteArray command;
        QByteArray started;
        QString message;
        int heldMs;  // how long after the word the panel is held from reading it
    } cases[] = {
        {"a reading, held half the time-out", "cmdOneMeasure", "remotemeas", "code,62\r",
         "ERROR: Veltrano not responding.", kTimeOutMs / 2},
        {"a reading, held past the time-out", "cmdOneMeasure", "remotemeas", "code,62\r",
         "ERROR: Veltrano not responding.", kTimeOutMs + 1000},
        {"a probe reading, held half the time-out", "cmdCCTMeasure", "remotepachy", "code,50\r",
         "Probe reading time has expired.", kTimeOutMs / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim.actAsFitInstrument(81, readingRecord("R"), 60);
        sim.setStandingAnswer(c.command, {{0, c.started}});  // the rest never comes
        ASSERT_TRUE(open(patient));
        prompts.clear();
        sim.holdReply(c.command);
        QElapsedTimer sinceStarted;
        // A window's own loop holds the panel's wait from the moment the word goes.
        OnceDuringWaits window([&] {
            if (!sim.holdingReply()) return false;
            sim.releaseHeldReply();
            sinceStarted.start();
            EXPECT_TRUE(testing_support::waitUntil([&] { return sinceStarted.elapsed() >= c.heldMs; }));
            return true;
        });
        qint64 toldAfter = -1;
        OnceDuringWaits told([&] {
            if (!prompts.wasShown(c.message)) return false;
            toldAfter = sinceStarted.elapsed();
            return true;
        });
        ASSERT_TRUE(click(c.button));
        ASSERT_TRUE(waitFor([&] { return told.done() && panel->bIdle; }));
        EXPECT_TRUE(window.done());
        const qint64 due = std::max(kTimeOutMs, c.heldMs);
        EXPECT_GE(toldAfter, kTimeOutMs) << "never before the time-out from the word";
        EXPECT_LT(toldAfter, due + kBeyondAnyStallMs) << "one time-out from the word, not from its reading";
        EXPECT_EQ(prompts.messages(), QStringList{c.message});
        panel->unloadPanel();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
