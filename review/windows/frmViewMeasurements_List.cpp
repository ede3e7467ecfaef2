#include "review/windows/frmViewMeasurements.h"
#include "widgets/WaitCursor.h"

#include "core/AppContext.h"
#include "core/DateFormat.h"
#include "core/LocaleFormats.h"
#include "core/Paths.h"
#include "core/Prompts.h"
#include "charting/ChartText.h"
#include "review/windows/MeasureList.h"
#include "review/windows/PictureBox.h"
#include "review/windows/ResultsPage.h"
#include "review/windows/Shape.h"
#include "review/windows/TabStrip.h"
#include "review/windows/TitleBar.h"
#include "widgets/StatusDisplay.h"
#include "widgets/AppServices.h"
#include "widgets/Navigator.h"
#include "widgets/frmPopup.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <set>

namespace {

QString oneDecimal(const std::optional<double>& v) { return v ? charting::FormatFixed(*v, 1) : QString(); }
QString noDecimal(const std::optional<double>& v) { return v ? charting::FormatFixed(*v, 0) : QString(); }

}  // namespace

void frmViewMeasurements::connectControls() {
    connect(cmdClose, &QPushButton::clicked, this, [this] { app::UnloadOwnWindow(this); });
    connect(cmdNewMeasure, &QPushButton::clicked, this, &frmViewMeasurements::cmdNewMeasure_Click);
    for (int i = 0; i < 4; ++i)
        connect(cmdEditAppointments[static_cast<size_t>(i)], &QPushButton::clicked, this,
                [this, i] { cmdEditAppointments_Click(i); });
    connect(optIntelligent, &QRadioButton::clicked, this, [this] { optAverage_Click(true); });
    connect(optStraight, &QRadioButton::clicked, this, [this] { optAverage_Click(false); });
    connect(lvwMeasurements, &MeasureList::itemCheck, this, &frmViewMeasurements::lvwMeasurements_ItemCheck);
    connect(lvwMeasurements, &MeasureList::itemClick, this, &frmViewMeasurements::lvwMeasurements_ItemClick);
    connect(lvwMeasurements, &MeasureList::rightButtonDown, this, &frmViewMeasurements::lvwMeasurements_RightButton);
    connect(lvwMeasurements, &MeasureList::leftButtonDown, lvwMeasurements, &MeasureList::removeHighlight);
    connect(lvwMeasurements, &MeasureList::focusChanged, lvwMeasurements, &MeasureList::removeHighlight);
    connect(lvwMeasurements, &MeasureList::columnClick, this, &frmViewMeasurements::lvwMeasurements_ColumnClick);
    connect(lvwMeasurements, &MeasureList::deleteKey, this, &frmViewMeasurements::lvwMeasurements_DeleteKey);
    connect(m_frmPopup, &frmPopup::PopupMeasureDelete, this, &frmViewMeasurements::DeleteMeasure);
    connect(m_frmPopup, &frmPopup::PopupMeasureDeleteSess, this, &frmViewMeasurements::DeleteSession);
    connect(m_frmPopup, &frmPopup::PopupMeasureDeleteBSV, this, &frmViewMeasurements::DeleteBestSignalValue);
    connect(m_frmPopup, &frmPopup::PopupPlotSignal, this, [this] { OpenSignalWindow(0); });
    connect(m_frmPopup, &frmPopup::PopupPlotDM, this, [this] { OpenSignalWindow(1); });
    connect(m_frmPopup, &frmPopup::PopupPlotKCScore, this, [this] { OpenSignalWindow(2); });
    connect(tbsGraph, &QTabWidget::currentChanged, this, [this] { tbsGraph_Click(); });
    connect(tbNotes, &TitleBar::Expand, this, [this] {
        layoutLeftColumn();
        if (currentRow() >= 0) lvwMeasurements->scrollToRow(currentRow());
    });
    connect(results_, &ResultsPage::optionsFolded, this, [this] { tbsGraph_Click(); });
    connect(results_, &ResultsPage::viewChosen, this, &frmViewMeasurements::opSignalAnalysis_Click);
    connect(tbPlot, &TitleBar::Expand, this, [this] { tbsGraph_Click(); });
    for (int i = 0; i < 3; ++i) {
        connect(opEye[static_cast<size_t>(i)], &QRadioButton::toggled, this, [this](bool on) {
            if (on) opEye_Click();
        });
    }
    connect(cboPlot, &QComboBox::currentIndexChanged, this, [this] { cboPlot_Click(); });
    connect(cboTime, &QComboBox::currentIndexChanged, this, [this] { cboTime_Click(); });
    connect(lstDates, &QListWidget::itemClicked, this, [this] { lstDates_Click(); });
    connect(chkSelectAllDates, &QCheckBox::clicked, this, [this] {
        // A click never leaves the box greyed: from unchecked or greyed it selects every date.
        if (chkSelectAllDates->checkState() == Qt::PartiallyChecked) chkSelectAllDates->setCheckState(Qt::Checked);
        chkSelectAllDates_Click();
    });
    connect(tmrSelection, &QTimer::timeout, this, &frmViewMeasurements::tmrSelection_Timer);
    connect(cmdSizeScale, &QPushButton::clicked, this, &frmViewMeasurements::cmdSizeScale_Click);
    connect(cmdDrawProperties, &QPushButton::clicked, this, &frmViewMeasurements::cmdDrawProperties_Click);
    connect(picHistory, &PictureBox::mouseMoved, this, &frmViewMeasurements::picHistory_MouseMove);
    connect(picHistory, &PictureBox::mousePressed, this, [this] { hoverShown_ = false; });
}

bool frmViewMeasurements::LoadMeasurements(int patientId) {
    app::WaitCursor busy;
    if (prefs_.GraphDefault >= 0 && prefs_.GraphDefault < cboPlot->count()) cboPlot->setCurrentIndex(prefs_.GraphDefault);
    results_->chooseWaveform();
    cboTime->setCurrentIndex(0);
    model_.FirstDate = model_.LastDate = QDate();
    SetPlotScales(true);
    const bool any = model_.LoadMeasurements(patientId);
    if (readFailed())
        prompts_.message(QStringLiteral("The measurements could not be read from the database (error %1).")
                             .arg(model_.readError),
                         app::MsgButtons::OK, app::MsgIcon::Critical);
    const QString patientText = model_.patient.PatientName + QStringLiteral(" (") + model_.patient.GroupName + ')';
    if (model_.patient.found) status_.SetStatusText(model_.patient.PatientName, 2);
    setWindowTitle(QStringLiteral("View measurement(s) from: ") + patientText);
    lblPatientData->setText(patientText);
    lblPatientData->adjustSize();
    lvwMeasurements->setRows(model_.rows);
    if (any) {
        const int newest = model_.rows.back().MeasureID;
        CheckMeasureByID(newest);
        waveformMeasureId_ = newest;
        if (currentRow() >= 0) {
            m_frmPopup->item(QStringLiteral("mnuMeasureDelete"))->setEnabled(!GroupReadOnly());
            setNoteButtons(!GroupReadOnly());
        }
    }
    RedrawReview();
    suppressEyeClick_ = true;
    if (model_.checkedCount() == static_cast<int>(model_.rows.size())) opEye[2]->setChecked(true);
    else
        for (QRadioButton* option : opEye) option->setEnabled(currentView() == review::ResultsView::Sequential);
    suppressEyeClick_ = false;
    for (int i = 0; i < static_cast<int>(model_.rows.size()); ++i)
        if (model_.rows[static_cast<size_t>(i)].Checked) {
            lvwMeasurements->scrollToRow(i);
            lvwMeasurements->removeHighlight();
            ApplyCheckRules(i);
            break;
        }
    cmdNewMeasure->setEnabled(!GroupReadOnly() && !navigator_.unitCodeError());
    return any;
}

review::Page frmViewMeasurements::currentPage() const {
    return tbsGraph->currentIndex() == 1 ? review::Page::History : review::Page::Results;
}

review::ResultsView frmViewMeasurements::currentView() const { return results_->currentView(); }

review::ViewState frmViewMeasurements::viewState() const { return {currentPage(), currentView()}; }

review::EyeChoice frmViewMeasurements::eyeChoice() const {
    if (opEye[0]->isChecked()) return review::EyeChoice::Right;
    if (opEye[1]->isChecked()) return review::EyeChoice::Left;
    return review::EyeChoice::Both;
}

int frmViewMeasurements::currentRow() const { return lvwMeasurements->currentRow(); }

int frmViewMeasurements::currentMeasureID() const {
    const int row = currentRow();
    return row >= 0 && row < static_cast<int>(model_.rows.size()) ? model_.rows[static_cast<size_t>(row)].MeasureID : -1;
}

void frmViewMeasurements::syncChecks() { lvwMeasurements->syncChecks(model_.rows); }

void frmViewMeasurements::ApplyCheckRules(int row) {
    const review::CheckOutcome outcome = review::ApplyCheckRules(model_.rows, row, viewState(), model_.OverlayList);
    syncChecks();
    if (outcome.refused) {
        prompts_.message(outcome.warning, app::MsgButtons::OK, app::MsgIcon::Exclamation);
        return;
    }
    lvwMeasurements->setCurrentRow(row, false);
    ShowMeasureDetails(row);
    lvwMeasurements->removeHighlight();
    if (model_.AutoScale) cmdSizeScale_Click();
}

void frmViewMeasurements::ShowMeasureDetails(int row) {
    RedrawReview();
    if (row < 0 || row >= static_cast<int>(model_.rows.size())) return;
    const review::ListRow r = model_.rows[static_cast<size_t>(row)];
    if (!r.Checked) {
        ClearMeasureValues();
    } else if (const auto m = review::ReadMeasure(db_, r.MeasureID)) {
        showMeasureValues(*m);
        if (currentPage() == review::Page::History) {
            const review::PlotAxes axes = plotAxes();
            const review::QuantityValues values{static_cast<float>(m->IOPG.value_or(0)), static_cast<float>(m->IOPCC.value_or(0)),
                                                static_cast<float>(m->CH.value_or(0)), static_cast<float>(m->CRF.value_or(0)),
                                                static_cast<float>(m->CCTAvg.value_or(0))};
            const double x = axes.xIsTime() ? review::TimeAxisValue(m->MeasureDate, model_.FirstDate, diurnal())
                                            : review::QuantityValue(values, axes.x);
            ShowSelectionMarker(x, review::QuantityValue(values, axes.y));
            DrawMiniSignal(m->Applanation.value_or(QString()));
            DrawMiniWaveformScore(m->MeasureID);
        }
        ShowSessionAverages(r.MeasureID, optIntelligent->isChecked(), {});
        ColourSessionRows(r.MeasureID);
    }
    setNoteButtons(r.Checked && !GroupReadOnly());
    status_.SetStatusText(MeasureList::dateText(r.MeasureDate), 3);
    status_.SetStatusText(r.Eye, 4);
}

void frmViewMeasurements::showMeasureValues(const review::StoredMeasure& m) {
    historyValues[0]->setText(oneDecimal(m.IOPCC));
    historyValues[1]->setText(oneDecimal(m.IOPG));
    historyValues[2]->setText(oneDecimal(m.CH));
    historyValues[3]->setText(oneDecimal(m.CRF));
    historyValues[4]->setText(noDecimal(m.CCTAvg));
    setMarkerLook(m.Eye);
    const QString notes[4] = {m.Meds, m.Conditions, m.Notes1, m.Notes2};
    for (size_t i = 0; i < 4; ++i) {
        txtAppointments[i]->setText(notes[i]);
        txtAppointments[i]->setToolTip(notes[i]);
    }
}

void frmViewMeasurements::setMarkerLook(const QString& eye) {
    const bool right = eye == QLatin1String("R");
    const charting::MarkerLook& look = right ? prefs_.trend.rightEye : prefs_.trend.leftEye;
    shpSelection->setBorderColor(charting::ValueOfColour(look.colour));
    shpSelection->setShape(look.shape != charting::msTriangle ? Shape::Circle : Shape::Triangle);
}

void frmViewMeasurements::setNoteButtons(bool enabled) {
    for (QPushButton* b : cmdEditAppointments) b->setEnabled(enabled);
}

void frmViewMeasurements::CheckMeasureByID(int measureId) {
    const int row = review::RowOfMeasure(model_.rows, measureId);
    if (row < 0) return;
    model_.rows[static_cast<size_t>(row)].Checked = true;
    syncChecks();
    ApplyCheckRules(row);
    lvwMeasurements->removeHighlight();
}

void frmViewMeasurements::CheckLastMeasure() {
    if (model_.rows.empty()) return;
    const int last = static_cast<int>(model_.rows.size()) - 1;
    lvwMeasurements->setCurrentRow(last, false);
    model_.rows.back().Checked = true;
    syncChecks();
    ApplyCheckRules(last);
    lvwMeasurements->removeHighlight();
}

void frmViewMeasurements::ColourSessionRows(int measureId) {
    QDateTime session;
    if (!review::GetMeasureSessionDate(db_, measureId, session)) return;
    colourSession(review::SessionMeasureIDs(db_, model_.ViewPatientID, session));
}

void frmViewMeasurements::colourSession(const std::vector<std::int32_t>& ids) {
    const std::set<std::int32_t> inSession(ids.begin(), ids.end());
    for (int i = 0; i < static_cast<int>(model_.rows.size()); ++i)
        lvwMeasurements->setRowBlue(i, inSession.count(model_.rows[static_cast<size_t>(i)].MeasureID) > 0);
}

void frmViewMeasurements::ClearSessionColouring() {
    for (int i = 0; i < static_cast<int>(model_.rows.size()); ++i) lvwMeasurements->setRowBlue(i, false);
}

void frmViewMeasurements::lvwMeasurements_ItemCheck(int row) {
    if (row < 0 || row >= static_cast<int>(model_.rows.size())) return;
    const bool waveform = currentPage() == review::Page::Results && currentView() == review::ResultsView::Waveform;
    review::ListRow& r = model_.rows[static_cast<size_t>(row)];
    r.Checked = !r.Checked;
    if (waveform)
        for (int i = 0; i < static_cast<int>(model_.rows.size()); ++i)
            if (i != row) model_.rows[static_cast<size_t>(i)].Checked = false;
    syncChecks();
    lvwMeasurements->removeHighlight();
    const int id = r.MeasureID;
    ApplyCheckRules(row);
    if (waveform) waveformMeasureId_ = id;
}

void frmViewMeasurements::lvwMeasurements_ItemClick(int row) {
    if (row < 0 || row >= static_cast<int>(model_.rows.size())) return;
    const bool waveform = currentPage() == review::Page::Results && currentView() == review::ResultsView::Waveform;
    if (waveform) review::UncheckAllMeasures(model_.rows);
    review::ListRow& r = model_.rows[static_cast<size_t>(row)];
    r.Checked = !r.Checked;
    syncChecks();
    lvwMeasurements->removeHighlight();
    const int id = r.MeasureID;
    ApplyCheckRules(row);
    if (waveform) waveformMeasureId_ = id;
}

void frmViewMeasurements::lvwMeasurements_RightButton(int rowUnderPointer) {
    // A right click makes the row under the pointer the one the menu acts on.
    if (rowUnderPointer >= 0) lvwMeasurements->setCurrentRow(rowUnderPointer, false);
    const int row = currentRow();
    if (row < 0) return;
    const review::DeleteItems items = review::DeleteItemsFor(model_.rows[static_cast<size_t>(row)].Best, GroupReadOnly());
    m_frmPopup->item(QStringLiteral("mnuMeasureDelete"))->setEnabled(items.deleteMeasure);
    m_frmPopup->item(QStringLiteral("mnuMeasureDeleteSess"))->setEnabled(items.deleteSession);
    m_frmPopup->item(QStringLiteral("mnuMeasureDeleteBSV"))->setEnabled(items.deleteBest);
    m_frmPopup->ShowPopupMeasure();
}

void frmViewMeasurements::lvwMeasurements_ColumnClick(int column) {
    if (column != 1 && column != 2) return;
    sortDescending_ = !sortDescending_;
    const int current = currentMeasureID();
    std::set<std::int32_t> blue;
    for (int i = 0; i < static_cast<int>(model_.rows.size()); ++i)
        if (lvwMeasurements->rowBlue(i)) blue.insert(model_.rows[static_cast<size_t>(i)].MeasureID);
    model_.sortRows(column, sortDescending_);
    lvwMeasurements->setRows(model_.rows);
    for (int i = 0; i < static_cast<int>(model_.rows.size()); ++i)
        lvwMeasurements->setRowBlue(i, blue.count(model_.rows[static_cast<size_t>(i)].MeasureID) > 0);
    const int row = review::RowOfMeasure(model_.rows, current);
    if (row >= 0) lvwMeasurements->setCurrentRow(row, false);
}

void frmViewMeasurements::lvwMeasurements_DeleteKey() {
    const int row = currentRow();
    if (GroupReadOnly() || row < 0) return;
    if (model_.rows[static_cast<size_t>(row)].Best) DeleteBestSignalValue();
    else DeleteMeasure();
}

void frmViewMeasurements::opEye_Click() {
    app::WaitCursor busy;
    if (suppressEyeClick_) return;
    ClearMeasureValues();
    const review::EyeChoice eye = eyeChoice();
    if (currentPage() == review::Page::History) {
        review::CheckRowsOfEyeChoice(model_.rows, eye);
    } else if (!diurnal()) {
        review::CheckNewestTenOfEyeChoice(model_.rows, eye);
    } else if (cboTime->isEnabled()) {
        std::set<QDate> days;
        for (QListWidgetItem* item : lstDates->selectedItems()) days.insert(item->data(Qt::UserRole).toDate());
        review::CheckRowsOfDates(model_.rows, days, eye);
    } else {
        review::CheckRowsOfEyeChoice(model_.rows, eye);
    }
    syncChecks();
    RedrawReview();
}

void frmViewMeasurements::lstDates_Click() {
    app::WaitCursor busy;
    std::set<QDate> days;
    for (QListWidgetItem* item : lstDates->selectedItems()) days.insert(item->data(Qt::UserRole).toDate());
    review::CheckRowsOfDates(model_.rows, days, eyeChoice());
    syncChecks();
    for (int i = static_cast<int>(model_.rows.size()) - 1; i >= 0; --i)
        if (model_.rows[static_cast<size_t>(i)].Checked) {
            lvwMeasurements->scrollToRow(i);
            break;
        }
    RedrawReview();
    setSelectAllDates(review::SelectAllDatesState(static_cast<int>(lstDates->selectedItems().size()), lstDates->count()));
}

// Setting the box in code runs its handler when the state changes.
void frmViewMeasurements::setSelectAllDates(int state) {
    const Qt::CheckState want = state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
    if (chkSelectAllDates->checkState() == want) return;
    chkSelectAllDates->setCheckState(want);
    chkSelectAllDates_Click();
}

void frmViewMeasurements::chkSelectAllDates_Click() {
    app::WaitCursor busy;
    const Qt::CheckState state = chkSelectAllDates->checkState();
    if (state != Qt::PartiallyChecked) {
        {
            const QSignalBlocker block(lstDates);
            for (int i = 0; i < lstDates->count(); ++i) lstDates->item(i)->setSelected(state == Qt::Checked);
        }
        lstDates_Click();
    }
    ClearSessionColouring();
    ClearSessionAverages();
}

void frmViewMeasurements::LoadSessionDates() {
    lstDates->clear();
    for (const QDate& day : review::ReadSessionDates(db_, model_.ViewPatientID)) {
        auto* item = new QListWidgetItem(app::FormatDate(day.startOfDay(), app::GetShortDatePattern()), lstDates);
        item->setData(Qt::UserRole, day);
    }
}
