#pragma once

#include <QString>

namespace charting {

// The installed face that stands in for a face the charts and reports name
// ("Arial" is drawn with the metric-compatible "Liberation Sans"): the
// program's one table of stand-ins, app::StandInFace.
QString ResolveFontFace(const QString& face);

// Font pixel height (the character height) for a size in points on a
// 96-pixel-per-inch picture: points x 4 / 3, rounded, at least 1.
int FontPixelHeight(double points);

}  // namespace charting
