/*
 * Draws a small upright gauge for a score of 0 to 10 inside a chart, near its left or right side.
 * The empty gauge with its labels always comes first; the fill and number follow only for a score
 * in range, so NaN also leaves it empty.
 */
#include "charting/WaveformScoreBar.h"

#include "core/Numbers.h"
#include "charting/Canvas.h"
#include "charting/ChartText.h"

#include <algorithm>
#include <cmath>

namespace charting {

using app::RoundHalfEven;

void DrawWaveformScoreBar(Canvas& c, float ws, int left, int right, int top, int bottom,
                          int xMin, int xMax, int yMin, int yMax, bool leftPlacement) {
    const QColor grey(128, 128, 128);
    const double W = c.scaleWidth(), H = c.scaleHeight();
    const double fs = 10 * std::min(1.0, W / 360);
    const double xs = (W - (left + right)) / double(xMax - xMin);
    const double ys = (H - (top + bottom)) / double(yMax - yMin);
    const double bY = RoundHalfEven(H - bottom);
    // The y range cancels out here, leaving the plot's height, but it must not be zero.
    const std::int64_t ph = RoundHalfEven((yMax - yMin) * ys);
    const double bw = std::trunc(0.5 * xs);

    double X, T;
    if (leftPlacement) {
        X = RoundHalfEven(3 * xs + left);
        // For ph = 200 and top = 20, T is 40 here and 150 on the right; B lies 50 lower.
        T = top + ph / 10;
    } else {
        X = RoundHalfEven(W - 3 * xs - right);
        T = RoundHalfEven(0.65 * ph + bY - (yMax - yMin) * ys);
    }
    const double B = RoundHalfEven(0.25 * ph + T);

    c.setDrawWidth(1);
    c.setDrawStyle(DrawStyle::Solid);
    c.setFillStyle(FillStyle::Transparent);
    c.box({X, T + 2}, {X + bw, B - 2}, grey);

    c.setForeColor(Qt::black);
    c.setFontSize(fs);
    c.print(0.5 * bw + X - 0.5 * c.textWidth("WS"), T - 1.25 * c.textHeight("WS"), "WS");
    const double nx = X + bw + 0.5 * fs;
    c.print(nx, T - 0.5 * c.textHeight("10"), "10");
    c.print(nx, (B - 2) - 0.5 * c.textHeight("0"), "0");

    if (!(ws >= 0.0f && ws <= 10.0f)) return;
    const QString s = FormatFixed(ws, 1);
    // With T = 40 and B = 90, a score of 5 fills from 65.
    const double yb = B - 0.25 * ph * ws / 10;
    c.setForeColor(grey);
    c.setFillStyle(FillStyle::Solid);
    c.filledBox({X, yb}, {X + bw, B}, grey);
    c.setForeColor(Qt::black);
    c.print((X - c.textWidth(s)) - 0.5 * fs, RoundHalfEven(yb) - 0.5 * c.textHeight(s), s);
}

}  // namespace charting
