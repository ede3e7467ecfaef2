#pragma once

#include <cstdint>

namespace app {

// A colour as the settings files and the charts store it: red in bits 0-7,
// green in bits 8-15, blue in bits 16-23 (red + 256 x green + 65536 x blue).
constexpr std::int32_t RGBColour(int red, int green, int blue) {
    return red + 256 * green + 65536 * blue;
}

// The three components of a colour, each 0..255.
void SplitRGB(std::int32_t colour, std::int32_t& red, std::int32_t& green, std::int32_t& blue);

// The colour with its hue replaced (hue 0..1, HSV model), saturation and
// brightness kept. Greys come back unchanged; a hue outside 0..1 leaves the
// colour as it was. Hue 1 is the same as 0 (red).
std::int32_t SetHue(std::int32_t colour, double hue);

// True for a plain colour (0..16777215); false for system-colour references
// (top bit set) and anything else a settings file may hold.
bool IsRGBColor(std::int64_t value);

}  // namespace app
