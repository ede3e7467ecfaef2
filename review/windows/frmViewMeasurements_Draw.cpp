#include "review/windows/frmViewMeasurements.h"

#include "charting/Canvas.h"
#include "charting/ChartText.h"
#include "charting/windows/frmDrawProp.h"
#include "core/AppContext.h"
#include "core/Numbers.h"
#include "core/Paths.h"
#include "core/Twips.h"
#include "widgets/StatusDisplay.h"
#include "review/ReviewCharts.h"
#include "review/windows/AnalysisPage.h"
#include "review/windows/MeasureList.h"
#include "review/windows/PictureBox.h"
#include "review/windows/ResultsPage.h"
#include "review/windows/Shape.h"
#include "review/windows/TabStrip.h"
#include "review/windows/TitleBar.h"
#include "widgets/Navigator.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <cmath>

using app::PixelsToTwips;
using app::TwipsToPixels;

namespace {

int twipsHeight(const QWidget* w) { return PixelsToTwips(w->height()); }

}  // namespace

// Lays the shown tab's page out, checks its rows by the page's rules and redraws.
void frmViewMeasurements::tbsGraph_Click() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The page takes the strip's client area first: before the window shows,
    // the strip has not sized its pages yet.
    (currentPage() == review::Page::Results ? static_cast<QWidget*>(results_) : picGraph[1])
        ->resize(tbsGraph->clientArea().size());
    if (currentPage() == review::Page::Results) layoutResultsPage();
    else layoutHistoryPage();
    QApplication::restoreOverrideCursor();
}

void frmViewMeasurements::layoutResultsPage() {
    results_->layoutPanels();
    const review::ResultsView view = currentView();
    for (QRadioButton* option : opEye) option->setEnabled(view == review::ResultsView::Sequential);
    if (view == review::ResultsView::Sequential) {
        review::CheckNewestTenPerEye(model_.rows);
        syncChecks();
        ClearSessionAverages();
        ClearSessionColouring();
    } else {
        const int waveform = waveformMeasureId_;
        review::UncheckAllMeasures(model_.rows);
        syncChecks();
        if (waveform != -1) CheckMeasureByID(waveform);
        else CheckLastMeasure();
    }
    QApplication::processEvents();
    RedrawReview();
}

void frmViewMeasurements::layoutHistoryPage() {
    QWidget* page = picGraph[1];
    const int h = PixelsToTwips(page->height());
    const int historyH = h - tbPlot->CurrentHeight() - twipsHeight(picHistoryData) - 120;
    if (historyH > 0) picHistory->setGeometry(0, 0, page->width(), TwipsToPixels(historyH));
    picHistoryData->setGeometry(0, picHistory->height() + TwipsToPixels(60), page->width(), picHistoryData->height());
    tbPlot->setGeometry(0, TwipsToPixels(h - tbPlot->CurrentHeight()), page->width(), TwipsToPixels(tbPlot->CurrentHeight()));
    cmdDrawProperties->move(0, picHistory->height() - cmdDrawProperties->height());
    lblPatientData->move(cmdDrawProperties->width() + 4,
                         cmdDrawProperties->y() + (cmdDrawProperties->height() - lblPatientData->height()) / 2);
    cmdSizeScale->move(picHistory->width() - cmdSizeScale->width() - 1, picHistory->height() - cmdSizeScale->height() - 1);
    lblOutScale->move(cmdSizeScale->x() - lblOutScale->width(), cmdSizeScale->y() - lblOutScale->height());
    if (context_.bNoPachymeter) {
        picHistorySignal->move(240, picHistorySignal->y());
        lblHistorySignal->move(240, lblHistorySignal->y());
        lblHistorySignalWS->move(351, lblHistorySignalWS->y());
    }
    for (QRadioButton* option : opEye) option->setEnabled(true);
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const review::EyeChoice eye = eyeChoice();
        if (eye == review::EyeChoice::Both) review::CheckAllMeasures(model_.rows);
        else review::CheckMeasuresOfEye(model_.rows, eye == review::EyeChoice::Left);
        syncChecks();
        QApplication::processEvents();
        RedrawReview();
        if (currentRow() >= 0) ShowMeasureDetails(currentRow());
        ClearSessionColouring();
        ClearSessionAverages();
        QApplication::restoreOverrideCursor();
    }
}

void frmViewMeasurements::opSignalAnalysis_Click() {
    model_.OverlayList.Clear();
    layoutResultsPage();
    if (currentView() != review::ResultsView::Sequential && waveformMeasureId_ != -1) {
        ShowSessionAverages(waveformMeasureId_, optIntelligent->isChecked(), {});
        ColourSessionRows(waveformMeasureId_);
    }
}

review::PlotAxes frmViewMeasurements::plotAxes() const {
    if (cboPlot->currentIndex() < 0) return {};
    return review::ReadPlotAxes(app::JoinPath(context_.SharedDataFolder, QStringLiteral("Settings.ini")),
                                cboPlot->currentText());
}

bool frmViewMeasurements::diurnal() const { return cboTime->currentIndex() == 1; }

void frmViewMeasurements::cboPlot_Click() {
    const bool time = plotAxes().xIsTime();
    cboTime->setEnabled(time);
    lblTime->setEnabled(time);
    const bool dates = time && diurnal();
    lstDates->setEnabled(dates);
    chkSelectAllDates->setEnabled(dates);
    lblDays->setEnabled(dates);
    model_.AutoScale = false;
    if (time) cboTime_Click();
    DrawTrendGraph(true);
}

void frmViewMeasurements::cboTime_Click() {
    if (diurnal()) {
        if (lstDates->count() == 0) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            LoadSessionDates();
            QApplication::restoreOverrideCursor();
        }
        if (lstDates->count() > 0 && !lstDates->item(0)->isSelected()) {
            {
                const QSignalBlocker block(lstDates);
                lstDates->item(0)->setSelected(true);
            }
            lstDates_Click();
        }
        setSelectAllDates(1);
    }
    DrawTrendGraph(true);
    const bool dates = cboTime->isEnabled() && diurnal();
    lstDates->setEnabled(dates);
    chkSelectAllDates->setEnabled(dates);
    lblDays->setEnabled(dates);
}

void frmViewMeasurements::SetPlotScales(bool reset) {
    review::SetPlotScales(scales_, plotAxes(), diurnal(), model_.FirstDate, model_.LastDate, reset);
}

// Every change of what is shown ends here: the Print command, the first and
// last checked dates, the checked-measures cache and the page in force.
void frmViewMeasurements::RedrawReview() {
    if (!redrawEnabled_) return;
    model_.CheckedMeasures.clear();
    markerPositions_.clear();
    model_.RenewDates();
    navigator_.enablePrint(model_.anyChecked());
    const int id = currentMeasureID();
    std::vector<analysis::CurvePoint> points;
    const review::Page page = currentPage();
    if (id >= 0) {
        if (page == review::Page::Results) {
            if (currentView() == review::ResultsView::Waveform) {
                results_->DrawEmptySignalGraph();
                results_->DrawMeasureWaveform(id);
            } else {
                model_.RebuildCheckedMeasures(false);
                if (currentView() == review::ResultsView::Overlay) results_->DrawOverlayGraph();
                else results_->DrawSequentialGraph(id);
            }
        } else {
            model_.RebuildCheckedMeasures(true);
            drawTrendFrameAndPoints(points);
        }
    }
    SetPlotScales(false);
    if (page == review::Page::History && !model_.AutoScale) CheckOutOfScale(points);
    if (page == review::Page::Results && currentView() == review::ResultsView::Overlay && id >= 0) {
        analysis_->DrawAnalysisPage(id);
        results_->DrawOverlayGraph();
    }
}

void frmViewMeasurements::drawTrendFrameAndPoints(std::vector<analysis::CurvePoint>& points) {
    hoverShown_ = false;
    const review::TrendSetup setup{plotAxes(), diurnal(), model_.FirstDate, scales_,
                                   HistoryMargins[0], HistoryMargins[1], HistoryMargins[2]};
    picHistory->draw([&](charting::Canvas& c) {
        review::DrawTrendGraph(c, setup, model_.CheckedMeasures, prefs_, points, markerPositions_);
    });
}

void frmViewMeasurements::DrawTrendGraph(bool resetScale) {
    if (!redrawEnabled_) return;
    if (currentView() == review::ResultsView::Overlay) results_->DrawOverlayGraph();
    else if (currentView() == review::ResultsView::Sequential && currentRow() >= 0)
        results_->DrawSequentialGraph(currentMeasureID());
    if (currentPage() != review::Page::History) return;
    hoverShown_ = false;
    SetPlotScales(resetScale);
    std::vector<analysis::CurvePoint> points;
    drawTrendFrameAndPoints(points);
    if (!model_.AutoScale) CheckOutOfScale(points);
}

void frmViewMeasurements::CheckOutOfScale(const std::vector<analysis::CurvePoint>& points) {
    const auto fitted = review::CheckOutOfScale(points, scales_, plotAxes().xIsTime());
    cmdSizeScale->setEnabled(fitted.has_value());
    lblOutScale->setVisible(fitted.has_value());
    if (fitted) fitted_ = *fitted;
}

void frmViewMeasurements::cmdSizeScale_Click() {
    SetPlotScales(true);
    model_.AutoScale = !model_.AutoScale;
    if (model_.AutoScale) {
        scales_.XMax = fitted_.XMax;
        scales_.XStep = fitted_.XStep;
        scales_.YMax = fitted_.YMax;
        scales_.YStep = fitted_.YStep;
    }
    DrawTrendGraph(false);
    cmdSizeScale->setEnabled(false);
    lblOutScale->hide();
}

void frmViewMeasurements::cmdDrawProperties_Click() {
    charting::frmDrawProp dialog(context_, prompts_, forms_, this);
    dialog.LoadValues();
    dialog.setScale({double(scales_.XMin), double(scales_.XMax), double(scales_.XStep), double(scales_.YMin),
                     double(scales_.YMax), double(scales_.YStep)});
    dialog.exec();
    if (dialog.tag().isEmpty()) {
        prefs_ = review::LoadGraphPreferences(context_);
        const charting::UserScale s = dialog.scale();
        scales_.XMin = app::RoundHalfEvenToInt(s.minX);
        scales_.XMax = app::RoundHalfEvenToInt(s.maxX);
        scales_.XStep = app::RoundHalfEvenToInt(s.stepX);
        scales_.YMin = app::RoundHalfEvenToInt(s.minY);
        scales_.YMax = app::RoundHalfEvenToInt(s.maxY);
        scales_.YStep = app::RoundHalfEvenToInt(s.stepY);
        prefs_.trend.markerWidth = dialog.lineWidth();
        DrawTrendGraph(false);
        RedrawReview();
    }
}

void frmViewMeasurements::ShowSelectionMarker(double x, double y) {
    const double W = picHistory->width(), H = picHistory->height();
    const int left = HistoryMargins[0], right = HistoryMargins[1], bottom = HistoryMargins[2];
    if (scales_.XMax == scales_.XMin || scales_.YMax == scales_.YMin) return;
    const int sx = app::RoundHalfEvenToInt((x - scales_.XMin) * (W - (left + right)) / (scales_.XMax - scales_.XMin) + left);
    const int sy = app::RoundHalfEvenToInt(-(y - scales_.YMin) * (H - (bottom + 40)) / (scales_.YMax - scales_.YMin) +
                                           app::RoundHalfEven(H - bottom));
    if (sx > W - right || sy > H - bottom || sx < left || sy < 40) return;
    selectionX_ = sx;
    selectionY_ = sy;
    shpSelection->setGeometry(sx - 50, sy - 50, 100, 100);
    shpSelection->show();
    shpSelection->raise();
    tmrSelection->start();
}

void frmViewMeasurements::tmrSelection_Timer() {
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
void frmViewMeasurements::picHistory_MouseMove(int x, int y) {
    hoverShown_ = false;
    const auto& cache = model_.CheckedMeasures;
    std::vector<std::pair<int, std::int32_t>> hits;  // row, measure
    for (std::size_t i = 0; i < cache.size() && i < markerPositions_.size(); ++i) {
        if (std::hypot(markerPositions_[i].X - x, markerPositions_[i].Y - y) >= 4) continue;
        const int row = review::RowOfMeasure(model_.rows, cache[i].MeasureID);
        if (row >= 0) hits.emplace_back(row, cache[i].MeasureID);
    }
    if (!hits.empty()) {
        const int row = hits.back().first;
        lvwMeasurements->setCurrentRow(row, true);
        hoverShown_ = true;
        status_.SetStatusText(MeasureList::dateText(model_.rows[static_cast<std::size_t>(row)].MeasureDate), 3);
        status_.SetStatusText(model_.rows[static_cast<std::size_t>(row)].Eye, 4);
    }
    for (auto hit = hits.rbegin(); hit != hits.rend(); ++hit) {
        const auto m = model_.readouts.measure(hit->second);
        if (!m) continue;  // gone from the file: the hit before it shows
        showMeasureValues(*m);
        DrawMiniSignal(m->Applanation.value_or(QString()));
        drawMiniScore(static_cast<float>(m->QualityIndex.value_or(0)));
        showAverages(model_.readouts.sessionAverages(m->SessionDate, optIntelligent->isChecked()));
        colourSession(model_.readouts.sessionMeasures(m->SessionDate));
        break;
    }
    picHistory->setCursor(hoverShown_ ? Qt::PointingHandCursor : Qt::CrossCursor);
}

void frmViewMeasurements::DrawMiniSignal(const QString& applanation) {
    if (!redrawEnabled_) return;
    picHistorySignal->draw([&](charting::Canvas& c) { review::DrawMiniSignal(c, applanation, prefs_); });
}

void frmViewMeasurements::DrawMiniWaveformScore(int measureId) {
    if (!redrawEnabled_) return;
    const auto m = review::ReadMeasure(db_, measureId);
    drawMiniScore(m ? static_cast<float>(m->QualityIndex.value_or(0)) : 0.0f);
}

void frmViewMeasurements::drawMiniScore(float ws) {
    if (!redrawEnabled_) return;
    picHistorySignal->draw([&](charting::Canvas& c) { review::DrawMiniWaveformScore(c, ws); });
}

void frmViewMeasurements::ClearMeasureValues() {
    for (QLabel* value : historyValues) value->clear();
    results_->clearValues();
    ClearSessionAverages();
    for (QLineEdit* box : txtAppointments) {
        box->clear();
        box->setToolTip(QString());
    }
    picHistorySignal->draw([](charting::Canvas& c) {
        review::DrawEmptyMiniSignal(c);
        review::DrawEmptyMiniWaveformScore(c);
    });
    if (redrawEnabled_ && currentPage() == review::Page::Results) {
        switch (currentView()) {
        case review::ResultsView::Waveform: results_->DrawEmptySignalGraph(); break;
        case review::ResultsView::Overlay: results_->DrawOverlayGraph(); break;
        case review::ResultsView::Sequential: results_->DrawSequentialGraph(currentMeasureID()); break;
        }
    }
    ClearSessionColouring();
}
