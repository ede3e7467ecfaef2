#include "review/windows/frmViewMeasurements.h"

#include "charting/ChartText.h"
#include "core/AppContext.h"
#include "core/Paths.h"
#include "core/Prompts.h"
#include "review/MeasureEdits.h"
#include "review/SessionAveragesView.h"
#include "review/windows/AnalysisPage.h"
#include "review/windows/MeasureList.h"
#include "review/windows/PanelControls.h"
#include "review/windows/PictureBox.h"
#include "review/windows/ResultsPage.h"
#include "review/windows/Shape.h"
#include "review/windows/TabStrip.h"
#include "review/windows/TitleBar.h"
#include "widgets/StatusDisplay.h"
#include "widgets/LocaleFont.h"
#include "widgets/AppServices.h"
#include "widgets/Navigator.h"
#include "widgets/WindowLayout.h"
#include "widgets/frmPopup.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

using app::makeControl;
using app::place;
using review::panels::caption;
using review::panels::indexed;
using review::panels::panelBar;
using review::panels::QuantityNames;
using review::panels::valueBox;

namespace {

const char* const HistoryValueNames[5] = {"lblIOPCC", "lblIOPG", "lblCH", "lblCRF", "lblCCT"};
const char* const AverageNames[5] = {"Iopcc", "Iopg", "Ch", "Crf", "WS"};
const char* const AverageCaptions[5] = {"IOPcc:", "IOPg:", "CH:", "CRF:", "WS:"};
const char* const NoteCaptions[4] = {"Medications:", "Conditions:", "Exam Notes #1:", "Exam Notes #2:"};
const char* const NoteTips[4] = {"Edit Medications", "Edit Conditions", "Edit Notes #1", "Edit Notes #2"};

}  // namespace

frmViewMeasurements::frmViewMeasurements(db::Database& db, app::AppContext& context, app::Prompts& prompts,
                                         app::FormRegistry& forms, widgets::Navigator& navigator,
                                         widgets::StatusDisplay& status, QWidget* parent)
    : QWidget(parent), db_(db), context_(context), prompts_(prompts), forms_(forms), navigator_(navigator),
      status_(status), model_(db) {
    setObjectName("frmViewMeasurements");
    setWindowTitle(QStringLiteral("Review Measurements"));
    buildLeftColumn();
    tbsGraph = makeControl<TabStrip>(this, "tbsGraph");
    place(tbsGraph, 3720, 60, 7335, 5670);
    results_ = new ResultsPage(db_, model_, prefs_);
    tbsGraph->addTab(results_, QStringLiteral("Results"));
    buildHistoryPage();
    analysis_ = new AnalysisPage(db_, prefs_, this);  // never offered; the overlay view draws it
    m_frmPopup = new frmPopup(this);
    tmrSelection = makeControl<QTimer>(this, "tmrSelection");
    tmrSelection->setInterval(50);
    connectControls();
}

frmViewMeasurements::~frmViewMeasurements() = default;

void frmViewMeasurements::buildLeftColumn() {
    picSide = makeControl<QWidget>(this, "picSide");
    place(picSide, 60, 60, 3600, 8000);
    lvwMeasurements = makeControl<MeasureList>(picSide, "lvwMeasurements");
    place(lvwMeasurements, 0, 0, 3600, 2000);
    buildAveragesPanel(picSide);
    buildNotesPanel();
    cmdNewMeasure = makeControl<QPushButton>(picSide, "cmdNewMeasure", QStringLiteral("New Measure"));
    cmdClose = makeControl<QPushButton>(picSide, "cmdClose", QStringLiteral("Close"));
    place(cmdNewMeasure, 0, 7400, 1800, 600);
    place(cmdClose, 1800, 7400, 1800, 600);
}

void frmViewMeasurements::buildAveragesPanel(QWidget* parent) {
    Picture1 = makeControl<QFrame>(parent, "Picture1");
    Picture1->setFrameShape(QFrame::Box);
    place(Picture1, 0, 2060, 3600, 2415);
    caption(Picture1, "lblSession", QStringLiteral("Session Average"), 60, 60, 1500, 285, true);
    optStraight = makeControl<QRadioButton>(Picture1, "optStraight", QStringLiteral("Straight"));
    optIntelligent = makeControl<QRadioButton>(Picture1, "optIntelligent", QStringLiteral("Intelligent"));
    place(optStraight, 1500, 40, 960, 285);
    place(optIntelligent, 2460, 40, 1110, 285);
    optIntelligent->setChecked(true);
    caption(Picture1, "lblLeftEye", QStringLiteral("L"), 1320, 420, 900, 285, true)->setAlignment(Qt::AlignCenter);
    caption(Picture1, "lblRightEye", QStringLiteral("R"), 2400, 420, 900, 285, true)->setAlignment(Qt::AlignCenter);
    for (int k = 0; k < 5; ++k) {
        const int top = 720 + k * 330;
        caption(Picture1, QStringLiteral("lbl%1Caption").arg(QLatin1String(AverageNames[k])),
                QString::fromLatin1(AverageCaptions[k]), 120, top, 1100, 300);
        averagesL[static_cast<size_t>(k)] = caption(Picture1, QStringLiteral("lbl%1ValL").arg(QLatin1String(AverageNames[k])),
                                                    QStringLiteral("0.0"), 1320, top, 900, 300, true);
        averagesR[static_cast<size_t>(k)] = caption(Picture1, QStringLiteral("lbl%1ValR").arg(QLatin1String(AverageNames[k])),
                                                    QStringLiteral("0.0"), 2400, top, 900, 300, true);
        averagesL[static_cast<size_t>(k)]->setAlignment(Qt::AlignCenter);
        averagesR[static_cast<size_t>(k)]->setAlignment(Qt::AlignCenter);
    }
}

void frmViewMeasurements::buildNotesPanel() {
    tbNotes = panelBar(picSide, "tbNotes", QStringLiteral("Notes"));
    place(tbNotes, 0, 4600, 3600, 3090);
    for (int i = 0; i < 4; ++i) {
        const int top = 500 + i * 640;
        lblAppointments[static_cast<size_t>(i)] =
            caption(tbNotes, indexed("lblAppointments", i), QString::fromLatin1(NoteCaptions[i]), 60, top, 3000, 255);
        auto* box = makeControl<QLineEdit>(tbNotes, indexed("txtAppointments", i));
        box->setReadOnly(true);
        place(box, 60, top + 255, 3000, 330);
        txtAppointments[static_cast<size_t>(i)] = box;
        auto* button = makeControl<QPushButton>(tbNotes, indexed("cmdEditAppointments", i), QStringLiteral("..."));
        button->setToolTip(QString::fromLatin1(NoteTips[i]));
        place(button, 3120, top + 255, 420, 330);
        cmdEditAppointments[static_cast<size_t>(i)] = button;
    }
}

void frmViewMeasurements::buildHistoryPage() {
    auto* page = makeControl<QWidget>(nullptr, "picGraph(1)");
    picGraph[1] = page;
    tbsGraph->addTab(page, QStringLiteral("History"));
    picHistory = makeControl<PictureBox>(page, "picHistory");
    cmdSizeScale = makeControl<QPushButton>(picHistory, "cmdSizeScale", QStringLiteral("\u2922"));
    cmdSizeScale->resize(24, 24);
    cmdDrawProperties = makeControl<QPushButton>(picHistory, "cmdDrawProperties", QStringLiteral("..."));
    cmdDrawProperties->resize(24, 24);
    cmdDrawProperties->hide();
    lblOutScale = makeControl<QLabel>(picHistory, "lblOutScale",
                                      QStringLiteral("There are values out of scale. Click button to view."));
    lblOutScale->setFrameShape(QFrame::Box);
    lblOutScale->setAutoFillBackground(true);
    lblOutScale->setBackgroundRole(QPalette::ToolTipBase);
    lblOutScale->setForegroundRole(QPalette::ToolTipText);
    lblOutScale->adjustSize();
    lblPatientData = makeControl<QLabel>(picHistory, "lblPatientData");
    lblPatientData->setAttribute(Qt::WA_TransparentForMouseEvents);
    shpSelection = makeControl<Shape>(picHistory, "shpSelection");
    shpSelection->setBorderWidth(2);
    shpSelection->hide();
    picHistoryData = makeControl<QFrame>(page, "picHistoryData");
    place(picHistoryData, 0, 0, 7335, 1590);
    for (int k = 0; k < 5; ++k) {
        const int left = (8 + k * 58) * 15;
        historyBanners[static_cast<size_t>(k)] =
            caption(picHistoryData, QStringLiteral("%1Banner").arg(QLatin1String(HistoryValueNames[k])),
                    QString::fromLatin1(QuantityNames[k]), left, 30, 810, 240, true);
        historyBanners[static_cast<size_t>(k)]->setAlignment(Qt::AlignCenter);
        historyValues[static_cast<size_t>(k)] =
            valueBox(picHistoryData, QString::fromLatin1(HistoryValueNames[k]), left, 270, 810, 390);
    }
    lblHistorySignal = caption(picHistoryData, "lblHistorySignal", QStringLiteral("Signal:"), 300 * 15, 0, 900, 240, true);
    lblHistorySignalWS = caption(picHistoryData, "lblHistorySignalWS", QStringLiteral("WS"), 411 * 15, 0, 600, 240, true);
    picHistorySignal = makeControl<PictureBox>(picHistoryData, "picHistorySignal");
    picHistorySignal->setScale(2190, 1095);
    place(picHistorySignal, 300 * 15, 240, 2190, 1095);
    lblUnitsHistory = caption(picHistoryData, "lblUnitsHistory", QStringLiteral("IOPcc, IOPg, CH and CRF units in mmHg."),
                              120, 1590 - 270, 5000, 240);
    buildPlotPanel(page);
}

void frmViewMeasurements::buildPlotPanel(QWidget* page) {
    tbPlot = panelBar(page, "tbPlot", QStringLiteral("Plot Options"));
    place(tbPlot, 0, 3000, 7335, 2280);
    caption(tbPlot, "lblPlot", QStringLiteral("Plot"), 120, 540, 600, 285);
    cboPlot = makeControl<QComboBox>(tbPlot, "cboPlot");
    place(cboPlot, 780, 500, 1800, 330);
    lblTime = caption(tbPlot, "lblTime", QStringLiteral("Time"), 120, 960, 600, 285);
    cboTime = makeControl<QComboBox>(tbPlot, "cboTime");
    cboTime->addItems({QStringLiteral("By Date"), QStringLiteral("Diurnal")});
    place(cboTime, 780, 920, 1800, 330);
    lblDays = caption(tbPlot, "lblDays", QStringLiteral("Days"), 2760, 540, 600, 285);
    lstDates = makeControl<QListWidget>(tbPlot, "lstDates");
    lstDates->setSelectionMode(QAbstractItemView::MultiSelection);
    place(lstDates, 3360, 500, 1800, 1300);
    chkSelectAllDates = makeControl<QCheckBox>(tbPlot, "chkSelectAllDates", QStringLiteral("Select all dates"));
    chkSelectAllDates->setTristate(true);
    place(chkSelectAllDates, 3360, 1860, 1800, 285);
    lblDays->setEnabled(false);
    lstDates->setEnabled(false);
    chkSelectAllDates->setEnabled(false);
    auto* frame = makeControl<QGroupBox>(tbPlot, "fraEye", QStringLiteral("Eye Selection"));
    place(frame, 5400, 450, 1500, 1400);
    const char* eyes[3] = {"Right", "Left", "Both"};
    for (int i = 0; i < 3; ++i) {
        opEye[static_cast<size_t>(i)] = makeControl<QRadioButton>(frame, indexed("opEye", i), QString::fromLatin1(eyes[i]));
        place(opEye[static_cast<size_t>(i)], 120, 300 + i * 330, 1200, 285);
    }
    opEye[2]->setChecked(true);
}

void frmViewMeasurements::load() {
    app::ApplyLocaleFont(this);
    model_.OverlayList.Clear();
    model_.CheckedMeasures.clear();
    prefs_ = review::LoadGraphPreferences(context_);
    plotNames_ = review::LoadPlotList(app::JoinPath(context_.SharedDataFolder, QStringLiteral("Settings.ini")),
                                      prefs_.GraphDefault);
    {
        const QSignalBlocker block(cboPlot);
        cboPlot->clear();
        cboPlot->addItems(plotNames_);
        cboPlot->setCurrentIndex(-1);
    }
    analysis_->load();
    move(0, y());
    results_->load(context_.bNoPachymeter);
    // The "PDF file" target is always offered, so a printer always exists.
    navigator_.enablePrint(true);
    if (context_.bNoPachymeter) hideThicknessControls();
    else lblUnitsHistory->setText(QStringLiteral("IOPcc, IOPg, CH and CRF units in mmHg., CCT units in \u00b5m."));
    waveformMeasureId_ = -1;
    sessionAveragesEmpty_ = true;
}

void frmViewMeasurements::hideThicknessControls() {
    picHistoryData->resize(picHistoryData->width(), app::TwipsToPixels(1440));
    lblUnitsHistory->move(lblUnitsHistory->x(), picHistoryData->height() - lblUnitsHistory->height());
    historyValues[4]->hide();
    historyBanners[4]->hide();
}

void frmViewMeasurements::SelectDate(const QDateTime& sessionDate) { model_.SelectDate = sessionDate; }

void frmViewMeasurements::closeEvent(QCloseEvent* e) {
    unload();
    e->accept();
}

void frmViewMeasurements::unload() {
    if (unloaded_) return;
    unloaded_ = true;
    tmrSelection->stop();
    navigator_.enablePrint(false);
    for (int panel = 2; panel <= 5; ++panel) status_.SetStatusText(QString(), panel);
    navigator_.closeSignalWindows(-1);
    model_.OverlayList.Clear();
    context_.CurrentPatientID = 0;
}

void frmViewMeasurements::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {  // cmdClose is the window's cancel button
        app::UnloadOwnWindow(this);
        return;
    }
    QWidget::keyPressEvent(e);
}

void frmViewMeasurements::resizeEvent(QResizeEvent*) {
    redrawEnabled_ = true;
    layoutLeftColumn();
    const int inner = app::PixelsToTwips(width());
    const int innerH = app::PixelsToTwips(height());
    const int w = inner - picSide->width() * app::TwipsPerPixel - 180;
    const int h = innerH - 120;
    if (w > 0 && h > 0) place(tbsGraph, 3720, 60, w, h);
    tbsGraph_Click();
}

// Stacks the left column from the bottom up; a step that would give a
// negative size leaves its control as it was.
void frmViewMeasurements::layoutLeftColumn() {
    const int innerH = app::PixelsToTwips(height());
    if (innerH - 120 > 0) place(picSide, 60, 60, 3600, innerH - 120);
    const int side = app::PixelsToTwips(picSide->height());
    const int closeH = app::PixelsToTwips(cmdClose->height());
    const int averagesH = app::PixelsToTwips(Picture1->height());
    const int listH = side - tbNotes->CurrentHeight() - closeH - averagesH - 240;
    if (listH > 0) place(lvwMeasurements, 0, 0, 3600, listH);
    const int listBottom = app::PixelsToTwips(lvwMeasurements->y() + lvwMeasurements->height());
    app::placeAt(Picture1, 0, listBottom + 60);
    app::placeAt(tbNotes, 0, listBottom + averagesH + 120);
    app::placeAt(cmdClose, 1800, side - closeH);
    app::placeAt(cmdNewMeasure, 0, side - closeH);
}

void frmViewMeasurements::cmdNewMeasure_Click() {
    const int patientId = context_.CurrentPatientID;
    widgets::Navigator& navigator = navigator_;
    app::AppContext& context = context_;
    // Closing every child window closes this one too (deleted later, so this
    // handler finishes); what follows uses only what was taken above.
    navigator.closeAllChildWindows();
    context.CurrentPatientID = patientId;
    navigator.openMeasuringPanel(patientId);
}

void frmViewMeasurements::cmdEditAppointments_Click(int index) {
    if (currentRow() < 0) return;
    const int checked = model_.checkedCount();
    if (checked == 0) {
        prompts_.message(QStringLiteral("There are no selected measurements."), app::MsgButtons::OK,
                         app::MsgIcon::Information);
        return;
    }
    if (checked > 1 &&
        prompts_.message(QStringLiteral("The changes will be applied to all selected measurements.\nDo you want to continue?"),
                         app::MsgButtons::YesNo, app::MsgIcon::Question, 2) != app::MsgResult::Yes)
        return;
    app::InputRequest request;
    request.title = QStringLiteral("Edit Notes");
    request.prompt = lblAppointments[static_cast<size_t>(index)]->text();
    request.defaultText = txtAppointments[static_cast<size_t>(index)]->text();
    request.allowBlank = true;
    request.maxLength = review::MaxNoteLength;
    request.blockComma = true;
    const std::optional<QString> answer = prompts_.input(request);
    if (!answer) return;
    const QString text = answer->trimmed().left(review::MaxNoteLength);
    const int rc = review::WriteMeasureNotes(db_, index, model_.checkedIDs(), text);
    if (rc != 0) {
        prompts_.message(QStringLiteral("The notes could not be saved (error %1). Nothing was changed.").arg(rc),
                         app::MsgButtons::OK, app::MsgIcon::Critical);
        return;
    }
    txtAppointments[static_cast<size_t>(index)]->setText(text);
    txtAppointments[static_cast<size_t>(index)]->setToolTip(text);
}

void frmViewMeasurements::ClearSessionAverages() {
    for (size_t k = 0; k < 5; ++k) {
        averagesL[k]->clear();
        averagesR[k]->clear();
    }
    sessionAveragesEmpty_ = true;
}

void frmViewMeasurements::ShowSessionAverages(int measureId, bool intelligent, const QDateTime& sessionDate) {
    QDateTime session = sessionDate;
    if (measureId >= 0 && !review::GetMeasureSessionDate(db_, measureId, session)) return;
    showAverages(review::ReadSessionAverages(db_, model_.ViewPatientID, session, intelligent));
}

void frmViewMeasurements::showAverages(const review::SessionAveragesOfSession& averages) {
    auto fill = [this](const std::array<QLabel*, 5>& labels, const std::optional<review::EyeAverages>& eye) {
        for (size_t k = 0; k < 5; ++k) {
            const auto& v = eye ? eye->values[k] : std::optional<float>();
            labels[k]->setText(v ? charting::FormatFixed(*v, 1) : QString());
        }
        if (eye) sessionAveragesEmpty_ = false;
    };
    fill(averagesL, averages.left);
    fill(averagesR, averages.right);
}

void frmViewMeasurements::optAverage_Click(bool intelligent) {
    if (sessionAveragesEmpty_ || currentRow() < 0) return;
    ShowSessionAverages(currentMeasureID(), intelligent, {});
}

void frmViewMeasurements::PrintMeasurements() { navigator_.openReportPrintDialog(reportData()); }

reports::ReviewPrintRequest frmViewMeasurements::reportData() const {
    reports::ReviewPrintRequest r;
    r.PatientID = model_.ViewPatientID;
    if (currentPage() == review::Page::History) r.view = reports::ReviewView::History;
    else if (currentView() == review::ResultsView::Overlay) r.view = reports::ReviewView::Overlay;
    else if (currentView() == review::ResultsView::Sequential) r.view = reports::ReviewView::Sequential;
    else r.view = reports::ReviewView::Waveform;
    const int current = currentRow();
    for (int i = 0; i < static_cast<int>(model_.rows.size()); ++i) {
        const review::ListRow& row = model_.rows[static_cast<size_t>(i)];
        r.rows.push_back({QString::number(row.MeasureNumber), row.MeasureID, row.Best,
                          {MeasureList::dateText(row.MeasureDate), row.Eye}, row.Checked, i == current});
    }
    r.CheckedMeasures = model_.CheckedMeasures;
    for (int i = 1; i <= model_.OverlayList.Count(); ++i) r.ColorList.push_back(model_.OverlayList.List(i));
    r.ShowIntelligentAvg = optIntelligent->isChecked();
    r.history.plotName = cboPlot->currentText();
    r.history.timeMode = cboTime->currentIndex() == 1 ? 1 : 0;
    r.history.FirstDate = model_.FirstDate;
    r.history.LastDate = model_.LastDate;
    r.history.AutoScale = model_.AutoScale;
    r.history.outOfScaleShown = !lblOutScale->isHidden();
    return r;
}

const std::array<charting::MarkerPosition, charting::kWaveformParameterCount>& frmViewMeasurements::ParameterMarkers() const {
    return analysis_->ParameterMarkers();
}

const charting::WaveformParameterTable& frmViewMeasurements::ParameterTable() const { return analysis_->ParameterTable(); }
