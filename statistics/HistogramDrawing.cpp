/*
 * Paints the histogram on a canvas whose y axis runs downwards, inside a margin of 30 pixels on
 * each side. The frame must come first because it clears the canvas; the bars then go over the
 * plotting area. Both divide the width into top + 1 equal bins, so the labels stay centred under
 * their bars.
 */
#include "statistics/HistogramDrawing.h"

#include "charting/Canvas.h"
#include "core/Numbers.h"

#include <algorithm>

namespace statistics {

namespace {
constexpr double Margin = 30;
int largest(const std::vector<int>& bins) { return bins.empty() ? 0 : *std::max_element(bins.begin(), bins.end()); }
}  // namespace

// Allows two label widths for each label. With top 50, a plot 500 wide and labels 20 wide there
// are 12.5 places, and 50 / 12.5 labels every 4th bin.
int LabelStep(int top, double plotWidth, double labelWidth) {
    if (labelWidth <= 0) return 0;
    const double places = plotWidth / (2 * labelWidth);
    return places <= 0 ? 0 : static_cast<int>(app::RoundHalfEven(top / places));
}

void DrawHistogramFrame(charting::Canvas& c, const std::vector<int>& bins, int top, const HistogramLooks& looks) {
    const double w = c.scaleWidth(), h = c.scaleHeight();
    c.clear(Qt::white);
    c.setDrawWidth(1);
    c.setFillStyle(charting::FillStyle::Solid);
    c.setFillColor(looks.scaleBack);
    c.box({Margin, Margin}, {w - Margin, h - Margin}, looks.scaleBack);
    c.setForeColor(looks.line);
    c.line({Margin, Margin}, {Margin, h - Margin});
    c.line({Margin, h - Margin}, {w - Margin, h - Margin});
    // Without a top there is no scale, so an empty result shows just the plotting area and its
    // axes.
    if (top <= 0) return;
    const double binWidth = (w - 2 * Margin) / (top + 1);
    const int step = LabelStep(top, w - 2 * Margin, c.textWidth(QStringLiteral("HH")));
    double x = Margin;
    for (int k = 0; k <= top; ++k, x += binWidth) {
        if (step != 0 && k % step != 0) continue;
        const QString label = QString::number(k);
        c.print(x + (binWidth - c.textWidth(label)) / 2, h - Margin + c.textHeight(QStringLiteral("H")), label);
    }
    const QString most = QString::number(largest(bins));
    const double m = c.textWidth(QStringLiteral("M"));
    c.print(Margin - c.textWidth(most) - m, Margin, most);
    c.print(Margin - c.textWidth(QStringLiteral("0")) - m, h - Margin - c.textHeight(QStringLiteral("H")),
            QStringLiteral("0"));
}

void DrawHistogramBars(charting::Canvas& c, const std::vector<int>& bins, int top) {
    const int most = largest(bins);
    // Also keeps the division by most below from dividing by zero.
    if (top < 1 || most == 0) return;
    const double w = c.scaleWidth(), h = c.scaleHeight();
    const double binWidth = (w - 2 * Margin) / (top + 1);
    // The largest count fills the whole plotting height. At a height of 360 and a largest count of
    // 50 a unit is 6 pixels, so a count of 10 gives a bar of 60.
    const double unit = (h - 2 * Margin) / most;
    c.setFillStyle(charting::FillStyle::Solid);
    double x = Margin;
    for (int k = 0; k <= top && k < static_cast<int>(bins.size()); ++k, x += binWidth) {
        const double barHeight = static_cast<double>(app::RoundHalfEven(bins[k] * unit));
        c.setFillColor(k % 2 ? QColor(160, 160, 160) : QColor(224, 224, 224));
        c.box({x, h - Margin}, {x + binWidth, h - Margin - barHeight}, Qt::black);
    }
}

}  // namespace statistics
