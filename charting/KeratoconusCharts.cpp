/*
 * Paints two charts on a canvas, a bar chart of class percentages and a colour scale for a single
 * index, each in two stages: the frame or scale first, then the values over it. The stages share
 * nothing but the canvas. Each works out its geometry afresh from the ChartFrame, through barsOf
 * or scaleOf, so both calls must get the same frame for bars, labels and pointer to fall into
 * place. The bars also take their outline colour from the canvas, which is one more reason to draw
 * their frame first.
 */
#include "charting/KeratoconusCharts.h"

#include "core/Colours.h"
#include "core/Numbers.h"
#include "charting/Canvas.h"
#include "charting/ChartFrame.h"
#include "charting/ChartText.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace charting {

using app::RoundHalfEven;

namespace {

double widthFactor(const Canvas& c) { return FontScale(c.scaleWidth(), 640); }
double heightFactor(const Canvas& c) { return FontScale(c.scaleHeight(), 240); }

// Bar geometry: five bars and six gaps fill the plot width.
struct Bars {
    int PW = 0, bw = 0, g = 0, left = 0, bottomY = 0;
    double pp = 0;  // units per percent
    int x(int k) const { return (k - 1) * bw + k * g + left; }  // bar k = 1..5
};

// Integer division rounds bars and gaps down, and the units left over end up right of the last
// bar. A plot 440 wide gives bw = 20 and g = 340 / 6 = 56: bar 1 starts 56 units and bar 5 starts
// 360 units from the plot's left edge, and 60 units remain after bar 5.
Bars barsOf(const ChartFrame& f) {
    Bars b;
    b.PW = f.width - f.left - f.right;
    b.bw = b.PW / 22;
    b.g = (b.PW - 5 * b.bw) / 6;
    b.left = f.left;
    b.bottomY = f.plotBottom();
    b.pp = double(f.height - f.top - f.bottom) / 100;
    return b;
}

void drawPercentLevels(Canvas& c, const ChartFrame& f, const ProbabilityChartStyle& s, const Bars& b) {
    for (int F = 0; F <= 100; F += 10) {
        const double y = b.bottomY - F * b.pp;
        // The level at 100 % comes out of floating-point arithmetic and may land a hair above the
        // top margin; the slack of one unit keeps it.
        if (y < f.top - 1) continue;
        c.setDrawWidth(1);
        c.setDrawStyle(DrawStyle::Dot);
        c.line({double(f.left), y}, {double(f.plotRight()), y}, s.gridColour);
        c.setDrawStyle(DrawStyle::Solid);
        c.line({double(f.left), y}, {f.left - 5.0, y}, s.foreColour);
        c.line({double(f.left), y}, {f.left - 10.0, y}, s.foreColour);
        // The label's place is measured on the one-decimal text, such as "100.0", while the text
        // printed is "100 %".
        const QString wide = FormatFixed(F, 1).trimmed();
        c.print(f.left - c.textWidth(wide) - 15, y - c.textHeight(wide) / 2, FormatFixed(F, 0) + " %");
    }
}

void drawAxisTitles(Canvas& c, const ChartFrame& f, const Bars& b) {
    const double hf = heightFactor(c);
    c.setFontBold(true);
    // Shrink the rotated title until it fits; a picture too short for any
    // size keeps the smallest rather than shrinking forever.
    int s = 13;
    c.setFontSize(hf * s);
    // The title may be as long as the height less half of both margins: with height 240, top 20
    // and bottom 40 that is 210. Lowering s before it is used keeps it in step with the canvas's
    // font, which the rotated text is given again below as hf * s.
    while (s > 1 && (f.height - RoundHalfEven(c.textWidth("Probability"))) - (f.top + f.bottom) / 2.0 < 0)
        c.setFontSize(hf * --s);
    const double length = RoundHalfEven(c.textWidth("Probability"));
    PrintRotatedText(90, c, c.fontName(), hf * s, 10, app::RoundHalfEvenToInt(50 * b.pp + length),
                     "Probability");
    const QString title = "Diagnostic Probabilities";
    // Centred on the whole picture rather than on the plot, with its lower edge two thirds of the
    // way down the bottom margin: height 240 and bottom 60 put that edge at 220.
    c.print(double((f.width - RoundHalfEven(c.textWidth(title))) / 2),
            f.bottom * 2.0 / 3 + (f.height - f.bottom) - c.textHeight("H"), title);
}

// Where a KMI-scale fraction c (0 at KMI 2, 3 at KMI -1) lies.
struct Scale {
    double x0 = 0;
    int xe = 0, bh = 0, bt = 0, bb = 0;
    // With x0 = 100 and xe = 400, fraction 1 (KMI 1) lies at 200 and fraction 3 at 400.
    double tickX(double c) const { return RoundHalfEven(x0 + RoundHalfEven((xe - x0) * c / 3)); }
};

// The 74 units before x0 hold the value box, which ends at left + 66. The bar is half as high as
// the plot but centred in the full height: height 120 with margins of 20 gives bh = 40, bt = 40
// and bb = 80.
Scale scaleOf(const ChartFrame& f) {
    Scale s;
    s.x0 = f.left + 74;
    s.xe = f.width - f.right;
    s.bh = (f.height - f.top - f.bottom) / 2;
    s.bt = (f.height - s.bh) / 2;
    s.bb = s.bt + s.bh;
    return s;
}

// Draws one vertical line per column inside the outline, dw units in from either side, with the
// hue falling evenly from a third (green) to 0. From x0 = 100 to xe = 402 with dw = 1 the span is
// 300, so columns 101 to 401 take 300 steps of 1/900.
void drawGradient(Canvas& c, const Scale& s, int dw) {
    const int first = static_cast<int>(RoundHalfEven(s.x0)) + dw;
    const int span = s.xe - static_cast<int>(RoundHalfEven(s.x0)) - 2 * dw;
    if (span <= 0) return;  // no room for a gradient
    const double step = (1.0 / 3.0) / span;
    double h = 1.0 / 3.0;
    std::int32_t colour = app::RGBColour(0, 255, 0);
    for (int x = first; x <= s.xe - dw; ++x) {
        // The last column lands on hue 0 (red) exactly, whatever rounding the
        // running subtraction gathered.
        colour = app::SetHue(colour, std::max(0.0, h));
        c.line({double(x), double(s.bt + dw)}, {double(x), double(s.bb)}, ColourFromValue(colour));
        h -= step;
    }
}

void drawClassTicks(Canvas& c, const Scale& s, const QColor& fore, std::span<const QString> names) {
    // Fractions of the scale, counted as 2 - KMI: 1 stands for KMI 1, and 2.46134 for KMI
    // -0.46134.
    static constexpr double kClassAt[4] = {1, 1.89406, 2.24964, 2.46134};
    const int tk = s.bh / 5;
    c.setForeColor(fore);
    double x3 = 0;
    for (int i = 0; i < 4 && i < static_cast<int>(names.size()); ++i) {
        const double x = s.tickX(kClassAt[i]);
        c.line({x, double(s.bt - tk)}, {x, double(s.bb)}, Qt::black);
        double nx = x - RoundHalfEven(c.textWidth(names[i])) / 2;
        // The last two ticks lie close together, so a fourth name that would run into the third
        // starts at its own tick instead of being centred on it. With x0 = 100 and xe = 400 the
        // ticks are at 325 and 346; names 50 and 36 wide give 328 < 375, and the name moves to
        // 346.
        if (i == 3 && nx < RoundHalfEven(x3 + c.textWidth(names[2]))) nx = x;
        c.print(nx, (s.bt - tk) - c.textHeight("H"), names[i]);
        if (i == 2) x3 = x;
    }
    const int ly = s.bb + 10;
    for (const auto& [at, text] : {std::pair{1.0, QString("1")}, std::pair{2.0, QString("0")}}) {
        const double x = s.tickX(at);
        c.line({x, double(ly - tk)}, {x, double(s.bb - 4)}, Qt::black);
        c.print(x - c.textWidth(text) / 2, ly, text);
    }
}

}  // namespace

void DrawProbabilityChartFrame(Canvas& c, const ChartFrame& f, const ProbabilityChartStyle& s,
                               std::span<const QString> classNames) {
    BeginChart(c, 10 * widthFactor(c), s.foreColour, s.lineWidth);
    const Bars b = barsOf(f);
    c.setFillStyle(FillStyle::Solid);
    if (s.plotArea) {
        // The fill goes down before the grid, the levels and the axis, which would otherwise be
        // painted over.
        c.filledBox({double(f.left), double(b.bottomY)}, {double(f.plotRight() - b.g), double(f.top)},
                    s.plotColour);
        c.setDrawStyle(DrawStyle::Dot);
        for (int k = 0; k <= 6; ++k) {
            const double x = RoundHalfEven(k * b.PW / 6.0 + f.left);
            c.line({x, double(b.bottomY)}, {x, double(f.top)}, s.gridColour);
        }
        c.setDrawStyle(DrawStyle::Solid);
    }
    // The percent labels are sized by the picture's height and the class names by its width, so
    // the font size is set again after the levels.
    c.setFontSize(10 * heightFactor(c));
    drawPercentLevels(c, f, s, b);
    c.line({double(f.left), double(f.top)}, {double(f.left), double(b.bottomY)}, s.foreColour);
    c.setFontSize(10 * widthFactor(c));
    for (int k = 1; k <= static_cast<int>(classNames.size()); ++k) {
        const QString& name = classNames[k - 1];
        c.print(double((b.bw / 2 + b.x(k)) - RoundHalfEven(c.textWidth(name)) / 2), b.bottomY, name);
    }
    // Comes after the class names because it leaves the font bold and in a size of its own.
    if (s.axisTitles) drawAxisTitles(c, f, b);
    if (s.caption) PrintChartCaption(c, "Keratoconus Match Probabilities");
}

void DrawProbabilityBars(Canvas& c, const ChartFrame& f, std::span<const std::int16_t> percentages,
                         std::span<const QColor> classColours) {
    BeginChart(c, 10 * widthFactor(c), c.foreColor(), 1);  // outlines keep the frame's colour
    c.setFillStyle(FillStyle::Solid);
    const Bars b = barsOf(f);
    // The shorter list decides, so a percentage without a colour gets neither bar nor label.
    const int count = static_cast<int>(std::min(percentages.size(), classColours.size()));
    for (int k = 1; k <= count; ++k) {
        const int v = percentages[k - 1];
        if (v < 0) continue;
        c.setFillColor(classColours[k - 1]);
        c.box({double(b.x(k)), double(b.bottomY)},
              {double(b.x(k) + b.bw), double(RoundHalfEven(b.bottomY - v * b.pp))});
    }
    // A second pass, so that no bar can cover a label already written. With bottomY = 280 and pp =
    // 2.4, a value of 40 has its bar top at 184 and its text just above that; a value of 0 has a
    // flat bar and still reads "0 %".
    for (int k = 1; k <= count; ++k) {
        const int v = percentages[k - 1];
        const QString text = QString::number(v) + " %";
        const double x = b.x(k) + b.bw / 2 - RoundHalfEven(c.textWidth(text)) / 2;
        if (v >= 0) c.print(x, RoundHalfEven(b.bottomY - v * b.pp) - c.textHeight("H"), text);
        else c.print(x, b.bottomY - c.textHeight("H"), "N.S.");
    }
}

void DrawMatchIndexScale(Canvas& c, const ChartFrame& f, const QColor& fillColour,
                         const QColor& foreColour, int lineWidth,
                         std::span<const QString> classNames, bool caption) {
    const double wf = widthFactor(c);
    BeginChart(c, 10 * wf, foreColour, lineWidth);
    const Scale s = scaleOf(f);
    const int dw = lineWidth;
    c.setFillColor(fillColour);
    c.setFillStyle(FillStyle::Solid);
    // The gradient needs lines one unit wide, one to a column, whatever lineWidth is; lineWidth
    // only sets how far the gradient stays inside the outline. The ticks then use width 2.
    c.setDrawWidth(1);
    c.box({double(RoundHalfEven(s.x0)), double(s.bt)}, {double(s.xe), double(s.bb)}, foreColour);
    drawGradient(c, s, dw);
    c.setFontSize(8 * wf);
    c.setDrawWidth(2);
    drawClassTicks(c, s, foreColour, classNames);
    c.setDrawWidth(1);
    c.setFontBold(true);
    c.setFontSize(10);
    c.print(8, s.bt + double(RoundHalfEven(s.bh - c.textHeight("H")) / 2), "KMI");
    c.setFillColor(Qt::white);
    // The box is 38 wide from left + 28, numbers that DrawMatchIndexPointer repeats to centre its
    // text; change them together.
    c.box({f.left + 28.0, s.bt - 1.0}, {f.left + 66.0, s.bb + 1.0}, foreColour);
    if (caption) PrintChartCaption(c, "Keratoconus Match Index");
}

void DrawMatchIndexPointer(Canvas& c, const ChartFrame& f, const QColor& foreColour, double& kmi) {
    const Scale s = scaleOf(f);
    BeginChart(c, 8 * widthFactor(c), foreColour, 2);
    // Clamping before the text is made keeps the number shown and the pointer in agreement, and
    // keeps the pointer on the bar.
    kmi = std::clamp(kmi, -1.0, 2.0);
    const QString text = FormatFixed(kmi, 3);
    // The same mapping as tickX with 2 - kmi as the fraction: for x0 = 100 and xe = 400, a KMI of
    // 0.5 gives 250. The picture is 12 wide, so starting it at px - 6 puts the arrow's tip on that
    // spot.
    const double px = RoundHalfEven(RoundHalfEven((2 - kmi) * (s.xe - s.x0) / 3) + s.x0);
    c.paintPicture(MatchIndexPointerPicture(), QRectF(px - 6, s.bb + s.bh / 4 - 10, 12, 22), true);
    c.setFontBold(true);
    c.setFontSize(10);
    c.setForeColor(QColor(0, 0, 255));
    c.print(double(RoundHalfEven(38 - c.textWidth(text)) / 2 + f.left + 28),
            double(RoundHalfEven(s.bh - c.textHeight("H")) / 2 + (f.height - s.bh) / 2), text);
}

QImage MatchIndexPointerPicture() {
    QImage picture(30, 56, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    // Without smoothing every pixel is either plain blue or plain white, with no blended edge
    // colours.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 255));
    p.drawPolygon(QPolygon({QPoint(15, 0), QPoint(29, 30), QPoint(1, 30)}));
    p.drawRect(10, 30, 10, 26);
    return picture;
}

}  // namespace charting
