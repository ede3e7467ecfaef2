/*
 * Checks how bytes from the instrument become records: the packed sample block, the measure record
 * around it and the comma-separated readings text, plus the rule for a stored probe time-out.
 * Accepted input is paired with input just past a limit. Measure messages come from RecordBuilder,
 * whose defaults form a valid record, so a test changes only the part it is about; readings
 * messages come from pachyMessage.
 */
#include "tests/support/RecordBuilder.h"
#include "instrument/PachyReadingRecord.h"
#include "instrument/RawMeasureRecord.h"

#include <gtest/gtest.h>

using instrument::PachyReadingRecord;
using instrument::RawMeasureRecord;
using instrument::SampleBlock;
using testing_support::RecordBuilder;

// Each group of three bytes holds two 10-bit values: b0 and the top two bits of b1 give pressure,
// the low two bits of b1 and b2 give applanation. For {18, 197, 52} that is 18 * 4 + 3 = 75 and 1
// * 256 + 52 = 308.
TEST(SampleBlock, UnpacksTheThreeByteGroups) {
    const struct { unsigned char b0, b1, b2; int pressure, applanation; } cases[] = {
        {18, 197, 52, 75, 308}, {255, 255, 255, 1023, 1023}, {0, 0, 0, 0, 0},
        {0, 0x3c, 0, 0, 0},  // the unused bits 2 to 5 change nothing
        {1, 0x40, 0, 5, 0},  {0, 0x03, 0xff, 0, 1023},
    };
    for (auto c : cases) {
        QByteArray bytes(SampleBlock::kBytes, '\0');
        bytes[3 * 399] = static_cast<char>(c.b0);  // the last group: every index is reached
        bytes[3 * 399 + 1] = static_cast<char>(c.b1);
        bytes[3 * 399 + 2] = static_cast<char>(c.b2);
        bool ok = false;
        const SampleBlock block = SampleBlock::decode(bytes, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(block.pressure[399], c.pressure) << int(c.b0) << "," << int(c.b1) << "," << int(c.b2);
        EXPECT_EQ(block.applanation[399], c.applanation) << int(c.b0) << "," << int(c.b1) << "," << int(c.b2);
        EXPECT_EQ(block.pressure[0], 0);
    }
    // Starts as true so that the check proves decode wrote false; 1199 bytes is one short of 400
    // groups of three.
    bool ok = true;
    SampleBlock::decode(QByteArray(1199, '\xff'), &ok);
    EXPECT_FALSE(ok);
}

TEST(SampleBlock, EveryPairSurvivesPackingAndUnpacking) {
    const SampleBlock wave = testing_support::waveSamples();
    const SampleBlock back = SampleBlock::decode(testing_support::packSamples(wave));
    EXPECT_EQ(back.pressure, wave.pressure);
    EXPECT_EQ(back.applanation, wave.applanation);
}

TEST(RawMeasureRecord, DecodesTheHeaderAndTheBlock) {
    RecordBuilder builder;
    // Only the block and the eye are set; the serial, software and coefficients expected below are
    // the builder's defaults.
    builder.block = testing_support::packSamples(testing_support::waveSamples());
    builder.eye = "l";
    RawMeasureRecord r;
    ASSERT_TRUE(RawMeasureRecord::decode(builder.message(), r));
    EXPECT_EQ(r.VTNSerialNum, "VT1234567");
    EXPECT_EQ(r.VTNSoftware, "3.02.1");
    const double expected[] = {0.0765, -8.12, 0.0702, -6.5, 0.43, 0.7, 1.25, -3.5, 1.1, 2.25, 0.5};
    const double actual[] = {r.m_K6, r.b_K6, r.m_K7, r.b_K7, r.iop_cc_coef, r.crf_coef,
                             r.m_ABC, r.b_ABC, r.m_ABC_Out, r.b_ABC_Out, r.b_PP};
    // The comparison is exact, so a coefficient must keep full double precision; a detour through
    // float would change 0.0765. The label counts from 3: i = 0 prints 3 and i = 10 prints 13.
    for (int i = 0; i < 11; ++i) EXPECT_EQ(actual[i], expected[i]) << "coefficient " << i + 3;
    EXPECT_EQ(r.Eye, QChar(u'L'));
    EXPECT_EQ(r.samples.pressure, testing_support::waveSamples().pressure);
    EXPECT_EQ(r.samples.applanation, testing_support::waveSamples().applanation);
}

TEST(RawMeasureRecord, EyeIsTheFirstLetterUpperCasedOrABlank) {
    const struct { QByteArray field; QChar eye; } cases[] = {{"R", u'R'}, {"r", u'R'}, {"Left", u'L'}, {"", u' '}};
    for (const auto& c : cases) {
        RecordBuilder builder;
        builder.eye = c.field;
        RawMeasureRecord r;
        ASSERT_TRUE(RawMeasureRecord::decode(builder.message(), r)) << c.field.toStdString();
        EXPECT_EQ(r.Eye, c.eye) << c.field.toStdString();
    }
}

TEST(RawMeasureRecord, RefusesRecordsOfTheWrongShapeOrContent) {
    struct Case { const char* what; RecordBuilder builder; QByteArray tail; };
    // Each row starts from a fresh default builder and spoils one thing, so a wrongly accepted
    // record points to the one check that let it through.
    auto with = [](auto change) { RecordBuilder b; change(b); return b; };
    const Case cases[] = {
        {"1199 bytes", with([](RecordBuilder& b) { b.block.chop(1); }), ""},
        {"1201 bytes (a CR after the block)", RecordBuilder{}, "\r"},
        {"13 header fields", with([](RecordBuilder& b) { b.coefficients.removeLast(); }), ""},
        {"not a number", with([](RecordBuilder& b) { b.coefficients[4] = "x"; }), ""},
        {"empty coefficient", with([](RecordBuilder& b) { b.coefficients[0] = ""; }), ""},
        {"nan", with([](RecordBuilder& b) { b.coefficients[2] = "nan"; }), ""},
        {"inf", with([](RecordBuilder& b) { b.coefficients[10] = "inf"; }), ""},
        {"overflow", with([](RecordBuilder& b) { b.coefficients[1] = "1e999"; }), ""},
        {"locale comma", with([](RecordBuilder& b) { b.coefficients[3] = "1;5"; }), ""},
        {"serial too long", with([](RecordBuilder& b) { b.serial = "VT12345678"; }), ""},
        {"empty serial", with([](RecordBuilder& b) { b.serial = ""; }), ""},
        {"software too long", with([](RecordBuilder& b) { b.software = QByteArray(51, 'v'); }), ""},
        {"empty software", with([](RecordBuilder& b) { b.software = ""; }), ""},
    };
    for (const Case& c : cases) {
        RawMeasureRecord r;
        // The mark shows that a refused decode leaves the serial number alone, even when the fault
        // lies in a later field or in the block.
        r.VTNSerialNum = "kept";
        EXPECT_FALSE(RawMeasureRecord::decode(c.builder.message() + c.tail, r)) << c.what;
        EXPECT_EQ(r.VTNSerialNum, "kept") << c.what;
    }
    RawMeasureRecord untouched;
    EXPECT_FALSE(RawMeasureRecord::decode("", untouched));
    EXPECT_EQ(instrument::dataStreamError(), "Error in data stream.");
}

// These are the upper limits themselves: 9 characters of serial and 50 of software pass, while the
// refusal table above has 10 and 51.
TEST(RawMeasureRecord, TheLongestAcceptedTextsFitTheDatabase) {
    RecordBuilder builder;
    builder.serial = "123456789";
    builder.software = QByteArray(50, 's');
    RawMeasureRecord r;
    ASSERT_TRUE(RawMeasureRecord::decode(builder.message(), r));
    EXPECT_EQ(r.VTNSerialNum.size(), 9);
    EXPECT_EQ(r.VTNSoftware.size(), 50);
}

namespace {

// Builds values - 2 readings, then the average and sd, so values must be at least 2. Readings
// cycle through 540 to 546: 27 values hold 25 of them, and index 24 is 540 + 24 % 7 = 543.
QByteArray pachyMessage(int values, const QByteArray& sd = "4.2") {
    QByteArray text;
    for (int i = 0; i < values - 2; ++i) text += QByteArray::number(540 + i % 7) + ',';
    return text + "543.1," + sd;
}

}  // namespace

TEST(PachyReadingRecord, DecodesTwentySevenValues) {
    QByteArray message = pachyMessage(27);
    message.replace(0, 3, "0");  // a failed first reading
    PachyReadingRecord r;
    ASSERT_TRUE(PachyReadingRecord::decode(message, r));
    EXPECT_EQ(r.readings[0], 0);
    EXPECT_EQ(r.readingTexts[0], "0");
    EXPECT_EQ(r.readings[1], 541);
    EXPECT_EQ(r.readings[24], 543);
    EXPECT_FLOAT_EQ(r.average, 543.1f);
    EXPECT_FLOAT_EQ(r.sd, 4.2f);
    EXPECT_EQ(r.lowest(), 0);  // the smallest, failed readings included
}

TEST(PachyReadingRecord, RefusesOtherCountsAndKeepsValuesWithoutDigitsAsZero) {
    PachyReadingRecord r;
    EXPECT_FALSE(PachyReadingRecord::decode(pachyMessage(26), r));
    EXPECT_FALSE(PachyReadingRecord::decode(pachyMessage(28), r));
    EXPECT_FALSE(PachyReadingRecord::decode(pachyMessage(27, "1e999"), r));
    EXPECT_FALSE(PachyReadingRecord::decode("", r));
    QByteArray message = pachyMessage(27);
    message.replace(0, 3, "---");
    // A reading without digits is accepted and counts as 0; readingTexts keeps the dashes, which
    // tells it from a reading sent as 0.
    ASSERT_TRUE(PachyReadingRecord::decode(message, r));
    EXPECT_EQ(r.readings[0], 0);
    EXPECT_EQ(r.readingTexts[0], "---");
}

// Anything but a whole number from 1 to 300 falls back to 60000 ms. The stored 60000 is out of
// range as seconds, so its result is the fallback, not the stored number taken as milliseconds.
TEST(ProbeReadingTimeOut, WholeSecondsFrom1To300ElseAMinute) {
    const struct { const char* stored; int ms; } cases[] = {
        {"45", 45000}, {"1", 1000},      {"300", 300000}, {"0", 60000},    {"301", 60000},
        {"x", 60000},  {"", 60000},      {"45.5", 60000}, {"-5", 60000},   {"60000", 60000}};
    for (const auto& c : cases) EXPECT_EQ(instrument::ProbeReadingTimeOutMs(c.stored), c.ms) << c.stored;
}
