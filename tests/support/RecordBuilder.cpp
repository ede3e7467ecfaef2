/*
 * Builds instrument records for tests: samples are packed into the wire's bytes, and a record's
 * text fields are joined by commas with the raw block last.
 */
#include "tests/support/RecordBuilder.h"

namespace testing_support {

QByteArray packSamples(const instrument::SampleBlock& block) {
    QByteArray bytes;
    for (int k = 0; k < instrument::SampleBlock::kSamples; ++k) {
        const int p = block.pressure[static_cast<size_t>(k)];
        const int a = block.applanation[static_cast<size_t>(k)];
        // Each pair is two 10-bit values, high bits first: pressure 5 and applanation 600 give the
        // bytes 1, 66 and 88.
        bytes.append(static_cast<char>(p >> 2));
        bytes.append(static_cast<char>(((p & 3) << 6) | (a >> 8)));
        bytes.append(static_cast<char>(a & 0xff));
    }
    return bytes;
}

QByteArray RecordBuilder::message() const {
    QByteArray text = serial + ',' + software + ',';
    for (const QByteArray& c : coefficients) text += c + ',';
    return text + eye + ',' + block;
}

instrument::SampleBlock waveSamples() {
    instrument::SampleBlock block;
    for (int k = 0; k < instrument::SampleBlock::kSamples; ++k) {
        // Samples 199 and 200 both get 995, the peak; the modulo below keeps applanation within 10
        // bits.
        block.pressure[static_cast<size_t>(k)] = static_cast<std::int16_t>(k < 200 ? k * 5 : (399 - k) * 5);
        block.applanation[static_cast<size_t>(k)] = static_cast<std::int16_t>((k * 37) % 1024);
    }
    return block;
}

}  // namespace testing_support
