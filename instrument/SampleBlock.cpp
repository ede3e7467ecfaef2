/*
 * Unpacks three-byte groups into pairs of 10-bit samples, after a length check that keeps every
 * index in the loop within the data.
 */
#include "instrument/SampleBlock.h"

namespace instrument {

SampleBlock SampleBlock::decode(QByteArrayView bytes, bool* ok) {
    SampleBlock block;
    const bool sound = bytes.size() == kBytes;
    if (ok) *ok = sound;
    if (!sound) return block;
    for (int k = 0; k < kSamples; ++k) {
        // The casts keep bytes above 127 from turning negative where char is signed.
        const int b0 = static_cast<unsigned char>(bytes[3 * k]);
        const int b1 = static_cast<unsigned char>(bytes[3 * k + 1]);
        const int b2 = static_cast<unsigned char>(bytes[3 * k + 2]);
        // For the bytes 128, 65, 2 the pressure is 128 * 4 + 1 = 513 and the applanation 1 * 256 +
        // 2 = 258.
        block.pressure[static_cast<size_t>(k)] = static_cast<std::int16_t>(b0 * 4 + b1 / 64);
        block.applanation[static_cast<size_t>(k)] = static_cast<std::int16_t>((b1 % 4) * 256 + b2);
    }
    return block;
}

}  // namespace instrument
