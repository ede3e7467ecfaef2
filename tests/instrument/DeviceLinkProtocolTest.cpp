#include "tests/support/EventWaits.h"
#include "tests/support/RecordBuilder.h"
#include "tests/support/SimulatedLink.h"
#include "instrument/DeviceCommands.h"
#include "instrument/DeviceFaults.h"
#include "instrument/DeviceLinkProtocol.h"
#include "instrument/RawMeasureRecord.h"
#include "instrument/ReplyCodes.h"

#include <QElapsedTimer>
#include <QTimer>
#include <cstddef>
#include <cstring>
#include <functional>

using instrument::DeviceLinkProtocol;
using instrument::LinkTimings;
using testing_support::kBeyondAnyStallMs;
using testing_support::OnceDuringWaits;
using testing_support::SimulatedLink;

namespace {

constexpr int kGuardMs = static_cast<int>(testing_support::kHangGuard.count());
// A short quiet spell so the conversation tests run fast, and a reply time-out
// that only stops a hang: an answer always comes in time, however busy the
// machine. One test below uses the instrument's own timings.
constexpr LinkTimings kFast{/*replyTimeOutMs*/ kGuardMs, /*quietMs*/ 120, /*pollMs*/ 5};
// For the tests of the time-out itself.
constexpr int kTimeOutMs = 700;
// Chunks that must make one reply come far within the quiet spell.
constexpr LinkTimings kJoining{kGuardMs, kBeyondAnyStallMs, 5};

class Conversation : public SimulatedLink {
protected:
    DeviceLinkProtocol link{port, kFast};
    QElapsedTimer clock;
};

}  // namespace

TEST_F(Conversation, SendCommandDropsStaleInputAndWritesOneCarriageReturn) {
    sim.send("code,80\r");  // an old head-rest report, never read
    ASSERT_TRUE(awaitInput(8));
    sim.answer("headrest", "code,81\r", 20);
    link.SendCommand("headrest");
    EXPECT_EQ(link.ReadReply(), "code,81\r");
    EXPECT_EQ(sim.received(), "headrest\r");
    link.SendCommand("");  // the empty command is a CR alone
    ASSERT_TRUE(sim.catchUp());
    EXPECT_EQ(sim.received(), "headrest\r\r");
    EXPECT_EQ(sim.commands(), (QList<QByteArray>{"headrest", ""}));
}

TEST_F(Conversation, EveryCommandReachesTheInstrumentAsItsOwnText) {
    namespace cmd = instrument::commands;
    const char* const sent[] = {
        cmd::AliveTest, cmd::Status, cmd::Headrest, cmd::Measure, cmd::MeasureNoHome, cmd::HomePosition,
        cmd::Pachymeter, cmd::StopPachymeter, cmd::CleaningPosition, cmd::DemoPuff,
        cmd::EnterCalibrationMode, cmd::SystemInformation, cmd::SetPcUnitCode, cmd::Reset, cmd::LampOff,
        cmd::ExitCalibrationMode,
    };
    for (const char* command : sent) link.SendCommand(command);
    ASSERT_TRUE(sim.catchUp());
    const QList<QByteArray> expected = {
        "?", "status", "headrest", "remotemeas", "remotemeasnohome", "homepos", "remotepachy", "",
        "cleaningpos", "demopuff", "entercalmode", "sys", "jqkoqila desvl", "reset", "turnoff ccfl",
        "exitcalmode",
    };
    EXPECT_EQ(sim.commands(), expected);
    QByteArray wire;
    for (const QByteArray& c : expected) wire += c + '\r';
    EXPECT_EQ(sim.received(), wire);  // one CR each, never a line feed
}

TEST_F(SimulatedLink, ChunksCloserThanTheQuietTimeMakeOneReply) {
    DeviceLinkProtocol link(port, kJoining);
    sim.answer("remotemeas", {{10, "code,62\r"}, {40, "code,64,"}, {40, "rest"}});
    link.SendCommand("remotemeas");
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(link.ReadReply(), "code,62\rcode,64,rest");
    EXPECT_GE(clock.elapsed(), 90 + kJoining.quietMs);  // closed only after a quiet spell
    EXPECT_FALSE(link.bTimedOut());
}

TEST_F(Conversation, AQuietSpellSplitsRepliesThatHoldACode) {
    sim.answer("remotemeas", "code,62\r", 10);
    link.SendCommand("remotemeas");
    QByteArray first = link.ReadReply();
    EXPECT_FALSE(link.bTimedOut()) << "closed by the quiet spell";
    const QByteArray later = "code,65,No measurement taken\r";
    sim.send(later);
    ASSERT_TRUE(awaitInput(static_cast<int>(later.size())));
    QByteArray second = link.ReadReply();  // the second reply is not dropped
    EXPECT_EQ(first, "code,62\r");
    EXPECT_EQ(second, "code,65,No measurement taken\r");
    EXPECT_EQ(instrument::ParseReplyCodes(first, false), 62);
    EXPECT_EQ(instrument::ParseReplyCodes(second, false), 65);
    EXPECT_EQ(second, "No measurement taken");
}

TEST_F(Conversation, TextWithoutACodeKeepsTheReplyOpenAcrossQuietSpells) {
    sim.answer("status", {{10, "noise "}, {300, "code,40\r"}});
    link.SendCommand("status");
    EXPECT_EQ(link.ReadReply(), "noise code,40\r");
}

TEST_F(Conversation, AQuestionMarkEndsTheReplyEvenInsideARecord) {
    sim.answer("remotemeas", "12,?", 10);
    link.SendCommand("remotemeas");
    EXPECT_EQ(link.ReadReply(), "12,?");
    EXPECT_FALSE(link.bTimedOut());
    sim.send("code,64\r");  // the rest of the record is a reply of its own
    EXPECT_EQ(link.ReadReply(), "code,64\r");
}

TEST_F(Conversation, TimeOutReturnsThePartialTextAndEachWaitGetsTheWholeInterval) {
    link.setTimeOutInterval(kTimeOutMs);
    sim.answer("status", "partial");
    link.SendCommand("status");
    ASSERT_TRUE(awaitInput(7));  // in before the wait starts
    clock.start();
    EXPECT_EQ(link.ReadReply(), "partial");
    EXPECT_TRUE(link.bTimedOut());
    EXPECT_GE(clock.elapsed(), kTimeOutMs - 20);
    EXPECT_LT(clock.elapsed(), kTimeOutMs + kBeyondAnyStallMs);

    clock.restart();
    EXPECT_EQ(link.ReadReply(), "");  // nothing more: a second full wait
    EXPECT_TRUE(link.bTimedOut());
    EXPECT_GE(clock.elapsed(), kTimeOutMs - 20);
}

TEST_F(Conversation, CancelEndsTheWaitAfterOnePass) {
    QTimer::singleShot(100, [&] { link.setCancelRequested(true); });  // the user presses Stop
    link.SendCommand("remotemeas");
    clock.start();
    EXPECT_EQ(link.ReadReply(), "");
    EXPECT_LT(clock.elapsed(), kFast.replyTimeOutMs);
    EXPECT_TRUE(link.bCancelRequested());
    EXPECT_FALSE(link.bTimedOut());
    clock.restart();
    EXPECT_EQ(link.ReadReply(), "");  // still on: returns at once
    EXPECT_FALSE(link.bTimedOut());
    EXPECT_LT(clock.elapsed(), kFast.replyTimeOutMs);
    EXPECT_FALSE(link.SendAndExpect("?", {"?", "code"}));
}

TEST_F(Conversation, SendAndExpectComparesTheLowerCasedReply) {
    const struct { QByteArray reply; bool found; } cases[] = {
        {"CODE,40\r", true}, {"?\r", true}, {"Veltrano ready\r", false}, {"", false},
    };
    for (const auto& c : cases) {
        if (!c.reply.isEmpty()) sim.answer("?", c.reply, 10);
        // A reply that holds none of the texts is waited for until the time-out.
        link.setTimeOutInterval(c.found ? kFast.replyTimeOutMs : kTimeOutMs);
        EXPECT_EQ(link.SendAndExpect("?", {"?", "code"}), c.found) << c.reply.toStdString();
        EXPECT_EQ(link.bTimedOut(), !c.found) << c.reply.toStdString();
    }
}

// A window opened during a wait (About, from the toolbar) runs its own loop
// above the wait: the time-out passes there while the instrument answers, and
// the answer is what counts once the window is closed.
TEST_F(Conversation, AnAnswerThatCameWhileAWindowHeldTheWaitIsNoTimeOut) {
    const struct {
        const char* wait;
        QByteArray command;
        std::function<bool(DeviceLinkProtocol&)> answered;
    } cases[] = {
        {"ReadReply", "remotemeas",
         [](DeviceLinkProtocol& l) {
             l.SendCommand("remotemeas");
             return l.ReadReply() == "code,62\r";
         }},
        {"SendAndExpect", "?", [](DeviceLinkProtocol& l) { return l.SendAndExpect("?", {"?", "code"}); }},
    };
    link.setTimeOutInterval(kTimeOutMs);
    for (const auto& c : cases) {
        sim.answer(c.command, "code,62\r");
        sim.holdReply(c.command);
        OnceDuringWaits window([&] {
            if (!sim.holdingReply()) return false;
            sim.releaseHeldReply();
            EXPECT_TRUE(testing_support::waitUntil([&] { return link.bTimedOut() && port.InBufferCount() >= 8; }))
                << c.wait;
            return true;
        });
        EXPECT_TRUE(c.answered(link)) << c.wait;
        EXPECT_TRUE(window.done()) << c.wait;
        EXPECT_FALSE(link.bTimedOut()) << c.wait;
    }
}

TEST_F(SimulatedLink, AConversationDestroyedDuringItsWaitReturnsWithoutTouchingItself) {
    // The window that owns the conversation is closed while a reply is awaited.
    // Its memory is then scribbled over, so that a conversation that still
    // touched itself would read nonsense rather than what happened to be left.
    alignas(DeviceLinkProtocol) std::byte storage[sizeof(DeviceLinkProtocol)];
    auto* owned = new (storage) DeviceLinkProtocol(port, kFast);
    sim.answer("remotemeas", "code,62\r");
    owned->SendCommand("remotemeas");
    ASSERT_TRUE(awaitInput(8));
    // Closed once the reply's bytes are taken, while the quiet spell after them runs.
    OnceDuringWaits close([&] {
        if (port.InBufferCount() != 0) return false;
        owned->~DeviceLinkProtocol();
        std::memset(storage, 0xa5, sizeof storage);
        return true;
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(owned->ReadReply(), "code,62\r");
    EXPECT_LT(clock.elapsed(), kFast.replyTimeOutMs);
    EXPECT_TRUE(port.PortOpen());  // the borrowed port is left as it was
}

TEST_F(Conversation, ChangedTimeOutIntervalIsUsedAndCanBeGivenBack) {
    const int remembered = link.timeOutInterval();
    link.setTimeOutInterval(250);
    link.SendCommand("remotepachy");
    clock.start();
    EXPECT_EQ(link.ReadReply(), "");
    EXPECT_TRUE(link.bTimedOut());
    EXPECT_GE(clock.elapsed(), 250 - 20);
    EXPECT_LT(clock.elapsed(), remembered) << "not the time-out it had";
    link.setTimeOutInterval(remembered);
    EXPECT_EQ(link.timeOutInterval(), kFast.replyTimeOutMs);
}

TEST_F(Conversation, PortErrorsEndTheExchangesQuietly) {
    sim.answer("headrest", "code,8");
    link.SendCommand("headrest");
    ASSERT_TRUE(awaitInput(6));
    // The cable is pulled mid-reply: once its first bytes are taken, while the
    // wait for more runs.
    OnceDuringWaits pull([&] {
        if (port.InBufferCount() != 0) return false;
        sim.hangUp();
        return true;
    });
    clock.start();
    const QByteArray partial = link.ReadReply();
    EXPECT_EQ(partial, "code,8");
    EXPECT_FALSE(sim.isOpen());
    EXPECT_FALSE(link.bTimedOut());
    EXPECT_LT(clock.elapsed(), kFast.replyTimeOutMs);
    link.SendCommand("headrest");  // returns quietly
    EXPECT_FALSE(link.SendAndExpect("?", {"?"}));
    EXPECT_FALSE(link.bTimedOut());
    port.setPortOpen(false);
    EXPECT_EQ(link.ReadReply(), "");  // closed port: nothing, no wait for the time-out
    EXPECT_FALSE(link.bTimedOut());
}

TEST_F(SimulatedLink, AMeasurementRecordCrossesTheLineIntact) {
    DeviceLinkProtocol link(port, kJoining);
    testing_support::RecordBuilder builder;
    builder.block = testing_support::packSamples(testing_support::waveSamples());
    ASSERT_FALSE(builder.block.toLower().contains("code"));
    const QByteArray message = builder.message();
    // As the instrument sends it: started, then the record in two bursts.
    sim.answer("remotemeas", {{20, "code,62\r"}, {30, "code,64," + message.left(700)}, {5, message.mid(700)}});
    link.SendCommand("remotemeas");
    QByteArray reply = link.ReadReply();
    ASSERT_EQ(instrument::ParseReplyCodes(reply, false), 126);
    EXPECT_EQ(instrument::classifyReadingReply(126), instrument::ReadingReply::RecordFollows);
    instrument::RawMeasureRecord record;
    ASSERT_TRUE(instrument::RawMeasureRecord::decode(reply, record));
    EXPECT_EQ(record.VTNSerialNum, "VT1234567");
    EXPECT_EQ(record.Eye, QChar(u'R'));
    EXPECT_EQ(record.samples.pressure, testing_support::waveSamples().pressure);
    EXPECT_EQ(record.samples.applanation, testing_support::waveSamples().applanation);
}

TEST_F(Conversation, AFitInstrumentAnswersTheDeviceTestAndAReading) {
    testing_support::RecordBuilder builder;
    builder.eye = "L";
    // The record comes a quiet spell after the start, and then some.
    sim.actAsFitInstrument(80, builder.message(), kFast.quietMs + kBeyondAnyStallMs);
    ASSERT_TRUE(link.SendAndExpect("?", {"?", "code"}));
    link.SendCommand("status");
    EXPECT_TRUE(instrument::DeviceStatusList::fromReply(link.ReadReply()).fit());
    link.SendCommand("headrest");
    QByteArray headrest = link.ReadReply();
    EXPECT_EQ(instrument::headrestFromReply(instrument::ParseReplyCodes(headrest, false)),
              instrument::HeadrestPosition::Left);
    link.SendCommand("remotemeasnohome");
    QByteArray started = link.ReadReply();
    EXPECT_EQ(instrument::ParseReplyCodes(started, false), 62);
    QByteArray done = link.ReadReply();
    ASSERT_EQ(instrument::ParseReplyCodes(done, false), 64);
    instrument::RawMeasureRecord record;
    ASSERT_TRUE(instrument::RawMeasureRecord::decode(done, record));
    EXPECT_EQ(record.Eye, QChar(u'L'));
    EXPECT_EQ(sim.commands(), (QList<QByteArray>{"?", "status", "headrest", "remotemeasnohome"}));
    const QStringList log = sim.log();  // each command, then its answer
    ASSERT_GE(log.size(), 2);
    EXPECT_TRUE(log[0].endsWith("> ?")) << log.join('\n').toStdString();
    EXPECT_TRUE(log[1].endsWith("< code,40\\r")) << log.join('\n').toStdString();
}

TEST_F(SimulatedLink, TheInstrumentsOwnTimingsCloseAReplyHalfASecondAfterItsLastByte) {
    DeviceLinkProtocol link(port);  // default timings
    EXPECT_EQ(link.timeOutInterval(), 30000);
    EXPECT_EQ(link.timings().quietMs, 500);
    // Joined a moment after the start, split well after the half second.
    sim.answer("remotemeas", {{10, "code,62\r"}, {10, "code,64,AB"}, {500 + kBeyondAnyStallMs, "code,65\r"}});
    link.SendCommand("remotemeas");
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(link.ReadReply(), "code,62\rcode,64,AB");
    EXPECT_GE(clock.elapsed(), 20 + 500);
    EXPECT_EQ(link.ReadReply(), "code,65\r");
    EXPECT_FALSE(link.bTimedOut());
}
