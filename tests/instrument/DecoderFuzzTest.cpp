// Whatever the peer sends, the readers of its replies return a value and never
// read outside the bytes they were given (run under a sanitizer to be sure).
#include "tests/support/RecordBuilder.h"
#include "instrument/DeviceFaults.h"
#include "instrument/PachyReadingRecord.h"
#include "instrument/RawMeasureRecord.h"
#include "instrument/ReplyCodes.h"
#include "instrument/ReplyNumber.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Random bytes, biased towards the ones the readers look for.
QByteArray noise(std::mt19937& rng, int length) {
    // Repeats some characters, such as the comma, which makes them likelier to be drawn.
    static const QByteArray alphabet = "code,CODE,\r?0123456789.-e ";
    QByteArray bytes(length, '\0');
    // About one byte in three is arbitrary; the others come from the alphabet, so codes,
    // separators and numbers turn up often enough to lead the readers past their first checks.
    for (auto& b : bytes)
        b = (rng() % 3 == 0) ? static_cast<char>(rng() % 256) : alphabet[static_cast<qsizetype>(rng() % alphabet.size())];
    return bytes;
}

}  // namespace

TEST(DecoderFuzz, RandomRepliesNeverBreakTheReaders) {
    // A fixed seed gives the same replies on each run, so a failure can be repeated.
    std::mt19937 rng(20261214);
    for (int round = 0; round < 4000; ++round) {
        // Mostly 0 to 79 bytes, with up to 1399 in every tenth round; length 0 covers the empty
        // reply.
        const int length = static_cast<int>(rng() % (round % 10 == 0 ? 1400 : 80));
        const QByteArray bytes = noise(rng, length);
        // ParseReplyCodes works on its argument in place, so each call gets a copy of its own.
        // With false it may shorten the text but not lengthen it; with true it must leave it as it
        // was.
        QByteArray sum = bytes, last = bytes;
        instrument::ParseReplyCodes(sum, false);
        EXPECT_LE(sum.size(), bytes.size());
        instrument::ParseReplyCodes(last, true);
        EXPECT_EQ(last, bytes);
        // The results from here on are ignored: random bytes have no expected value, and returning
        // at all is what is tested.
        instrument::DeviceStatusList::fromReply(bytes);
        instrument::leadingNumber(bytes);
        instrument::PachyReadingRecord pachy;
        instrument::PachyReadingRecord::decode(bytes, pachy);
        instrument::RawMeasureRecord record;
        instrument::RawMeasureRecord::decode(bytes, record);
    }
}

TEST(DecoderFuzz, RecordsWithRandomHeadersAndBlocksDecodeOrAreRefused) {
    std::mt19937 rng(7);
    int decoded = 0;
    for (int round = 0; round < 2000; ++round) {
        testing_support::RecordBuilder b;
        // One header field is spoilt per round: 0 is the serial, 1 the software, 13 the eye, and 2
        // to 12 are coefficients 0 to 10, so a draw of 5 spoils coefficients[3].
        const int field = static_cast<int>(rng() % 14);
        const QByteArray garbage = noise(rng, static_cast<int>(rng() % 12));
        if (field == 0) b.serial = garbage;
        else if (field == 1) b.software = garbage;
        else if (field == 13) b.eye = garbage;
        else b.coefficients[field - 2] = garbage;
        for (auto& byte : b.block) byte = static_cast<char>(rng() % 256);
        instrument::RawMeasureRecord r;
        // Refusing a record is a valid outcome, so the sample limits are checked only on those
        // that decode.
        if (instrument::RawMeasureRecord::decode(b.message(), r)) {
            ++decoded;
            for (int k = 0; k < instrument::SampleBlock::kSamples; ++k) {
                ASSERT_GE(r.samples.pressure[k], 0);
                ASSERT_LE(r.samples.pressure[k], 1023);
                ASSERT_LE(r.samples.applanation[k], 1023);
            }
        }
    }
    EXPECT_GT(decoded, 0);  // the sound ones still decode
}
