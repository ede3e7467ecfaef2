/*
 * Draws a chart of how many standard deviations each waveform parameter lies from its mean, in two
 * calls on one canvas. DrawDeviationChartFrame paints bands, grid, level lines and texts;
 * PlotParameterDeviations then puts the markers on top. Nothing is kept between the calls: both
 * derive column width and row height from the frame's margins and the table's size, so they need
 * the same ones for markers to fall on the grid. The names take their order from
 * InitWaveformParameterOrder and the markers from the caller, so the two orders must agree.
 */
#include "charting/DeviationChart.h"

#include "core/Numbers.h"
#include "charting/Canvas.h"
#include "charting/ChartFrame.h"
#include "charting/ChartText.h"

#include <algorithm>
#include <cmath>

namespace charting {

using app::RoundHalfEven;

namespace {

const QColor kBandColours[3] = {QColor(225, 250, 146), QColor(199, 217, 205), QColor(240, 179, 249)};
const char* const kGroupCaptions[3] = {"Height, Width, Area", "Slope, Slew", "Noise"};
// Columns per band, 37 in total, in the order of the captions and colours above.
constexpr int kGroupColumns[3] = {21, 13, 3};

struct Layout {
    int n = 0;
    int bottomY = 0, plotRight = 0;
    float colW = 0, rowH = 0;
    double bandX[4] = {};  // x0..x3: edges of the three group bands
};

Layout layoutOf(const ChartFrame& f, int n) {
    Layout l;
    l.n = n;
    l.bottomY = f.plotBottom();
    l.plotRight = f.plotRight();
    // n + 1 gaps leave room at both sides, so display position p stands at left + (p + 1) * colW.
    l.colW = static_cast<float>(double(f.width - f.left - f.right) / (n + 1));
    l.rowH = static_cast<float>(double(f.height - f.top - f.bottom) / 8);
    l.bandX[0] = RoundHalfEven(5.5 * l.colW + f.left);
    // Each edge builds on the rounded one before: colW 10 and left 20 give 75, 285, 415 and 445.
    for (int b = 0; b < 3; ++b) l.bandX[b + 1] = RoundHalfEven(kGroupColumns[b] * l.colW + l.bandX[b]);
    return l;
}

void drawBandsAndPlotArea(Canvas& c, const ChartFrame& f, const DeviationChartStyle& s, const Layout& l) {
    for (int b = 0; b < 3; ++b)
        c.filledBox({l.bandX[b], double(f.top)}, {l.bandX[b + 1], double(l.bottomY)}, kBandColours[b]);
    c.setFillStyle(FillStyle::Solid);
    if (!s.plotArea) return;
    c.filledBox({double(f.left), double(l.bottomY)}, {double(l.plotRight), double(f.top)}, s.plotColour);
    c.setDrawStyle(DrawStyle::Dot);
    for (int k = 1; k <= l.n + 1; ++k) {
        const double x = RoundHalfEven(k * l.colW + f.left);
        c.line({x, double(l.bottomY)}, {x, double(f.top)}, s.gridColour);
    }
    c.setDrawStyle(DrawStyle::Solid);
}

void levelLine(Canvas& c, const ChartFrame& f, const Layout& l, double y, int width, DrawStyle style,
               const QColor& colour) {
    c.setDrawWidth(width);
    c.setDrawStyle(style);
    c.line({double(f.left), y}, {double(l.plotRight), y}, colour);
    c.setDrawStyle(DrawStyle::Solid);
}

void drawLevels(Canvas& c, const ChartFrame& f, const DeviationChartStyle& s, const Layout& l) {
    for (int level = -4; level <= 4; ++level) {
        // Bottom 220 and rows of 25 put level 0 at 120 and level 4 at 20. The unit of slack below
        // keeps the top level when single-precision rounding puts it slightly high.
        const double y = l.bottomY - (level + 4) * l.rowH;
        if (y < f.top - 1) continue;
        levelLine(c, f, l, y, 1, DrawStyle::Dot, s.gridColour);
        c.line({double(f.left), y}, {f.left - 5.0, y}, s.foreColour);
        switch (std::abs(level)) {
        case 0: levelLine(c, f, l, y, 3, DrawStyle::Solid, QColor(0, 255, 0)); break;
        case 1: levelLine(c, f, l, y, 1, DrawStyle::Dot, QColor(255, 0, 255)); break;
        case 2: levelLine(c, f, l, y, 3, DrawStyle::Solid, QColor(255, 0, 0)); break;
        default: break;
        }
        // Works for negative levels as well, since -3 % 2 is -1 and not 0.
        if (level % 2 != 0) continue;
        // Levels 0 and +-2 leave the pen 3 wide.
        c.setDrawWidth(1);
        c.line({double(f.left), y}, {f.left - 10.0, y}, s.foreColour);
        const QString wide = FormatFixed(level, 1).trimmed();
        c.print(f.left - c.textWidth(wide) - 15, y - c.textHeight(wide) / 2, FormatFixed(level, 0));
    }
}

void drawNames(Canvas& c, const ChartFrame& f, std::span<const WaveformParameter> table,
               const Layout& l, double wf) {
    WaveformParameterOrder order;
    InitWaveformParameterOrder(order);
    const double size = std::min<double>(10 * wf, l.colW);
    const double halfH = c.textHeight("H") / 2;
    for (int p = 0; p < l.n && p < kWaveformParameterCount; ++p) {
        if (order[p] < 0 || order[p] >= l.n) continue;
        // Turned by 90 degrees, the text's height runs across the column, so half of it is taken
        // off to centre the name.
        const int x = app::RoundHalfEvenToInt(l.colW * (p + 1) + f.left - halfH);
        PrintRotatedText(90, c, c.fontName(), size, x, l.bottomY, table[order[p]].Name);
    }
}

void drawLegend(Canvas& c, const ChartFrame& f, const DeviationChartStyle& s, const Layout& l) {
    for (int b = 0; b < 3; ++b) {
        const double t = RoundHalfEven(c.textWidth(kGroupCaptions[b]));
        c.print(l.bandX[b] + (kGroupColumns[b] * l.colW - t) / 2, l.bottomY, kGroupCaptions[b]);
    }
    c.setFillStyle(FillStyle::Solid);
    c.setFillColor(Qt::white);
    const double em = c.textWidth("M"), lineH = c.textHeight("H");
    const double m = RoundHalfEven(em);
    c.circle({m, f.height - 6.0}, 4, s.foreColour);
    c.print(m + em, f.height - lineH, "Used in KMI");
    const double m2 = RoundHalfEven(12 * em);
    c.box({m2 - 6, f.height - 8.0}, {m2, f.height - 2.0}, s.foreColour);
    c.print(m2 + em, f.height - lineH, "Other Waveform Parameters");
}

bool isCircled(const QString& name) {
    // Entries must be in lower case, as the lookup lowers the name and compares it whole.
    static const QString circled[] = {"crf", "dslope1", "p2area", "h2", "ws", "p2area1", "h21"};
    const QString lower = name.toLower();
    return std::find(std::begin(circled), std::end(circled), lower) != std::end(circled);
}

QColor deviationColour(float z) {
    // Has to be the same float expression as the clamp in PlotParameterDeviations: a clamped value
    // then equals limit, fails the < test and turns grey.
    const float limit = 4.0f - 0.2f;
    const float a = std::fabs(z);
    if (a <= 1) return QColor(0, 255, 0);
    if (a <= 2) return QColor(255, 255, 0);
    if (a < limit) return QColor(255, 0, 0);
    return QColor(112, 112, 112);
}

}  // namespace

void DrawDeviationChartFrame(Canvas& c, const ChartFrame& f, const DeviationChartStyle& s,
                             std::span<const WaveformParameter> table) {
    const double wf = FontScale(c.scaleWidth(), 640);
    const double hf = FontScale(c.scaleHeight(), 240);
    BeginChart(c, 10 * wf, s.foreColour, s.lineWidth);
    const Layout l = layoutOf(f, static_cast<int>(table.size()));

    drawBandsAndPlotArea(c, f, s, l);
    c.setFontSize(10 * hf);
    drawLevels(c, f, s, l);
    if (s.names) drawNames(c, f, table, l, wf);
    c.line({double(f.left), double(f.top)}, {double(f.left), double(l.bottomY)}, s.foreColour);
    if (s.caption) PrintChartCaption(c, "Waveform Parameter Deviation From Mean");
    // The caption, when drawn, leaves 8 point bold behind, so size and weight are set again.
    c.setFontSize(10 * hf / 1.2);
    c.setFontBold(false);
    if (s.legend) drawLegend(c, f, s, l);
}

void PlotParameterDeviations(Canvas& c, const ChartFrame& f, std::span<const WaveformParameter> table,
                             std::span<const std::int16_t> order, std::span<MarkerPosition> positions) {
    const int n = static_cast<int>(table.size());
    const double colW = double(f.width - f.left - f.right) / (n + 1);
    const double rowH = double(f.height - f.top - f.bottom) / 8;
    const int bottomY = f.plotBottom();
    const auto inside = [&](int x, int y) {
        return f.left <= x && x <= f.plotRight() && f.top <= y && y <= bottomY;
    };
    const float limit = 4.0f - 0.2f;
    // The bottom-left corner counts as inside, so the first marker passes the test below; p > 0
    // keeps position 0 from being joined to it.
    int prevX = f.left, prevY = bottomY;
    c.setFillStyle(FillStyle::Solid);
    c.setDrawStyle(DrawStyle::Solid);
    for (int p = 0; p < n && p < static_cast<int>(order.size()); ++p) {
        if (order[p] < 0 || order[p] >= n) continue;
        const WaveformParameter& row = table[order[p]];
        c.setForeColor(Qt::black);
        // SD is the divisor and must not be zero. A value of 130 with mean 100 and SD 10 gives 3;
        // 150 would give 5 and is held at 3.8.
        double z = (row.Value - row.Mean) / row.SD;
        if (static_cast<float>(z) >= limit) z = limit;
        if (static_cast<float>(z) <= -limit) z = -limit;
        c.setFillColor(deviationColour(static_cast<float>(z)));
        const int x = app::RoundHalfEvenToInt((p + 1) * colW + f.left);
        // z 1.5 with bottom 220 and rows of 25 gives 82.5, which rounds to the even 82. The clamp
        // keeps markers at least 0.2 rows off the top and bottom edges.
        const int y = app::RoundHalfEvenToInt(bottomY - (z + 4) * rowH);
        if (inside(x, y) && inside(prevX, prevY)) {
            c.setDrawWidth(1);
            if (isCircled(row.Name)) c.circle({double(x), double(y)}, 4);
            else c.box({x - 3.0, y - 3.0}, {x + 3.0, y + 3.0});
            if (p > 0) c.line({double(x), double(y)}, {double(prevX), double(prevY)}, Qt::black);
            if (p < static_cast<int>(positions.size())) positions[p] = {x, y};
        }
        c.setDrawWidth(1);
        // Moved on even when the marker was left out, so the next one needs this point inside as
        // well.
        prevX = x;
        prevY = y;
    }
}

}  // namespace charting
