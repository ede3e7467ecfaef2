#pragma once

#include "analysis/CurvePoint.h"
#include "analysis/MeasureSummary.h"
#include "charting/ChartFrame.h"
#include "core/DateFormat.h"
#include "core/LocalDateTime.h"
#include "review/GraphPreferences.h"
#include "review/PlotScales.h"

#include <QByteArrayView>
#include <QPoint>
#include <QString>

#include <array>
#include <vector>

namespace charting { class Canvas; }

namespace review {

struct StoredMeasure;

// The drawings of the review window's pages, on any Canvas, so a test draws
// the same into an image. Sizes are the canvas's scale units (pixels on
// screen; twips for the small signal of the History panel).

// The 400 samples of a stored text (as the file holds it) as a curve 0.075 ms
// apart, each item read as db::SignalFieldValues reads it. False for a text
// that does not hold 400 items; items past the 400th are left out when
// allowExtra.
bool SignalCurve(QByteArrayView text, analysis::Curve& curve, bool allowExtra = false);

// The sample index of an applanation time: time x 400 / 30, halves to even;
// -1 outside the 400 samples.
int TimeMarkIndex(float timeMs);

// The Results page's frame (margins 40, 40, 40, 11; 0..30 ms, 0..1000).
charting::ChartFrame SignalFrame(double width, double height);
void DrawEmptySignalGraph(charting::Canvas& c, const GraphPreferences& prefs, const QString& chartTitle = {});

// One measure's curves over the frame already drawn: applanation, the WS
// gauge, the filtered curve when asked for, the pressure without its
// baseline and the two applanation-time marks. False when the measure has no
// usable samples (nothing is drawn).
bool DrawMeasureWaveform(charting::Canvas& c, const StoredMeasure& m, const GraphPreferences& prefs);

// The analysis page's waveform: the same curves with its own margins, single
// dots for the time marks and no gauge.
void DrawKCSignalAxes(charting::Canvas& c);
bool DrawKCSignal(charting::Canvas& c, const StoredMeasure& m, const GraphPreferences& prefs);

// The small signal and WS gauge of the History panel, in twips of a
// 2190 x 1095 picture. The gauge takes the WS value and gives where its
// text went.
void DrawMiniSignal(charting::Canvas& c, QByteArrayView applanation, const GraphPreferences& prefs);
void DrawEmptyMiniSignal(charting::Canvas& c);
QPointF DrawMiniScoreGauge(charting::Canvas& c, float ws);
void DrawEmptyMiniScoreGauge(charting::Canvas& c);

// The overlay: the applanation curves of up to four measures, each in the
// colour of its place in the overlay order. A legend entry per curve drawn;
// more than four measures draw none.
struct OverlayEntry {
    int slot = 0;
    QString ref;                     // date, time and eye
    std::array<QString, 6> values;   // IOPcc, IOPg, CH, CRF, CCT, WS
};
std::vector<OverlayEntry> DrawOverlayGraph(charting::Canvas& c, const std::vector<analysis::MeasureSummary>& cache,
                                           const std::vector<std::int32_t>& overlayOrder,
                                           const std::array<std::int32_t, 4>& colours, const GraphPreferences& prefs);

// The sequential view: a small chart per measure, the left eye's two rows of
// five in the top half, the right eye's in the bottom half.
struct SequentialGrid {
    int cw = 0, ch = 0, gx = 0, gy = 0;
};
SequentialGrid SequentialGridOf(double width, double height);
// The top-left corner of the n-th (from 1) chart of an eye.
QPoint SequentialCell(const SequentialGrid& g, bool leftEye, int n);
void DrawSequentialGraph(charting::Canvas& c, const std::vector<analysis::MeasureSummary>& cache,
                         std::int32_t selectedMeasureId, const GraphPreferences& prefs);

// The date and time of a measure as the list and the views write it.
QString MeasureDateText(const QDateTime& when);

// The same for many measures, the locale's settings and patterns read once.
class MeasureDateFormat {
public:
    MeasureDateFormat();
    QString operator()(const QDateTime& when) const { return (*this)(app::LocalDateTime(when)); }
    QString operator()(const app::LocalDateTime& when) const;

private:
    app::DateFormatter date_, time_;
};

// The trend graph of the checked measures: its frame, one marker per
// measure, and for each measure its data point and its unclamped pixel
// position (for the read-out under the pointer).
struct TrendSetup {
    PlotAxes axes;
    bool diurnal = false;
    QDate firstDate;
    PlotScales scales;
    int left = 40, right = 11, bottom = 65;
};
charting::ChartFrame TrendFrame(const TrendSetup& setup, double width, double height);
void DrawTrendGraph(charting::Canvas& c, const TrendSetup& setup, const std::vector<analysis::MeasureSummary>& cache,
                    const GraphPreferences& prefs, std::vector<analysis::CurvePoint>& points,
                    std::vector<analysis::CurvePoint>& markers);
// The data point of a measure on the trend graph.
analysis::CurvePoint TrendPoint(const analysis::MeasureSummary& m, const TrendSetup& setup);

}  // namespace review
