/*
 * Draws measures as charts on a canvas the caller supplies. The single-measure waveforms take two
 * calls: one clears the canvas and draws the axes, the other adds the curves, and they line up
 * because both derive the same frame from the canvas's scale size. The overlay, sequential and
 * trend charts do both in one call. Stored sample text goes through SignalCurve before it is
 * plotted, and text it refuses gives no curve. The drawing functions keep nothing between calls,
 * so size, colours and selection are taken afresh each time.
 */
#include "review/ReviewCharts.h"

#include "analysis/ResultsChain.h"
#include "charting/Canvas.h"
#include "charting/ChartText.h"
#include "charting/Series.h"
#include "charting/WaveformScoreBar.h"
#include "core/DateFormat.h"
#include "core/LocaleFormats.h"
#include "core/Numbers.h"
#include "database/SignalText.h"
#include "review/MeasureStore.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace review {

using analysis::CurvePoint;
using app::RoundHalfEven;
using charting::Canvas;
using charting::ColourFromValue;

namespace {

const QColor ButtonFace(240, 240, 240);
const QColor Grey(128, 128, 128);

void plotCurve(Canvas& c, const charting::ChartFrame& f, std::span<const CurvePoint> curve, const QColor& colour,
               int marker = charting::msDot, bool filled = false) {
    std::vector<CurvePoint> copy(curve.begin(), curve.end());  // the plotter clamps what it is given
    charting::DrawSeries(c, f, copy, colour, marker, filled, 1);
}

// The curves of one measure inside a frame: applanation, optional gauge,
// optional filtered curve, pressure without baseline, and the time marks.
bool drawCurves(Canvas& c, const charting::ChartFrame& f, const StoredMeasure& m, const GraphPreferences& prefs,
                int markShape, bool gauge) {
    analysis::Curve pressure{}, applanation{};
    // Both texts are parsed before the first stroke, which is what lets a false return leave the
    // canvas as it was.
    if (!m.Pressure || !m.Applanation || !SignalCurve(*m.Pressure, pressure) || !SignalCurve(*m.Applanation, applanation))
        return false;
    analysis::Curve corrected{}, filtered{};
    analysis::RemovePressureBaseline(pressure, corrected);
    for (std::size_t i = 0; i < filtered.size(); ++i) filtered[i] = {0, 0};
    // The filter is given the pressure as measured, not the baseline-corrected copy that is
    // plotted below.
    analysis::FilterApplanation(applanation, filtered, pressure);
    // Order matters from here on: later curves lie over earlier ones, and the time marks come last
    // so that no curve covers them.
    plotCurve(c, f, applanation, prefs.waveform.curves[1].colour);
    if (gauge)
        charting::DrawWaveformScoreBar(c, static_cast<float>(m.QualityIndex.value_or(0)), 20, f.right, f.top, f.bottom,
                                       0, 30, 0, 1000, true);
    if (prefs.waveform.showFiltered) plotCurve(c, f, filtered, prefs.waveform.curves[2].colour);
    plotCurve(c, f, corrected, prefs.waveform.curves[0].colour);
    for (const auto& t : {m.TimeIn, m.TimeOut}) {
        // A missing time becomes -1, which TimeMarkIndex refuses, so it gets no mark.
        const float time = static_cast<float>(t.value_or(-1));
        const int k = TimeMarkIndex(time);
        if (k < 0) continue;
        // The mark sits on the corrected pressure curve: its x is the exact time, its y that of
        // the nearest sample. A time of 9 ms gives 9 x 400 / 30 = 120, so the height comes from
        // corrected[120].
        const CurvePoint mark[1] = {{time, corrected[static_cast<std::size_t>(k)].Y}};
        plotCurve(c, f, mark, prefs.waveform.curves[2].colour, markShape, markShape == charting::msSquare);
    }
    return true;
}

// The margins come in the order top, left, bottom, right. The data range is fixed rather than
// fitted to the samples, so different measures can be compared by eye.
charting::ChartFrame signalFrameWith(double w, double h, int top, int left, int bottom, int right) {
    charting::ChartFrame f;
    f.top = top;
    f.left = left;
    f.bottom = bottom;
    f.right = right;
    f.width = static_cast<int>(RoundHalfEven(w));
    f.height = static_cast<int>(RoundHalfEven(h));
    f.xMin = 0;
    f.xMax = 30;
    f.yMin = 0;
    f.yMax = 1000;
    return f;
}

}  // namespace

bool SignalCurve(QByteArrayView text, analysis::Curve& curve, bool allowExtra) {
    const std::vector<double> items = db::SignalFieldValues(text);
    // Too few items are refused in either mode. With 401 items the text is refused by default and
    // accepted with allowExtra, which then ignores the last one. A refused text leaves the curve
    // untouched.
    if (items.size() < analysis::kSampleCount || (!allowExtra && items.size() != analysis::kSampleCount))
        return false;
    for (std::size_t i = 0; i < analysis::kSampleCount; ++i)
        curve[i] = {analysis::SampleTime(i), static_cast<float>(items[i])};
    return true;
}

int TimeMarkIndex(float timeMs) {
    // Written as a negated comparison so that NaN is turned away together with negative times.
    if (!(timeMs >= 0)) return -1;
    const std::int64_t k = RoundHalfEven(timeMs * 400.0 / 30.0);
    // The upper bound is needed because the end of the axis is one past the last sample: 30 ms
    // gives 400, while the valid indices are 0 to 399. A time of 29.9 ms gives about 398.7 and so
    // index 399.
    return k >= 0 && k < static_cast<std::int64_t>(analysis::kSampleCount) ? static_cast<int>(k) : -1;
}

charting::ChartFrame SignalFrame(double width, double height) { return signalFrameWith(width, height, 40, 40, 40, 11); }

// Clears the whole canvas, so it has to run before any curve is drawn.
void DrawEmptySignalGraph(Canvas& c, const GraphPreferences& prefs, const QString& chartTitle) {
    c.clear(Qt::white);
    charting::AxesStyle s = charting::PlainSignalAxes(prefs.trend.frame.plotColour);
    s.yTitle = QStringLiteral("Signal");
    s.xTitle = QStringLiteral("TIME");
    s.chartTitle = chartTitle;
    s.xTitleAtBottom = true;
    charting::DrawGraphAxes(c, SignalFrame(c.scaleWidth(), c.scaleHeight()), s);
}

bool DrawMeasureWaveform(Canvas& c, const StoredMeasure& m, const GraphPreferences& prefs) {
    // Neither clears nor draws axes. The frame matches the one DrawEmptySignalGraph used as long
    // as the canvas's scale size has not changed between the two calls.
    return drawCurves(c, SignalFrame(c.scaleWidth(), c.scaleHeight()), m, prefs, charting::msSquare, true);
}

void DrawKCSignalAxes(Canvas& c) {
    c.clear(Qt::white);
    charting::AxesStyle s = charting::PlainSignalAxes();
    s.xTitleAtBottom = true;
    // These margins must stay equal to those in DrawKCSignal, or the curves would shift against
    // the axes.
    charting::DrawGraphAxes(c, signalFrameWith(c.scaleWidth(), c.scaleHeight(), 20, 20, 20, 10), s);
    c.setFontName(QStringLiteral("Arial"));
    c.setFontSize(8);
    c.setFontBold(true);
    c.setForeColor(Qt::black);
    // The caption is set in from the corner by a quarter of a letter, cut to whole units: a letter
    // 11 wide gives 11 / 4 = 2.75, so 2.
    c.print(std::trunc(RoundHalfEven(c.textWidth(QStringLiteral("M"))) / 4.0),
            std::trunc(RoundHalfEven(c.textHeight(QStringLiteral("H"))) / 4.0), QStringLiteral("Waveform"));
    c.setFontBold(false);
}

bool DrawKCSignal(Canvas& c, const StoredMeasure& m, const GraphPreferences& prefs) {
    return drawCurves(c, signalFrameWith(c.scaleWidth(), c.scaleHeight(), 20, 20, 20, 10), m, prefs, charting::msDot,
                      false);
}

namespace {

charting::ChartFrame miniFrame(const Canvas& c) {
    charting::ChartFrame f = signalFrameWith(c.scaleWidth(), c.scaleHeight(), 0, 0, 73, 125);
    // Replaces the rounded size with a truncated one: a scale width of 2189.6 gives 2189 here,
    // where signalFrameWith rounds to 2190.
    f.width = static_cast<int>(c.scaleWidth());
    f.height = static_cast<int>(c.scaleHeight());
    return f;
}

// Leaves its font set on the canvas, and DrawMiniScoreGauge relies on that for the text it prints
// afterwards.
void miniScale(Canvas& c) {
    c.setFontName(QStringLiteral("Arial"));
    c.setFontSize(7);
    c.setFontBold(false);
    c.setForeColor(Qt::black);
    c.print(1950, -30, QStringLiteral("10"));
    c.print(1950, 780, QStringLiteral("0"));
}

}  // namespace

void DrawEmptyMiniSignal(Canvas& c) {
    c.clear(Qt::white);
    charting::DrawGraphAxes(c, miniFrame(c), charting::PlainSignalAxes());
}

void DrawMiniSignal(Canvas& c, QByteArrayView applanation, const GraphPreferences& prefs) {
    // The axes are redrawn first, so the previous measure's curve is gone even when the new text
    // cannot be read.
    DrawEmptyMiniSignal(c);
    analysis::Curve curve{};
    if (SignalCurve(applanation, curve)) plotCurve(c, miniFrame(c), curve, prefs.waveform.curves[1].colour);
}

void DrawEmptyMiniScoreGauge(Canvas& c) {
    c.setDrawWidth(1);
    c.setFillStyle(charting::FillStyle::Solid);
    c.setFillColor(Qt::white);
    c.box({1725, 15}, {1875, 900}, Grey);
    miniScale(c);
}

QPointF DrawMiniScoreGauge(Canvas& c, float ws) {
    c.setDrawWidth(1);
    c.setFillStyle(charting::FillStyle::Transparent);
    c.box({1725, 15}, {1875, 900}, Grey);
    // The bar grows upwards from 900 by 90 units per point: a value of 7.5 gives 900 - 675 = 225,
    // and 0 gives an empty bar at 900.
    const double top = 900 - ws * 90.0;
    c.filledBox({1725, top}, {1875, 900}, Grey);
    // Has to precede the measuring below, since it sets the font in which the value's width and
    // height are taken.
    miniScale(c);
    const QString text = charting::FormatFixed(ws, 1);
    const double h = c.textHeight(text);
    double y = top - h / 2;
    // The text is centred on the top of the bar but held between 0 and 780. With a text height of
    // 150, a value of 7.5 gives y = 225 - 75 = 150, 9.5 has its top at 45 and gives 0, and 0.2 has
    // its top at 882 and is pulled up from 807 to 780.
    if (top < h) y = 0;
    else if (y > 780) y = 780;
    // Right-aligned: the text ends at 1650 whatever its width, 75 units short of the bar.
    const QPointF at(1650 - c.textWidth(text), y);
    c.print(at.x(), at.y(), text);
    return at;
}

// Builds a new formatter on each call, so a loop over many measures is cheaper with one
// MeasureDateFormat held outside it.
QString MeasureDateText(const QDateTime& when) { return MeasureDateFormat()(when); }

MeasureDateFormat::MeasureDateFormat()
    : date_(app::GetShortDatePatternYY(), app::currentLocaleSettings()),
      time_(app::GetShortTimePattern(), app::currentLocaleSettings()) {}

QString MeasureDateFormat::operator()(const app::LocalDateTime& when) const {
    return date_(when.date(), when.time()) + QLatin1Char(' ') + time_(when.date(), when.time());
}

std::vector<OverlayEntry> DrawOverlayGraph(Canvas& c, const std::vector<analysis::MeasureSummary>& cache,
                                           const std::vector<std::int32_t>& overlayOrder,
                                           const std::array<std::int32_t, 4>& colours, const GraphPreferences& prefs) {
    DrawEmptySignalGraph(c, prefs, QStringLiteral("Waveform Overlay"));
    std::vector<OverlayEntry> legend;
    // The check comes after the axes are drawn, so too many measures give an empty graph and an
    // empty legend.
    if (cache.size() > 4) return legend;
    const charting::ChartFrame f = SignalFrame(c.scaleWidth(), c.scaleHeight());
    for (const auto& m : cache) {
        const auto at = std::find(overlayOrder.begin(), overlayOrder.end(), m.MeasureID);
        // A measure that has no place in the overlay order is passed over, and so is one placed
        // beyond the fourth, since there are only four colours to index.
        if (at == overlayOrder.end()) continue;
        const int slot = static_cast<int>(at - overlayOrder.begin());
        if (slot > 3) continue;
        OverlayEntry e;
        // Entries are returned in cache order, not overlay order, so a caller has to place each
        // one by its slot, which also picks the curve's colour.
        e.slot = slot;
        e.ref = MeasureDateText(m.MeasureDate) + QLatin1Char(' ') + m.Eye;
        e.values = {charting::FormatFixed(m.IOPcc, 1), charting::FormatFixed(m.IOPg, 1), charting::FormatFixed(m.CH, 1),
                    charting::FormatFixed(m.CRF, 1),   charting::FormatFixed(m.CCTAvg, 0),
                    charting::FormatFixed(m.QualityIndex, 1)};
        legend.push_back(e);
        analysis::Curve curve{};
        if (SignalCurve(m.Applanation, curve, true))
            plotCurve(c, f, curve, ColourFromValue(colours[static_cast<std::size_t>(slot)]));
    }
    return legend;
}

SequentialGrid SequentialGridOf(double W, double H) {
    SequentialGrid g;
    g.cw = static_cast<int>(RoundHalfEven(W / 6));
    // The height keeps the proportions of the whole canvas, and the gaps share out what the charts
    // leave over. For 1200 x 800: cw = 200, ch = 200 / 1.5 = 133, gx = 200 / 6 = 33 and gy = (800
    // - 532) / 5 = 54. A canvas without height gets ch = 0, which DrawSequentialGraph takes as
    // nothing to draw.
    g.ch = H > 0 ? static_cast<int>(RoundHalfEven(g.cw / (W / H))) : 0;
    g.gx = static_cast<int>(RoundHalfEven((W - 5.0 * g.cw) / 6));
    g.gy = static_cast<int>(RoundHalfEven((H - 4.0 * g.ch) / 5));
    return g;
}

QPoint SequentialCell(const SequentialGrid& g, bool leftEye, int n) {
    // Expects n from 1 to 10: 1 to 5 fill an eye's first row and 6 to 10 its second, so n = 6 is
    // back in column 0.
    const int column = n <= 5 ? n - 1 : n - 6;
    const int x = g.gx + column * (g.gx + g.cw);
    int y = 0;
    // With the 1200 x 800 grid (gy = 54, ch = 133) the left eye's rows start at 54 + 33 = 87 and
    // 108 + 133 = 241, the right eye's at 2 x 241 = 482 and 108 + 532 = 640. The left rows thus
    // end at 374, above the middle line at 400.
    if (leftEye) y = n <= 5 ? g.gy + g.ch / 4 : 2 * g.gy + g.ch;
    else y = n <= 5 ? 2 * (2 * g.gy + g.ch) : 2 * g.gy + 4 * g.ch;
    return {x, y};
}

namespace {

QImage sequentialCell(const analysis::MeasureSummary& m, const SequentialGrid& g, const QColor& colour, bool bold) {
    // At least one pixel each way, because a QImage of zero size is null and cannot be painted on.
    QImage buffer(std::max(1, g.cw), std::max(1, g.ch), QImage::Format_RGB32);
    buffer.fill(Qt::white);
    Canvas b(&buffer);
    charting::ChartFrame f = signalFrameWith(g.cw, g.ch, 0, 0, 1, 1);
    charting::DrawGraphAxes(b, f, charting::PlainSignalAxes());
    analysis::Curve curve{};
    if (SignalCurve(m.Applanation, curve, true)) plotCurve(b, f, curve, colour);
    const QString date = MeasureDateText(m.MeasureDate);
    b.setFontName(QStringLiteral("Arial"));
    // Set before the size is chosen, since bold text is wider and the fit below has to allow for
    // it.
    b.setFontBold(bold);
    b.setForeColor(Qt::black);
    double size = 10;
    b.setFontSize(size);
    while (size > 4 && b.textWidth(QStringLiteral("M")) + b.textWidth(date) > b.scaleWidth()) b.setFontSize(--size);
    // Measured again after the loop, because the margin depends on the font size finally chosen.
    const double x = b.textWidth(QStringLiteral("M"));
    const QString number = QStringLiteral("#%1").arg(m.MeasureNumber);
    b.print(x, 0, number);
    b.print(x, b.textHeight(number), date);
    return buffer;
}

}  // namespace

void DrawSequentialGraph(Canvas& c, const std::vector<analysis::MeasureSummary>& cache, std::int32_t selectedMeasureId,
                         const GraphPreferences& prefs) {
    const double W = c.scaleWidth(), H = c.scaleHeight();
    c.clear(Qt::white);
    const double middle = static_cast<double>(RoundHalfEven(H) / 2);
    c.setDrawWidth(2);
    c.line({0, middle}, {W - 1, middle}, ButtonFace);
    c.setDrawWidth(1);
    // The canvas belongs to the caller, so its face, size and weight are remembered here and put
    // back after the last chart.
    const QString savedFace = c.fontName();
    const double savedSize = c.fontSize();
    const bool savedBold = c.fontBold();
    c.setFontName(QStringLiteral("Arial"));
    c.setFontSize(10);
    c.setFontBold(true);
    const double mx = c.textWidth(QStringLiteral("M")), hy = c.textHeight(QStringLiteral("H"));
    c.setForeColor(prefs.trend.leftEye.colour);
    c.print(mx, hy, QStringLiteral("LEFT EYE"));
    c.setForeColor(prefs.trend.rightEye.colour);
    c.print(mx, middle + hy, QStringLiteral("RIGHT EYE"));
    const SequentialGrid g = SequentialGridOf(W, H);
    int left = 0, right = 0;
    for (const auto& m : cache) {
        const bool leftEye = m.Eye == QLatin1String("L");
        // Counted before the skip below, each eye on its own, so a chart's cell depends only on
        // its place among that eye's measures. Whatever is not "L" counts as right.
        const int n = leftEye ? ++left : ++right;
        if (n > 10 || g.cw < 1 || g.ch < 1) continue;  // the check rules keep ten per eye
        const QColor colour = (leftEye ? prefs.trend.leftEye : prefs.trend.rightEye).colour;
        const QPoint at = SequentialCell(g, leftEye, n);
        c.paintPicture(sequentialCell(m, g, colour, m.MeasureID == selectedMeasureId), QRectF(at, QSizeF(g.cw, g.ch)),
                       false);
    }
    c.setFontName(savedFace);
    c.setFontSize(savedSize);
    c.setFontBold(savedBold);
}

charting::ChartFrame TrendFrame(const TrendSetup& s, double width, double height) {
    charting::ChartFrame f;
    f.top = 40;
    f.left = s.left;
    f.bottom = s.bottom;
    f.right = s.right;
    f.width = static_cast<int>(RoundHalfEven(width));
    f.height = static_cast<int>(RoundHalfEven(height));
    f.xMin = s.scales.XMin;
    f.xMax = s.scales.XMax;
    f.yMin = s.scales.YMin;
    f.yMax = s.scales.YMax;
    // Keeps the span positive when the limits coincide: 15 to 15 becomes 15 to 16.
    if (f.xMax <= f.xMin) f.xMax = f.xMin + 1;
    if (f.yMax <= f.yMin) f.yMax = f.yMin + 1;
    return f;
}

CurvePoint TrendPoint(const analysis::MeasureSummary& m, const TrendSetup& s) {
    const QuantityValues v{m.IOPg, m.IOPcc, m.CH, m.CRF, m.CCTAvg};
    // Only the x axis can be time; y is always one of the measured quantities.
    const float x = s.axes.xIsTime() ? TimeAxisValue(m.MeasureDate, s.firstDate, s.diurnal) : QuantityValue(v, s.axes.x);
    return {x, QuantityValue(v, s.axes.y)};
}

void DrawTrendGraph(Canvas& c, const TrendSetup& s, const std::vector<analysis::MeasureSummary>& cache,
                    const GraphPreferences& prefs, std::vector<CurvePoint>& points, std::vector<CurvePoint>& markers) {
    points.clear();
    markers.clear();
    const charting::ChartFrame f = TrendFrame(s, c.scaleWidth(), c.scaleHeight());
    c.clear(prefs.trend.frame.chartColour);
    charting::AxesStyle style = charting::LabelledAxes(prefs.trend.frame, s.scales.XStep, s.scales.YStep,
                                                       s.scales.XTitle, s.scales.YTitle);
    style.chartTitle = s.axes.xIsTime() ? QString() : QStringLiteral("VELTRANO");
    // Shading depends on the orientation too: the same two quantities with the axes swapped are
    // not shaded.
    style.shade = s.axes.x == QLatin1String("IOPCC") && s.axes.y == QLatin1String("IOPG");
    charting::DrawGraphAxes(c, f, style);
    charting::MarkerSeries series(c, f);
    points.reserve(cache.size());
    markers.reserve(cache.size());
    for (const auto& m : cache) {
        const CurvePoint p = TrendPoint(m, s);
        // Both lists get one entry per measure in cache order, so an index into either is also an
        // index into the cache. Skipping a measure in this loop would break that match.
        points.push_back(p);
        markers.push_back(charting::MapPointToPixel(f, p));
        const bool right = m.Eye == QLatin1String("R");
        // Anything other than "R" takes the left eye's look.
        const charting::MarkerLook& eye = right ? prefs.trend.rightEye : prefs.trend.leftEye;
        series.draw(p, eye.colour, eye.shape, m.Highlighted, prefs.trend.markerWidth);
    }
}

}  // namespace review
