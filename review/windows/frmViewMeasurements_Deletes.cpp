#include "review/windows/frmViewMeasurements.h"

#include "analysis/KeratoconusScore.h"
#include "charting/Canvas.h"
#include "charting/ChartText.h"
#include "charting/DeviationChart.h"
#include "charting/KeratoconusCharts.h"
#include "core/Numbers.h"
#include "core/Prompts.h"
#include "review/KeratoconusRows.h"
#include "review/MeasureEdits.h"
#include "review/ReviewCharts.h"
#include "review/SignalStepping.h"
#include "review/windows/MeasureList.h"
#include "review/windows/PictureBox.h"
#include "widgets/AppServices.h"
#include "widgets/Navigator.h"

#include <QLabel>
#include <QRadioButton>

#include <cmath>

bool frmViewMeasurements::confirmDelete(const QString& question) {
    return prompts_.message(question, app::MsgButtons::YesNo, app::MsgIcon::Question, 2) == app::MsgResult::Yes;
}

void frmViewMeasurements::reportDeleteFailure(const review::DeleteOutcome& outcome) {
    prompts_.message(QStringLiteral("The measurements could not be deleted (error %1). Nothing was changed.\n%2")
                         .arg(outcome.error)
                         .arg(outcome.errorText),
                     app::MsgButtons::OK, app::MsgIcon::Critical);
}

void frmViewMeasurements::removeDeletedRows(const std::vector<std::int32_t>& ids) {
    for (std::int32_t id : ids) {
        model_.RemoveFromCheckedCaches(id);
        const int row = review::RowOfMeasure(model_.rows, id);
        if (row < 0) continue;
        model_.rows.erase(model_.rows.begin() + row);
        lvwMeasurements->removeRowAt(row);
    }
}

// The child window goes with the window: an empty frame must not stay behind.
void frmViewMeasurements::closeWhenEmpty() {
    if (model_.rows.empty()) app::UnloadOwnWindow(this);
}

void frmViewMeasurements::DeleteMeasure() {
    const int id = currentMeasureID();
    if (id < 0 || GroupReadOnly()) return;
    if (!confirmDelete(QStringLiteral("Are you sure you want to delete this measurement?"))) return;
    navigator_.closeSignalWindows(id);
    const review::DeleteOutcome outcome = review::DeleteMeasure(db_, model_.ViewPatientID, id);
    if (outcome.error != 0) return reportDeleteFailure(outcome);
    if (!outcome.found) return;
    removeDeletedRows(outcome.deleted);
    ShowSessionAverages(-1, optIntelligent->isChecked(), outcome.sessionDate);
    RedrawReview();
    ClearMeasureValues();
}

void frmViewMeasurements::DeleteSession() {
    const int id = currentMeasureID();
    if (id >= 0 && !GroupReadOnly() && confirmDelete(QStringLiteral("Are you sure you want to delete this session?"))) {
        navigator_.closeSignalWindows(id);
        const review::DeleteOutcome outcome = review::DeleteSession(db_, model_.ViewPatientID, id);
        if (outcome.error != 0) return reportDeleteFailure(outcome);
        if (!outcome.found) return;
        for (std::int32_t deleted : outcome.deleted) navigator_.closeSignalWindows(deleted);
        removeDeletedRows(outcome.deleted);
        RedrawReview();
        ClearMeasureValues();
    }
    closeWhenEmpty();
}

void frmViewMeasurements::DeleteBestSignalValue() {
    const int id = currentMeasureID();
    if (id >= 0 && !GroupReadOnly() &&
        confirmDelete(QStringLiteral(
            "Are you sure you want to delete the best signal value from this session and promote the next best?"))) {
        navigator_.closeSignalWindows(id);
        const review::DeleteOutcome outcome = review::DeleteBestSignalValue(db_, model_.ViewPatientID, id);
        if (outcome.error != 0) return reportDeleteFailure(outcome);
        if (!outcome.found) return;
        removeDeletedRows(outcome.deleted);
        if (outcome.promoted != 0) {
            const int row = review::RowOfMeasure(model_.rows, outcome.promoted);
            if (row >= 0) {
                model_.rows[static_cast<std::size_t>(row)].Best = true;
                lvwMeasurements->setRowBold(row, true);
            }
            ShowSessionAverages(outcome.promoted, optIntelligent->isChecked(), {});
        }
        RedrawReview();
        ClearMeasureValues();
    }
    closeWhenEmpty();
}

// The analysis page is never offered, but the overlay view draws it for the
// selected measure. A row it cannot read leaves the charts as frames.
void frmViewMeasurements::DrawAnalysisPage(int measureId) {
    const charting::FrameLook& look = prefs_.trend.frame;
    const QString scaleNames[4] = {review::MatchIndexClassNames[0], review::MatchIndexClassNames[1],
                                   review::MatchIndexClassNames[2], review::MatchIndexClassNames[3]};
    const QString classNames[5] = {review::ProbabilityClassNames[0], review::ProbabilityClassNames[1],
                                   review::ProbabilityClassNames[2], review::ProbabilityClassNames[3],
                                   review::ProbabilityClassNames[4]};
    int top = 0;
    picKMI->draw([&](charting::Canvas& c) {
        c.clear(look.chartColour);
        c.setFontName(QStringLiteral("Arial"));
        c.setFontSize(8);
        c.setFontBold(true);
        top = static_cast<int>(app::RoundHalfEven(2 * c.textHeight(QStringLiteral("H"))));
        c.setFontBold(false);
        charting::ChartFrame f{top, 10, 2, 10, static_cast<int>(c.scaleWidth()), static_cast<int>(c.scaleHeight())};
        charting::DrawMatchIndexScale(c, f, look.plotColour, look.lineColour, look.lineWidth, scaleNames, true);
    });
    charting::ChartFrame kmp{top, 50, 20, 50, picKMP->width(), picKMP->height()};
    picKMP->draw([&](charting::Canvas& c) {
        c.clear(look.chartColour);
        charting::ProbabilityChartStyle style{charting::DiagnosticLook(look)};
        style.caption = true;
        charting::DrawProbabilityChartFrame(c, kmp, style, classNames);
    });
    charting::ChartFrame dm{20, 40, 20, 10, picDM->width(), picDM->height()};
    picDM->draw([&](charting::Canvas& c) {
        c.clear(look.chartColour);
        charting::DeviationChartStyle style{charting::DiagnosticLook(look)};
        style.caption = true;
        style.legend = true;
        charting::DrawDeviationChartFrame(c, dm, style, parameterTable_);
    });
    const auto m = review::ReadMeasure(db_, measureId);
    if (!m) return;
    if (const auto features = review::KcInputsFromRow(*m)) {
        const analysis::KCScore score = analysis::CalculateKCScore(*features);
        QColor colours[5];
        for (int i = 0; i < 5; ++i) colours[i] = charting::ColourFromValue(review::ProbabilityBarColours[i]);
        picKMP->draw([&](charting::Canvas& c) { charting::DrawProbabilityBars(c, kmp, score.Probabilities, colours); });
        double kmi = score.MatchIndex;
        charting::ChartFrame f{top, 10, 2, 10, picKMI->width(), picKMI->height()};
        picKMI->draw([&](charting::Canvas& c) { charting::DrawMatchIndexPointer(c, f, look.lineColour, kmi); });
    }
    if (review::ParameterTableFromRow(*m, parameterTable_))
        picDM->draw([&](charting::Canvas& c) {
            charting::PlotParameterDeviations(c, dm, parameterTable_, parameterOrder_, parameterMarkers_);
        });
    picKCSignal->draw([&](charting::Canvas& c) {
        review::DrawKCSignalAxes(c);
        review::DrawKCSignal(c, *m, prefs_);
    });
}

void frmViewMeasurements::picDM_MouseMove(int x, int y) {
    lblPointRefLeft->hide();
    picDM->setCursor(Qt::CrossCursor);
    for (int i = 0; i < charting::kWaveformParameterCount; ++i) {
        const auto& marker = parameterMarkers_[static_cast<std::size_t>(i)];
        if (std::hypot(marker.X - x, marker.Y - y) >= 4) continue;
        picDM->setCursor(Qt::PointingHandCursor);
        const int p = parameterOrder_[static_cast<std::size_t>(i)];
        const charting::WaveformParameter& row = parameterTable_[static_cast<std::size_t>(p)];
        const float z = static_cast<float>((row.Value - row.Mean) / row.SD);
        const QString suffix = z >= 3.8f || z <= -3.8f ? QStringLiteral("(Out of range)") : QString();
        lblPointRefLeft->setText(QStringLiteral(" %1: %2 %3")
                                     .arg(row.Name, charting::FormatFixed(std::abs(row.Value), p == 27 ? 1 : 3), suffix));
        lblPointRefLeft->adjustSize();
        const int left = picDM->width() > lblPointRefLeft->width() + x + 16 ? x + 16 : x - lblPointRefLeft->width() - 16;
        lblPointRefLeft->move(left, y);
        lblPointRefLeft->show();
        return;
    }
}

void frmViewMeasurements::OpenSignalWindow(int graphMode) {
    const int row = currentRow();
    if (row < 0) return;
    model_.rows[static_cast<std::size_t>(row)].Checked = true;
    syncChecks();
    ApplyCheckRules(row);
    const review::SteppingButtons buttons = review::SteppingButtonsFor(model_.rows, row);
    widgets::StoredSignalRequest request;
    request.measureId = model_.rows[static_cast<std::size_t>(row)].MeasureID;
    request.graphMode = graphMode;
    request.readOnly = GroupReadOnly();
    request.prevEnabled = buttons.prevEnabled;
    request.nextEnabled = buttons.nextEnabled;
    request.showPrev = [this](int mode) { ShowPrevSignal(mode); };
    request.showNext = [this](int mode) { ShowNextSignal(mode); };
    navigator_.showStoredSignal(request);
}

void frmViewMeasurements::ShowNextSignal(int mode) {
    const int start = currentRow();
    if (start < 0) return;
    const int row = review::NextCheckedRow(model_.rows, start);
    lvwMeasurements->setCurrentRow(row, false);
    if (model_.rows[static_cast<std::size_t>(row)].Checked) OpenSignalWindow(mode);
}

void frmViewMeasurements::ShowPrevSignal(int mode) {
    const int start = currentRow();
    if (start < 0) return;
    const int row = review::PrevCheckedRow(model_.rows, start);
    lvwMeasurements->setCurrentRow(row, false);
    if (model_.rows[static_cast<std::size_t>(row)].Checked) OpenSignalWindow(mode);
}
