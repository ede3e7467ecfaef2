/*
 * Checks the two steps from an instrument's reply to what is wrong with it: reading the status
 * code and fault numbers out of the text, and turning a fault number into its message. Both are
 * plain table tests that need no port.
 */
#include "instrument/DeviceFaults.h"

#include <gtest/gtest.h>

using instrument::DeviceStatusList;

TEST(GetDeviceErrorText, KnowsTheThirtyTwoFaults) {
    const struct { int code; const char* text; } cases[] = {
        {1, "ERROR: tonometer inoperative - Call Service."},
        {10, "ERROR: applanation gain error - Call Service"},
        {12, "ERROR: pachy 200v failure - Call Service."},
        {24, "ERROR: z home start ERROR: Call Service."},
        {32, "ERROR: watchdog failure - Call Service."},
        {0, ""}, {33, ""}, {54, ""}, {-1, ""},
    };
    for (auto c : cases) EXPECT_EQ(instrument::GetDeviceErrorText(c.code), QString::fromLatin1(c.text)) << c.code;
    // The table above compares a few texts in full; this loop makes sure that no number from 1 to
    // 32 lacks one.
    for (int n = 1; n <= 32; ++n) EXPECT_TRUE(instrument::GetDeviceErrorText(n).startsWith("ERROR: ")) << n;
}

TEST(DeviceStatusList, ReadsTheStatusCodeAndFaultList) {
    // The faults decide the last two flags: 2 and 5 count for the tonometer, 12 and 16 for the
    // pachymeter, so "code,2,2,12" sets both. Fault 0 stays in the list but sets neither. An empty
    // reply gives code 0 and is not fit.
    const struct { QByteArray reply; int code; QList<int> faults; bool fit, tonometer, pachy; } cases[] = {
        {"code,40\r", 40, {}, true, false, false},
        {"code,121,5,6\r", 121, {}, true, false, false},  // fit: the list is not read
        {"code,41,0\r", 41, {0}, false, false, false},
        {"code,1,16\r", 1, {16}, false, false, true},
        {"code,2,2,12\r", 2, {2, 12}, false, true, true},
        {"code,9,5,x,\r", 9, {5}, false, true, false},   // pieces that are no numbers are skipped
        {"", 0, {}, false, false, false},                // no answer
    };
    for (const auto& c : cases) {
        const DeviceStatusList s = DeviceStatusList::fromReply(c.reply);
        EXPECT_EQ(s.statusCode, c.code) << c.reply.toStdString();
        EXPECT_EQ(s.faults, c.faults) << c.reply.toStdString();
        EXPECT_EQ(s.fit(), c.fit) << c.reply.toStdString();
        EXPECT_EQ(s.hasTonometerFault(), c.tonometer) << c.reply.toStdString();
        EXPECT_EQ(s.hasPachymeterFault(), c.pachy) << c.reply.toStdString();
    }
}
