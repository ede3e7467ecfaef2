/*
 * Takes packed colours apart and replaces their hue, working on components scaled to 0..1 and
 * packing them again as bytes.
 */
#include "core/Colours.h"

#include "core/Numbers.h"

#include <algorithm>
#include <cmath>

namespace app {

void SplitRGB(std::int32_t colour, std::int32_t& red, std::int32_t& green, std::int32_t& blue) {
    red = colour & 0xFF;
    green = (colour >> 8) & 0xFF;
    blue = (colour >> 16) & 0xFF;
}

namespace {

std::int32_t toByte(double component) {
    const std::int64_t v = RoundHalfEven(component * 255.0);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 0, 255));
}

}  // namespace

std::int32_t SetHue(std::int32_t colour, double hue) {
    std::int32_t red, green, blue;
    SplitRGB(colour, red, green, blue);
    double r = red / 255.0, g = green / 255.0, b = blue / 255.0;
    const double v = std::max({r, g, b});
    const double m = std::min({r, g, b});
    // Black has v = 0, so its saturation is set to 0 rather than divided.
    const double s = v != 0.0 ? (v - m) / v : 0.0;
    if (s == 0.0) {
        r = g = b = v;
    } else {
        double h = hue * 360.0;
        if (h == 360.0) h = 0.0;
        h /= 60.0;
        const double i = std::floor(h);
        const double f = h - i;
        const double p = v * (1.0 - s);
        const double q = v * (1.0 - f * s);
        const double t = v * (1.0 - (1.0 - f) * s);
        // i is the sixth of the colour circle and f the place within it. Pure red (255) with hue
        // 0.5 gives h = 3, f = 0, p = 0 and q = 1, so case 3 makes cyan, 16776960. The clamp keeps
        // a far-off hue within int for the cast and still lands it in default.
        switch (static_cast<int>(std::clamp(i, -1.0, 6.0))) {
        case 0: r = v; g = t; b = p; break;
        case 1: r = q; g = v; b = p; break;
        case 2: r = p; g = v; b = t; break;
        case 3: r = p; g = q; b = v; break;
        case 4: r = t; g = p; b = v; break;
        case 5: r = v; g = p; b = q; break;
        default: break;  // hue outside 0..1: the colour stays as it was
        }
    }
    return RGBColour(toByte(r), toByte(g), toByte(b));
}

bool IsRGBColor(std::int64_t value) {
    return value >= 0 && value <= 16777215;
}

}  // namespace app
