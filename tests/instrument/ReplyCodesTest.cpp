/*
 * Checks how reply text becomes numbers and how those numbers are judged. ParseReplyCodes finds
 * the word code in any letter case, then either adds up the codes and cuts the reply down to its
 * message, or gives the last code and leaves the reply as it was. The tables that turn a sum or
 * code into a reading state, a failure text or a headrest position are tested apart from the
 * parser, with plain integers.
 */
#include "instrument/ReplyCodes.h"
#include "instrument/ReplyNumber.h"

#include <gtest/gtest.h>
#include <limits>

using instrument::ParseReplyCodes;

namespace {

QByteArray longRecordEndingInCr() {
    QByteArray reply = "code,64,";
    // The 8-byte prefix, 1191 filler bytes and the CR make exactly 1200 bytes, the shortest length
    // at which the final CR counts as data.
    reply += QByteArray(1200 - reply.size() - 1, '\x01');
    reply += '\r';
    return reply;
}

}  // namespace

// The sum is returned and the reply itself becomes the message: code,62 CR code,64,AB gives 62 +
// 64 = 126 and AB. Only the first number after the word is the code, so code,2,2,12 gives 2 and
// leaves 2,12. Without any code the reply ends up empty.
TEST(ParseReplyCodes, SumModeAddsTheCodesAndKeepsTheMessage) {
    const QByteArray record = longRecordEndingInCr();
    const struct { QByteArray reply; int sum; QByteArray message; } cases[] = {
        {"code,62\r", 62, ""},
        {"code,62\rcode,64,AB", 126, "AB"},
        {"Code,65,No measurement taken\r", 65, "No measurement taken"},
        // The text between two codes is the message, its CR dropped.
        {"code,65,abc\rcode,62\r", 127, "abc"},
        {"no token here\r", 0, ""},
        {"", 0, ""},
        {"CODE,80\r", 80, ""},
        // A record of 1200 bytes or more keeps its final CR.
        {record, 64, record.mid(8)},
        // Bytes that spell nothing, 0x00 and 0xFF included, pass unchanged.
        {QByteArray("code,64,") + QByteArray("\x00\xff\x80\r\n", 5) + "z", 64,
         QByteArray("\x00\xff\x80\r\nz", 6)},
        // A token at the very end, and one without a number.
        {"code", 0, ""},
        {"code,\r", 0, ""},
        // Status reply: code and fault list.
        {"code,2,2,12\r", 2, "2,12"},
        // A number with a fraction is rounded, halves to even.
        {"code,62.5\r", 62, ""},
        // "code" among a record's bytes is read as a code too.
        {"code,64,xxcode,1,yy", 65, "xx"},
    };
    for (const auto& c : cases) {
        // Work on a copy, because the call rewrites its argument and the failure output still
        // needs the original.
        QByteArray reply = c.reply;
        EXPECT_EQ(ParseReplyCodes(reply, false), c.sum) << c.reply.left(40).toStdString();
        EXPECT_EQ(reply, c.message) << c.reply.left(40).toStdString();
    }
}

TEST(ParseReplyCodes, LastModeReadsTheLastCodeAndKeepsTheReply) {
    const struct { QByteArray reply; int code; } cases[] = {
        {"code,80\rcode,82\r", 82},
        {"code,80\r", 80},
        {"nothing\r", 0},
        {"cOdE,163\r", 163},
        {"code,81,code,243", 243},
        {"code,  81\r", 81},
        {"code,x\r", 0},
    };
    for (const auto& c : cases) {
        QByteArray reply = c.reply;
        EXPECT_EQ(ParseReplyCodes(reply, true), c.code) << c.reply.toStdString();
        EXPECT_EQ(reply, c.reply);
    }
}

TEST(ParseReplyCodes, HugeNumbersSaturateInsteadOfOverflowing) {
    // Each code is already beyond int, and two clamped maxima would overflow if added as int, so
    // the sum needs a limit as well.
    QByteArray reply = "code,99999999999\rcode,99999999999\r";
    EXPECT_EQ(ParseReplyCodes(reply, false), std::numeric_limits<int>::max());
    reply = "code,-99999999999\r";
    EXPECT_EQ(ParseReplyCodes(reply, true), std::numeric_limits<int>::min());
}

// Reading stops where the number can't go on, and text without a number gives 0: 1e yields 1
// because its exponent has no digits. Values too large become the largest finite double, not
// infinity.
TEST(LeadingNumber, ReadsTheNumberAtTheStartLikeTheInstrumentTexts) {
    const struct { const char* text; double value; } cases[] = {
        {"62", 62},        {"  62,", 62},  {"62\rcode", 62}, {"-3.5x", -3.5}, {"+7", 7},
        {"1e2", 100},      {"1e", 1},      {".5", 0.5},      {"5.", 5},       {"abc", 0},
        {"", 0},           {"-", 0},       {"\t12", 12},     {"1e999", std::numeric_limits<double>::max()},
        {"-1e999", -std::numeric_limits<double>::max()},     {"1e-999", 0},
    };
    for (auto c : cases) EXPECT_EQ(instrument::leadingNumber(c.text), c.value) << c.text;
}

// Whole sums are looked up: 126 is 62 + 64 and means a record follows, 127 is 62 + 65 and fails
// with the text of 65. The headrest's 80 is Unknown here.
TEST(ReplyCodeTable, ReadingRepliesFollowTheTable) {
    using instrument::ReadingReply;
    const struct { int sum; ReadingReply kind; const char* text; } cases[] = {
        {0, ReadingReply::KeepWaiting, ""},
        {62, ReadingReply::ReadingStarted, ""},
        {64, ReadingReply::RecordFollows, ""},
        {126, ReadingReply::RecordFollows, ""},
        {65, ReadingReply::Failure, "No measurement taken."},
        {127, ReadingReply::Failure, "No measurement taken."},
        {66, ReadingReply::Failure, "Device was disabled."},
        {194, ReadingReply::Failure, "Proximity Sensor Measurement Terminated."},
        {69, ReadingReply::Failure, "Touch sensor deactivated."},
        {137, ReadingReply::Failure, "Patient too far left."},
        {140, ReadingReply::Failure, "Patient too low."},
        {163, ReadingReply::Failure, "ERROR: Move Forehead Rest fully LEFT or RIGHT and try again."},
        {288, ReadingReply::Failure,
         "ERROR:\tThe Forehead Rest has been moved after the reading was started.\n"
         "\tMove Forehead Rest fully LEFT or RIGHT and try again."},
        {202, ReadingReply::Failure, "Touch Sensor Measurement Terminated."},
        {99, ReadingReply::Unknown, ""},
        {80, ReadingReply::Unknown, ""},
    };
    for (auto c : cases) {
        EXPECT_EQ(instrument::classifyReadingReply(c.sum), c.kind) << c.sum;
        EXPECT_EQ(instrument::readingFailureText(c.sum), QString::fromUtf8(c.text)) << c.sum;
    }
}

// In these rows an answer is known only as 80, 81 or 82, while a report also takes 162 and 243 as
// Left and 163 as Right, so the two functions can't be swapped.
TEST(ReplyCodeTable, HeadrestCodesOfAnswersAndReports) {
    using instrument::HeadrestPosition;
    const struct { int code; HeadrestPosition reply, report; } cases[] = {
        {80, HeadrestPosition::Left, HeadrestPosition::Left},
        {81, HeadrestPosition::Right, HeadrestPosition::Right},
        {82, HeadrestPosition::Center, HeadrestPosition::Center},
        {162, HeadrestPosition::Unknown, HeadrestPosition::Left},
        {243, HeadrestPosition::Unknown, HeadrestPosition::Left},
        {163, HeadrestPosition::Unknown, HeadrestPosition::Right},
        {0, HeadrestPosition::Unknown, HeadrestPosition::Unknown},
    };
    for (auto c : cases) {
        EXPECT_EQ(instrument::headrestFromReply(c.code), c.reply) << c.code;
        EXPECT_EQ(instrument::headrestFromReport(c.code), c.report) << c.code;
    }
}
