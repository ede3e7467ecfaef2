#pragma once

#include <QString>

namespace charting {

// The installed face that stands in for a face the charts and reports name:
// "Arial" is drawn with the metric-compatible "Liberation Sans" (and likewise
// for Times New Roman and Courier New), so text measures as it was laid out.
// Any other face is returned unchanged.
QString ResolveFontFace(const QString& face);

// Font pixel height (the character height) for a size in points on a
// 96-pixel-per-inch picture: points x 4 / 3, rounded, at least 1.
int FontPixelHeight(double points);

}  // namespace charting
