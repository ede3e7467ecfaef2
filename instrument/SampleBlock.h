#pragma once

#include <QByteArrayView>
#include <array>
#include <cstdint>

namespace instrument {

// The 400 pressure and 400 applanation samples of one reading, 0 to 1023 each,
// unpacked from the 1200 bytes the instrument sends: each group of three bytes
// b0, b1, b2 packs pressure = b0 * 4 + b1 / 64 and applanation =
// (b1 % 4) * 256 + b2 (bits 2 to 5 of b1 are unused).
struct SampleBlock {
    static constexpr int kSamples = 400;
    static constexpr int kBytes = 3 * kSamples;

    std::array<std::int16_t, kSamples> pressure{};
    std::array<std::int16_t, kSamples> applanation{};

    // Unpacks exactly kBytes bytes; any other length gives ok = false and zeros.
    static SampleBlock decode(QByteArrayView bytes, bool* ok = nullptr);
};

}  // namespace instrument
