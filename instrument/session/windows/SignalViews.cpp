/*
 * Draws a reading on a canvas in three ways: as signal curves, as parameter deviations and as
 * keratoconus class probabilities. Each picture clears the canvas, builds a ChartFrame from the
 * margins and hands it to the charting functions. The last two need the numbers parsed from the
 * reading's Indexes text and return false, with the canvas untouched, when there are too few.
 * PointReadout words a single table row as text.
 */
#include "instrument/session/windows/SignalViews.h"

#include "analysis/KeratoconusScore.h"
#include "analysis/WaveformParameters.h"
#include "charting/Canvas.h"
#include "charting/ChartFrame.h"
#include "charting/ChartText.h"
#include "charting/KeratoconusCharts.h"
#include "charting/Series.h"
#include "charting/WaveformScoreBar.h"
#include "core/LocaleFormats.h"
#include "core/NumberText.h"
#include "core/Numbers.h"
#include "instrument/session/Reading.h"

#include <QStringList>
#include <cmath>
#include <optional>
#include <vector>

namespace signalviews {

// A time of 30 corresponds to 400 sample steps, so 7.5 falls on sample 100. A NaN or infinite time
// gives 0, and the clamp keeps the index inside the curve, so drawPeakMarker can index with it
// directly.
int PeakSampleIndex(float timeMs) {
    const double at = static_cast<double>(timeMs) * 400.0 / 30.0;
    if (!std::isfinite(at)) return 0;
    const std::int64_t index = app::RoundHalfEven(at);
    return static_cast<int>(std::clamp<std::int64_t>(index, 0, analysis::kSampleCount - 1));
}

namespace {

charting::ChartFrame frameOf(int width, int height, const Margins& m, const AxisSettings& a) {
    charting::ChartFrame f;
    f.top = m.top;
    f.left = m.left;
    f.bottom = m.bottom;
    f.right = m.right;
    f.width = width;
    f.height = height;
    f.xMin = a.MinX;
    f.xMax = a.MaxX;
    f.yMin = a.MinY;
    f.yMax = a.MaxY;
    return f;
}

void drawCurve(charting::Canvas& c, const charting::ChartFrame& f, const analysis::Curve& curve,
               const charting::CurveLook& look) {
    // DrawSeries gets a copy, so the reading's own curve stays as it is whatever happens to the
    // points there.
    analysis::Curve copy = curve;
    charting::DrawSeries(c, f, copy, look.colour, look.marker.shape, look.marker.filled, look.width);
}

void drawPeakMarker(charting::Canvas& c, const charting::ChartFrame& f, const session::Reading& r, float time,
                    const charting::SignalGraphLook& st) {
    // The marker keeps the exact time as its X but takes its height from a whole sample of the
    // corrected pressure curve.
    analysis::CurvePoint point{time, r.CorrectedPressureCurve[static_cast<size_t>(PeakSampleIndex(time))].Y};
    charting::DrawSeries(c, f, std::span<analysis::CurvePoint>(&point, 1), st.curves[2].colour, charting::msSquare,
                         true, st.curves[0].width);
}

// The stored waveform parameters, converted; empty when the text is empty.
std::vector<double> parameterValues(const QString& indexes) {
    std::vector<double> values;
    // Splitting an empty text would still yield one empty piece and so one value, while the
    // callers take an empty list to mean that there are no parameters.
    if (indexes.isEmpty()) return values;
    const QString separator = app::GetDecimalSeparator();
    for (const QString& piece : indexes.split(QLatin1Char(',')))
        values.push_back(app::ToDoubleWithSeparator(separator, piece.trimmed()));
    return values;
}

}  // namespace

void DrawSignalCurves(charting::Canvas& c, int width, int height, const session::Reading& r,
                      const charting::SignalGraphLook& st, const Margins& m, const AxisSettings& a) {
    c.clear(st.frame.chartColour);
    const charting::AxesStyle axesStyle =
        charting::LabelledAxes(st.frame, a.StepX, a.StepY, QStringLiteral("Time"), QStringLiteral("Signal"));
    // The bold time title sits two label lines under the axis: on a full-size
    // picture that is deeper than the usual margin, which then grows to hold it.
    Margins drawn = m;
    drawn.bottom = charting::BottomMarginForXTitle(c, axesStyle, m.bottom);
    // The frame uses the grown bottom margin, and the score bar below gets the same one, so both
    // share one layout.
    const charting::ChartFrame f = frameOf(width, height, drawn, a);
    charting::DrawGraphAxes(c, f, axesStyle);
    // Later drawing covers earlier: the pressure curve lies over the applanation curves, and the
    // two peak markers come last.
    drawCurve(c, f, r.ApplanationCurve, st.curves[1]);
    // The score bar takes whole-number axis limits: 2.5 becomes 2 for it, while the frame keeps
    // 2.5.
    charting::DrawWaveformScoreBar(c, r.WS, drawn.left, drawn.right, drawn.top, drawn.bottom,
                                   static_cast<int>(app::RoundHalfEven(a.MinX)),
                                   static_cast<int>(app::RoundHalfEven(a.MaxX)),
                                   static_cast<int>(app::RoundHalfEven(a.MinY)),
                                   static_cast<int>(app::RoundHalfEven(a.MaxY)), true);
    if (st.showFiltered) drawCurve(c, f, r.FilteredApplanationCurve, st.curves[2]);
    drawCurve(c, f, r.PressureCurve, st.curves[0]);
    drawPeakMarker(c, f, r, r.TimeIn, st);
    drawPeakMarker(c, f, r, r.TimeOut, st);
}

bool FillParameterTable(const session::Reading& r, charting::WaveformParameterTable& table) {
    // The norms must be set first, because the loop below copies each row's mean from them.
    charting::InitWaveformParameterNorms(table);
    const std::vector<double> values = parameterValues(r.Indexes);
    // A short list leaves its missing parameters on their mean: drawn, but not as a deviation.
    for (auto& row : table) row.Value = row.Mean;
    charting::SetWaveformParameterValues(table, r.IOPg, r.IOPCC, r.CRF, r.CH, r.WS, values);
    // The table is filled even when this is false; the reading's own results are in it, and only
    // the parameter list was missing.
    return !values.empty();
}

bool DrawDeviationView(charting::Canvas& c, int width, int height, const session::Reading& r,
                       const charting::SignalGraphLook& st, const Margins& m,
                       charting::WaveformParameterTable& table, charting::WaveformParameterOrder& order,
                       std::array<charting::MarkerPosition, charting::kWaveformParameterCount>& positions) {
    // Positions and order are reset before the early return, so a refused drawing leaves no marker
    // positions from an earlier reading.
    positions.fill({});
    charting::InitWaveformParameterOrder(order);
    if (!FillParameterTable(r, table)) return false;
    c.clear(st.frame.chartColour);
    const charting::ChartFrame f = frameOf(width, height, m, {});
    charting::DeviationChartStyle look{charting::DiagnosticLook(st.frame)};
    look.plotArea = true;
    look.names = true;
    look.caption = true;
    charting::DrawDeviationChartFrame(c, f, look, table);
    charting::PlotParameterDeviations(c, f, table, order, positions);
    return true;
}

bool DrawKCView(charting::Canvas& c, int width, int height, const session::Reading& r,
                const charting::SignalGraphLook& st, const Margins& m) {
    // Colours and names are matched only by index, so both arrays must keep the same class order.
    static const std::array<QColor, analysis::kKCClassCount> colours = {
        QColor(0, 255, 0), QColor(255, 255, 0), QColor(255, 228, 230), QColor(255, 152, 152), QColor(255, 0, 0)};
    static const std::array<QString, analysis::kKCClassCount> names = {
        QStringLiteral("Normal"), QStringLiteral("Suspect"), QStringLiteral("Mild"), QStringLiteral("Moderate"),
        QStringLiteral("Severe")};
    const std::vector<double> v = parameterValues(r.Indexes);
    // Checked before the indexing below, which reaches v[24]; the required count has to stay above
    // that position.
    if (v.size() < static_cast<size_t>(analysis::kWaveformIndexCount)) return false;
    // The features are told apart by position alone, so their order matters. Positions in v count
    // from 0: v[3] is the fourth number in Indexes.
    const analysis::KCFeatures features = {r.CRF, v[3], v[8], v[13], r.WS, v[24], v[2]};
    const analysis::KCScore score = analysis::CalculateKCScore(features);
    c.clear(st.frame.chartColour);
    const charting::ChartFrame f = frameOf(width, height, m, {});
    charting::ProbabilityChartStyle look{charting::DiagnosticLook(st.frame)};
    look.axisTitles = true;
    charting::DrawProbabilityChartFrame(c, f, look, names);
    charting::DrawProbabilityBars(c, f, score.Probabilities, colours);
    return true;
}

QString PointReadout(const charting::WaveformParameter& row, int tableIndex) {
    // An SD of 0 gives a z of 0 instead of a division by zero, so such a row is not marked out of
    // range. With a mean of 8 and an SD of 1.5, a value of 14 gives 4 and is marked; 12 gives
    // about 2.67 and is not.
    const double z = row.SD != 0 ? (row.Value - row.Mean) / row.SD : 0;
    // The shown value loses its sign, though z was computed with it. Table row 27 gets one
    // decimal, the others three.
    QString text = QStringLiteral(" ") + row.Name + QStringLiteral(": ") +
                   charting::FormatFixed(std::fabs(row.Value), tableIndex == 27 ? 1 : 3) + QStringLiteral(" ");
    if (z >= 3.8 || z <= -3.8) text += QStringLiteral("(Out of range)");
    return text;
}

}  // namespace signalviews
