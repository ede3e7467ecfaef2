/*
 * Draws the frame of an x-y graph and maps data points into the same plot area. DrawGraphAxes
 * works out one Geometry and hands it down through background, triangle, axes and titles, later
 * steps painting over earlier ones. The font and fore colour live on the canvas and pass from step
 * to step, so the order matters: value labels are measured in the tick font before the titles
 * change it. The vertical axis returns its label size, which places the y title.
 * BottomMarginForXTitle measures with the same title helpers as the drawing, so a caller can
 * settle the margin beforehand.
 */
#include "charting/ChartFrame.h"

#include "core/Colours.h"
#include "core/Numbers.h"
#include "charting/Canvas.h"
#include "charting/ChartDrawing.h"
#include "charting/ChartText.h"
#include "charting/KeptFont.h"

#include <algorithm>
#include <cmath>

namespace charting {

using app::RoundHalfEven;

namespace {

// A frame has at most a few hundred grid lines; the cap only stops a caller's
// absurd step from keeping the user waiting.
constexpr int kMaxHalfSteps = 10000;

struct Geometry {
    int R = 0, B = 0;        // plot area's right and bottom edges
    float xs = 0, ys = 0;    // units per data unit, single precision
    double ay = 0;           // height of the horizontal axis
};

// Size of the last value label measured on the vertical axis.
struct LabelSize {
    double width = 0, halfHeight = 0;
    bool measured = false;
};

// Visits the offsets 0, step/2, step, ... added up in single precision while
// they stay below range + step/2 (which takes in the tick at the maximum).
template <typename Visit>
void forEachHalfStep(double range, double step, Visit&& visit) {
    // Written as negations so that a NaN step or range is turned away too.
    if (!(step > 0) || !(range > 0)) return;
    const float half = static_cast<float>(step / 2);
    // With range 30 and step 2 the offsets run 0, 1, 2 up to 30, since the limit is 31.
    const double limit = range + step / 2;
    float o = 0;
    for (int pass = 0; o < limit && pass < kMaxHalfSteps; ++pass) {
        visit(o);
        const float next = o + half;
        if (next == o) break;  // too small a step to move along this range
        o = next;
    }
}

Geometry geometryOf(const ChartFrame& f) {
    Geometry g;
    g.R = f.plotRight();
    g.B = f.plotBottom();
    // The ranges are divisors, so xMax must differ from xMin and yMax from yMin.
    g.xs = static_cast<float>((f.width - f.left - f.right) / (f.xMax - f.xMin));
    g.ys = static_cast<float>((f.height - f.top - f.bottom) / (f.yMax - f.yMin));
    // Where y = 0 falls. The axis sits there only if that is strictly inside the plot area: yMin
    // -5 at 2 units each puts it 10 above the bottom, while a range from 0 up leaves it on the
    // bottom edge.
    const double y0 = g.B + f.yMin * g.ys;
    g.ay = (f.top < y0 && y0 < g.B) ? y0 : g.B;
    return g;
}

void paintBackground(Canvas& c, const ChartFrame& f, const AxesStyle& s, const Geometry& g) {
    c.setFillStyle(FillStyle::Solid);
    c.filledBox({0, 0}, {double(f.left), double(g.B)}, s.chartColour);
    c.filledBox({double(g.R), 0}, {double(f.width), double(g.B)}, s.chartColour);
    c.filledBox({0, 0}, {double(f.width), double(f.top)}, s.chartColour);
    c.filledBox({0, double(g.B)}, {double(f.width), double(f.height)}, s.chartColour);
    c.filledBox({double(f.left), double(g.B)}, {double(g.R), double(f.top)}, s.plotColour);
}

void paintTriangle(Canvas& c, const ChartFrame& f, const AxesStyle& s, const Geometry& g) {
    std::int32_t r, gr, b;
    app::SplitRGB(ValueOfColour(s.plotColour), r, gr, b);
    // 239 becomes 223; a channel of 16 or less stays, so none goes negative.
    const auto darker = [](std::int32_t v) { return v > 16 ? v - 16 : v; };
    c.setFillColor(QColor(darker(r), darker(gr), darker(b)));
    c.setForeColor(s.chartColour);
    const QPointF corners[] = {{f.left + 1.0, g.B - 1.0}, {g.R - 1.0, f.top + 1.0},
                               {g.R - 1.0, g.B - 1.0}};
    c.polygon(corners);
    // The text printed later names no colour, so the fore colour has to be the line colour again.
    c.setForeColor(s.lineColour);
}

void dottedLine(Canvas& c, QPointF a, QPointF b, const QColor& colour) {
    c.setDrawStyle(DrawStyle::Dot);
    c.line(a, b, colour);
    c.setDrawStyle(DrawStyle::Solid);
}

void drawHorizontalAxis(Canvas& c, const ChartFrame& f, const AxesStyle& s, const Geometry& g) {
    const double ay = g.ay;
    // Unless zero lies strictly inside the y range, the minimum gets its own long tick and label
    // here; with interval 2 the loop's first labelled tick is two half steps further on.
    if (f.yMin * f.yMax >= 0) {
        c.line({double(f.left), ay}, {double(f.left), ay + 10}, s.lineColour);
        const QString sample = FormatFixed(f.xMin, 1);
        const double hw = c.textWidth(sample) / 2, hh = c.textHeight(sample) / 2;
        if (s.showXLabels) c.print(f.left - hw, ay + 2 * hh, AxisLabel(f.xMin));
    }
    double last = 0;
    int count = 0;
    forEachHalfStep(f.xMax - f.xMin, s.xStep, [&](float o) {
        const double v = f.xMin + o;
        const float x = f.left + o * g.xs;
        // The last offset may overshoot the range: range 5.5 with step 2 still visits 6. One unit
        // of slack lets a rounded position at the edge keep its grid line.
        if (x > g.R + 1) return;
        dottedLine(c, {x, double(g.B)}, {x, double(f.top)}, s.chartColour);
        if (x <= g.R) c.line({x, ay}, {x, ay + 5}, s.lineColour);
        // With interval 2 the count goes 1, 2, 3 and the third visit is major; restarting at 1
        // then makes it every second half step, so step 2 labels 2, 4, 6 above the minimum.
        if (++count != s.xLabelInterval + 1) return;
        const QString sample = FormatFixed(v, 1);
        const double hw = c.textWidth(sample) / 2, hh = c.textHeight(sample) / 2;
        c.line({x, ay}, {x, ay + 10}, s.lineColour);
        const double lx = RoundHalfEven(x - hw);
        if (s.showXLabels) {
            const QString label = AxisLabel(v);
            // A label is dropped if it would start closer to the last printed one than its own
            // width: after one at 40, a 20 wide label at 55 is skipped and one at 70 printed. last
            // moves only on printing.
            if (c.textWidth(label) <= std::fabs(lx - last)) {
                c.print(lx, ay + 2 * hh, label);
                last = lx;
            }
        }
        count = 1;
    });
}

LabelSize drawVerticalAxis(Canvas& c, const ChartFrame& f, const AxesStyle& s, const Geometry& g) {
    LabelSize size;
    const auto measure = [&](double v) {
        const QString sample = FormatFixed(v, 1);
        size = {c.textWidth(sample), c.textHeight(sample) / 2, true};
    };
    if (f.xMin * f.xMax >= 0) {
        measure(f.yMin);
        c.line({double(f.left), double(g.B)}, {f.left - 10.0, double(g.B)}, s.lineColour);
        if (s.showYLabels) c.print(f.left - size.width - 15, g.B, AxisLabel(f.yMin));
    }
    double last = 0;
    int count = 0;
    forEachHalfStep(f.yMax - f.yMin, s.yStep, [&](float o) {
        const double v = f.yMin + o;
        const float y = g.B - o * g.ys;
        if (y < f.top - 1) return;
        dottedLine(c, {double(f.left), y}, {double(g.R), y}, s.chartColour);
        c.line({double(f.left), y}, {f.left - 5.0, y}, s.lineColour);
        if (++count != s.yLabelInterval + 1) return;
        measure(v);
        c.line({double(f.left), y}, {f.left - 10.0, y}, s.lineColour);
        const double ly = RoundHalfEven(y - size.halfHeight);
        if (s.showYLabels) {
            const QString label = AxisLabel(v);
            if (c.textHeight(label) <= std::fabs(ly - last)) {
                c.print(f.left - size.width - 15, ly, label);
                last = ly;
            }
        }
        count = 1;
    });
    return size;
}

void drawYTitle(Canvas& c, const ChartFrame& f, const QString& title, const LabelSize& label) {
    if (title == QLatin1String("Signal Analysis")) {
        const double x = std::max(0.0, f.left - label.width - c.textWidth("Analysis"));
        c.print(x, f.top - label.halfHeight, "Waveform");
        c.print(x, f.top - label.halfHeight + 1.5 * c.textHeight("Analysis"), "Analysis");
        return;
    }
    const double x = std::max(0.0, f.left - label.width - 25 - c.textWidth(title));
    c.print(x, f.top - label.halfHeight - c.textHeight("H"), title);
}

// The titles' font: 12 points bold, shrunk in proportion on narrow pictures.
void setTitleFont(Canvas& c) {
    c.setFontSize(12 * FontScale(c.scaleWidth(), 360));
    c.setFontBold(true);
}

// How far below the plot area the x title starts: under the labels' line when
// the labels show, else one line down.
double xTitleOffset(const Canvas& c, const AxesStyle& s) {
    return (s.showXLabels ? 2 : 1) * c.textHeight("H");
}

void drawTitles(Canvas& c, const ChartFrame& f, const AxesStyle& s, const Geometry& g,
                LabelSize label) {
    const double fh = FontScale(c.scaleHeight(), 240);
    if (!label.measured) {  // no value label at all: size the title by the minimum's
        const QString sample = FormatFixed(f.yMin, 1);
        label = {c.textWidth(sample), c.textHeight(sample) / 2, true};
    }
    // From here on textWidth and textHeight measure the title font, so the label fallback has to
    // come first.
    setTitleFont(c);
    // The middle of the plot area, not of the picture: margins 60 and 20 on a width of 400 give
    // 220.
    const double centre = (f.left - f.right) / 2.0 + f.width / 2.0;
    if (!s.xTitleAtBottom) {
        const double w = c.textWidth(s.xTitle.trimmed());
        c.print(centre - w / 2, g.B + xTitleOffset(c, s), s.xTitle);
    }
    drawYTitle(c, f, s.yTitle, label);
    setTitleFont(c);
    const QString chart = s.chartTitle.trimmed();
    const double h = c.textHeight(chart);
    // A twentieth of the height above the plot area, but not nearer the top than half the text:
    // top 10, height 240 and text 16 give max(-2, 8) = 8.
    c.print(centre - c.textWidth(chart) / 2,
            std::max<double>(f.top - RoundHalfEven(f.height / 20.0), h / 2), s.chartTitle);
    if (s.xTitleAtBottom) {
        c.setFontSize(10 * fh);
        c.print(double(RoundHalfEven(f.width - c.textWidth(s.xTitle)) / 2),
                f.height - c.textHeight("H"), s.xTitle);
    }
}

}  // namespace

QString AxisLabel(double value) {
    // The test is exact, so a summed 2.0000002 shows as "2.0" and not "2".
    return FormatFixed(value, value == std::floor(value) ? 0 : 1);
}

AxesStyle LabelledAxes(const FrameLook& look, double xStep, double yStep, const QString& xTitle,
                       const QString& yTitle) {
    AxesStyle s;
    s.chartColour = look.chartColour;
    s.plotColour = look.plotColour;
    s.lineColour = look.lineColour;
    s.lineWidth = look.lineWidth;
    s.xStep = xStep;
    s.yStep = yStep;
    s.xTitle = xTitle;
    s.yTitle = yTitle;
    s.showXLabels = s.showYLabels = true;
    return s;
}

AxesStyle PlainSignalAxes(const QColor& plotColour) {
    AxesStyle s;
    s.chartColour = Qt::white;
    s.plotColour = plotColour;
    s.lineColour = Qt::black;
    s.lineWidth = 1;
    s.xStep = 2;
    s.yStep = 100;
    return s;
}

void DrawGraphAxes(Canvas& c, const ChartFrame& f, const AxesStyle& s) {
    BeginChart(c, 10 * FontScale(c.scaleWidth(), 360), s.lineColour, s.lineWidth);

    const Geometry g = geometryOf(f);
    paintBackground(c, f, s, g);
    if (s.shade) paintTriangle(c, f, s, g);
    drawHorizontalAxis(c, f, s, g);
    const LabelSize label = drawVerticalAxis(c, f, s, g);
    c.line({double(f.left), double(g.B)}, {double(f.left), double(f.top)}, s.lineColour);
    c.line({f.left - 10.0, g.ay}, {double(g.R), g.ay}, s.lineColour);
    drawTitles(c, f, s, g, label);
    // The titles leave bold on; the font size stays as they set it.
    c.setFontBold(false);
}

int BottomMarginForXTitle(Canvas& c, const AxesStyle& s, int bottom) {
    if (s.xTitleAtBottom || s.xTitle.isEmpty()) return bottom;
    const KeptFont kept(c);
    c.setFontName("Arial");
    setTitleFont(c);
    // Must follow drawTitles: with a text height of 18 and labels shown, the title starts 36 down
    // and ends at 54, so a margin of 40 becomes 54 and one of 60 stays.
    const double depth = xTitleOffset(c, s) + c.textHeight(s.xTitle);
    return std::max(bottom, static_cast<int>(std::ceil(depth)));
}

analysis::CurvePoint MapPointToPixel(const ChartFrame& f, const analysis::CurvePoint& p) {
    // With left 50, a plot 300 wide and a range of 0 to 30, X 15 lands at 200. Points outside the
    // range land outside the plot area.
    const double x = f.left + (p.X - f.xMin) * (f.width - f.right - f.left) / (f.xMax - f.xMin);
    const double y = (f.height - f.bottom) - (p.Y - f.yMin) * (f.height - f.top - f.bottom) / (f.yMax - f.yMin);
    return {static_cast<float>(x), static_cast<float>(y)};
}

}  // namespace charting
