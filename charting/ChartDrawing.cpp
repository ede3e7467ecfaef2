/*
 * Holds the setup steps charts share; they change the canvas's font and pen and leave them so for
 * whatever is drawn next.
 */
#include "charting/ChartDrawing.h"

#include "core/Numbers.h"
#include "charting/Canvas.h"

#include <algorithm>

namespace charting {

double FontScale(double size, double reference) {
    return std::min(1.0, size / reference);
}

void BeginChart(Canvas& c, double points, const QColor& foreColour, int drawWidth) {
    c.setFontName("Arial");
    c.setFontBold(false);
    c.setFontSize(points);
    c.setForeColor(foreColour);
    c.setDrawWidth(drawWidth);
    c.setDrawStyle(DrawStyle::Solid);
}

void PrintChartCaption(Canvas& c, const QString& caption) {
    c.setFontSize(8);
    c.setFontBold(true);
    // Measured after the font is set, so the offsets follow the caption's own size.
    const auto x = app::RoundHalfEven(c.textWidth("M")) / 4;
    const auto y = app::RoundHalfEven(c.textHeight("H")) / 4;
    c.print(double(x), double(y), caption);
}

}  // namespace charting
