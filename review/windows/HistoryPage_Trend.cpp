/*
 * A redraw fills two lists at once: the points, which are checked against the scales, and the
 * marker positions, which the mouse handler later matches with the model's checked measures by
 * index. The scales in scales_ are shared by the drawing, the out-of-scale check and the selection
 * marker, so all three have to see the same ones. Pointing at a marker shows its measure from the
 * model's read-out cache, while markMeasure works on the measure it is given and reads only the WS
 * afresh.
 */
#include "review/windows/HistoryPage.h"

#include "charting/Canvas.h"
#include "charting/ChartText.h"
#include "charting/windows/frmDrawProp.h"
#include "core/Numbers.h"
#include "review/GraphPreferences.h"
#include "review/MeasureStore.h"
#include "review/ReviewCharts.h"
#include "review/ReviewModel.h"
#include "widgets/BoxAnswers.h"
#include "widgets/ReadFailure.h"
#include "review/windows/PictureBox.h"
#include "review/windows/PlotOptions.h"
#include "review/windows/Shape.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <cmath>

// The History page's trend graph: its scales, the marker of the measure
// shown, the read-out under the pointer and the small signal and WS gauge.

namespace {

// A missing value gives empty text, so its box stays blank and is not mistaken for a measured 0.
QString oneDecimal(const std::optional<double>& v) { return v ? charting::FormatFixed(*v, 1) : QString(); }
QString noDecimal(const std::optional<double>& v) { return v ? charting::FormatFixed(*v, 0) : QString(); }

}  // namespace

void HistoryPage::SetPlotScales(bool reset) {
    review::SetPlotScales(scales_, options_->plotAxes(), options_->diurnal(), model_.FirstDate, model_.LastDate, reset);
}

void HistoryPage::redrawTrend(bool shown) {
    // Cleared even when nothing is drawn: positions left from the former set of measures would be
    // matched with the new ones by index.
    markerPositions_.clear();
    std::vector<analysis::CurvePoint> points;
    if (shown) drawTrendFrameAndPoints(points);
    SetPlotScales(false);
    if (shown && !model_.AutoScale) CheckOutOfScale(points);
}

void HistoryPage::drawTrendFrameAndPoints(std::vector<analysis::CurvePoint>& points) {
    // The markers are about to move, so a hover found on the old ones no longer holds.
    hoverShown_ = false;
    const review::TrendSetup setup{options_->plotAxes(), options_->diurnal(), model_.FirstDate, scales_,
                                   HistoryMargins[0], HistoryMargins[1], HistoryMargins[2]};
    picHistory->draw([&](charting::Canvas& c) {
        review::DrawTrendGraph(c, setup, model_.CheckedMeasures, prefs_, points, markerPositions_);
    });
}

void HistoryPage::DrawTrendGraph(bool resetScale) {
    hoverShown_ = false;
    SetPlotScales(resetScale);
    std::vector<analysis::CurvePoint> points;
    drawTrendFrameAndPoints(points);
    // Fitted scales already take in every point, so only the set ones are checked.
    if (!model_.AutoScale) CheckOutOfScale(points);
}

void HistoryPage::CheckOutOfScale(const std::vector<analysis::CurvePoint>& points) {
    const auto fitted = review::CheckOutOfScale(points, scales_, options_->plotAxes().xIsTime());
    // The button and the note go together: both are offered only when a point lies outside and
    // there is a fitted scale to switch to. Otherwise fitted_ keeps its former values.
    cmdSizeScale->setEnabled(fitted.has_value());
    lblOutScale->setVisible(fitted.has_value());
    if (fitted) fitted_ = *fitted;
}

void HistoryPage::cmdSizeScale_Click() {
    // Puts the set scales back first, in both directions of the switch. Fitting then replaces only
    // the ends and the steps, so both axes still begin at the minimums set here.
    SetPlotScales(true);
    model_.AutoScale = !model_.AutoScale;
    if (model_.AutoScale) {
        scales_.XMax = fitted_.XMax;
        scales_.XStep = fitted_.XStep;
        scales_.YMax = fitted_.YMax;
        scales_.YStep = fitted_.YStep;
    }
    // False asks for a redraw that keeps the scales just chosen; true would bring back the
    // defaults.
    emit plotChanged(false);
    cmdSizeScale->setEnabled(false);
    lblOutScale->hide();
}

void HistoryPage::cmdDrawProperties_Click() {
    charting::frmDrawProp dialog(context_, prompts_, forms_, window());
    dialog.LoadValues();
    dialog.setScale({double(scales_.XMin), double(scales_.XMax), double(scales_.XStep), double(scales_.YMin),
                     double(scales_.YMax), double(scales_.YStep)});
    app::RunToAnswer(dialog);
    // A tag that is not empty ends the method before any scale is changed or the line width passed
    // on.
    if (!dialog.tag().isEmpty()) return;
    const charting::UserScale s = dialog.scale();
    // The dialog's scales are fractional while the graph's are whole numbers, so each is rounded.
    scales_.XMin = app::RoundHalfEvenToInt(s.minX);
    scales_.XMax = app::RoundHalfEvenToInt(s.maxX);
    scales_.XStep = app::RoundHalfEvenToInt(s.stepX);
    scales_.YMin = app::RoundHalfEvenToInt(s.minY);
    scales_.YMax = app::RoundHalfEvenToInt(s.maxY);
    scales_.YStep = app::RoundHalfEvenToInt(s.stepY);
    emit drawPropertiesChosen(dialog.lineWidth());
}

// Turns axis values into pixels of the graph, between the side margins across and between a top
// margin of 40 and the bottom one down. It must agree with the margins given to the trend drawing,
// or the marker would miss its point.
void HistoryPage::ShowSelectionMarker(double x, double y) {
    const double W = picHistory->width(), H = picHistory->height();
    const int left = HistoryMargins[0], right = HistoryMargins[1], bottom = HistoryMargins[2];
    // An axis without length would make the divisions below divide by zero.
    if (scales_.XMax == scales_.XMin || scales_.YMax == scales_.YMin) return;
    // With a width of 489, margins of 40 and 11 and an axis from 0 to 10, x = 5 gives 5 * 438 / 10
    // + 40 = 259.
    const int sx = app::RoundHalfEvenToInt((x - scales_.XMin) * (W - (left + right)) / (scales_.XMax - scales_.XMin) + left);
    // Pixels grow downwards, hence the minus. With a height of 305, a bottom margin of 65 and an
    // axis from 0 to 50, y = 15 gives -15 * 200 / 50 + 240 = 180.
    const int sy = app::RoundHalfEvenToInt(-(y - scales_.YMin) * (H - (bottom + 40)) / (scales_.YMax - scales_.YMin) +
                                           app::RoundHalfEven(H - bottom));
    // A point outside the plot area gets no marker.
    if (sx > W - right || sy > H - bottom || sx < left || sy < 40) return;
    selectionX_ = sx;
    selectionY_ = sy;
    shpSelection->setGeometry(sx - 50, sy - 50, 100, 100);
    shpSelection->show();
    shpSelection->raise();
    // Starting a timer that already runs begins its interval anew, so a new marker gets a full
    // first step.
    tmrSelection->start();
}

void HistoryPage::stopSelectionMarker() { tmrSelection->stop(); }

void HistoryPage::tmrSelection_Timer() {
    // Each tick takes 10 pixels off: the marker goes from 100 to 90 and on to 10, and the tenth
    // tick, finding 0, hides it. At 50 ms a tick that is about half a second.
    const int w = shpSelection->width() - 10;
    if (w <= 9) {
        shpSelection->hide();
        tmrSelection->stop();
        return;
    }
    const int h = shpSelection->height() - 10;
    shpSelection->setGeometry(selectionX_ - w / 2 + 1, selectionY_ - h / 2 + 1, w, h);
}

// Every marker under the pointer counts, in marker order, and the last one
// stays shown; only that one is shown, which leaves the window as showing
// each in turn would. What it shows comes from the read-out cache: a pointer
// sweeping over the graph reads the file only after a row of it changed.
void HistoryPage::picHistory_MouseMove(int x, int y) {
    hoverShown_ = false;
    const auto& cache = model_.CheckedMeasures;
    std::vector<std::pair<int, std::int32_t>> hits;  // row, measure
    // Marker i belongs to checked measure i. Both lengths are tested because the positions may
    // have been cleared while the measures remain.
    for (std::size_t i = 0; i < cache.size() && i < markerPositions_.size(); ++i) {
        if (std::hypot(markerPositions_[i].X - x, markerPositions_[i].Y - y) >= 4) continue;
        const int row = review::RowOfMeasure(model_.rows, cache[i].MeasureID);
        // A measure that no longer has a row in the list cannot be pointed at and is passed over.
        if (row >= 0) hits.emplace_back(row, cache[i].MeasureID);
    }
    if (!hits.empty()) {
        emit rowPointed(hits.back().first);
        // Set after the signal, so that a redraw done in answer to it, which clears the flag,
        // cannot undo the hover.
        hoverShown_ = true;
    } else {
        // Off every marker the told failure is forgotten, so coming back to the same measure tells
        // it again.
        readOutFailedFor_ = 0;
    }
    for (auto hit = hits.rbegin(); hit != hits.rend(); ++hit) {
        const auto read = model_.readouts.measure(hit->second);
        // The signal is asked for only when the measure was found; a measure that is gone gets an
        // empty result instead.
        const auto curve = read.value ? model_.readouts.applanation(hit->second) : db::ReadResult<QByteArray>{};
        if (!read.ok() || !curve.ok()) {
            readOutFailed(read.ok() ? curve.error : read.error, hit->second);
            break;
        }
        const auto& m = read.value;
        if (!m) continue;  // gone from the file: the hit before it shows
        showMeasureValues(*m);
        DrawMiniSignal(curve.value);
        // The WS comes from the cached measure in hand, which spares the read that
        // DrawMiniWaveformScore would make.
        drawMiniScoreOfValue(static_cast<float>(m->QualityIndex.value_or(0)));
        emit measureReadOut(*m);
        break;
    }
    picHistory->setCursor(hoverShown_ ? Qt::PointingHandCursor : Qt::CrossCursor);
}

void HistoryPage::showMeasureValues(const review::StoredMeasure& m) {
    historyValues[0]->setText(oneDecimal(m.IOPCC));
    historyValues[1]->setText(oneDecimal(m.IOPG));
    historyValues[2]->setText(oneDecimal(m.CH));
    historyValues[3]->setText(oneDecimal(m.CRF));
    historyValues[4]->setText(noDecimal(m.CCTAvg));
    setMarkerLook(m.Eye);
}

void HistoryPage::setMarkerLook(const QString& eye) {
    // Whatever is not "R" gets the left eye's look.
    const bool right = eye == QLatin1String("R");
    const charting::MarkerLook& look = right ? prefs_.trend.rightEye : prefs_.trend.leftEye;
    shpSelection->setBorderColor(charting::ValueOfColour(look.colour));
    shpSelection->setShape(look.shape != charting::msTriangle ? Shape::Circle : Shape::Triangle);
}

void HistoryPage::markMeasure(const review::StoredMeasure& m) {
    const review::PlotAxes axes = options_->plotAxes();
    // The order here is IOPG before IOPCC, the reverse of the value boxes. All five are floats, so
    // a swap would compile and only show as a wrong marker. A missing value counts as 0.
    const review::QuantityValues values{static_cast<float>(m.IOPG.value_or(0)), static_cast<float>(m.IOPCC.value_or(0)),
                                        static_cast<float>(m.CH.value_or(0)), static_cast<float>(m.CRF.value_or(0)),
                                        static_cast<float>(m.CCTAvg.value_or(0))};
    // On a time axis x is counted from the model's first date, the same origin the trend drawing
    // is given; otherwise it is the quantity chosen for that axis.
    const double x = axes.xIsTime() ? review::TimeAxisValue(m.MeasureDate, model_.FirstDate, options_->diurnal())
                                    : review::QuantityValue(values, axes.x);
    ShowSelectionMarker(x, review::QuantityValue(values, axes.y));
    DrawMiniSignal(m.Applanation.value_or(QByteArray()));
    DrawMiniWaveformScore(m.MeasureID);
}

void HistoryPage::clearMeasureValues() {
    for (QLabel* value : historyValues) value->clear();
    // Draws without waiting for enableRedraw, unlike the methods that draw a measure's signal and
    // WS.
    picHistorySignal->draw([](charting::Canvas& c) {
        review::DrawEmptyMiniSignal(c);
        review::DrawEmptyMiniScoreGauge(c);
    });
}

void HistoryPage::DrawMiniSignal(const QByteArray& applanation) {
    if (!redrawEnabled_) return;
    picHistorySignal->draw([&](charting::Canvas& c) { review::DrawMiniSignal(c, applanation, prefs_); });
}

// The WS of the measure as the file holds it; a measure not stored shows 0,
// one that could not be read the empty gauge.
void HistoryPage::DrawMiniWaveformScore(int measureId) {
    // Tested before the read, so that nothing is read or reported while the gauge cannot be drawn.
    if (!redrawEnabled_) return;
    const auto read = review::ReadMeasure(db_, measureId);
    if (!read.ok()) {
        picHistorySignal->draw([](charting::Canvas& c) { review::DrawEmptyMiniScoreGauge(c); });
        return app::TellMeasurementsReadFailure(prompts_, read.error);
    }
    const auto& m = read.value;
    drawMiniScoreOfValue(m ? static_cast<float>(m->QualityIndex.value_or(0)) : 0.0f);
}

void HistoryPage::readOutFailed(int error, std::int32_t measureId) {
    // The old values go on every failure, even one already told, so that they never stand for the
    // measure pointed at.
    clearMeasureValues();
    if (measureId == readOutFailedFor_) return;
    // Noted before the message is shown, because mouse moves handled while the box is open could
    // otherwise tell the same failure again. If measure 12 fails it is told once; moving on to a
    // failing 15 tells that one too.
    readOutFailedFor_ = measureId;
    app::TellMeasurementsReadFailure(prompts_, error);
}

void HistoryPage::drawMiniScoreOfValue(float ws) {
    if (!redrawEnabled_) return;
    picHistorySignal->draw([&](charting::Canvas& c) { review::DrawMiniScoreGauge(c, ws); });
}
