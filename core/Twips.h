#pragma once

namespace app {

// Window positions and sizes are laid out in twips; the screen has 15 twips a pixel.
inline constexpr int TwipsPerPixel = 15;

constexpr int TwipsToPixels(int twips) {
    // Rounded to the nearest pixel, halves away from zero (sizes are positive).
    return twips >= 0 ? (twips + TwipsPerPixel / 2) / TwipsPerPixel
                      : -((-twips + TwipsPerPixel / 2) / TwipsPerPixel);
}

constexpr int PixelsToTwips(int pixels) { return pixels * TwipsPerPixel; }

}  // namespace app
