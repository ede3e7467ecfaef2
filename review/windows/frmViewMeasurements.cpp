/*
 * Builds the review window's left column and its two pages, sizes them, and handles loading,
 * closing, note editing, session averages and the data for the report dialog. The constructor
 * creates the controls, load() resets the state and hands the preferences on, and the first resize
 * switches drawing on. From then on a resize lays out the left column, then the graph, and ends in
 * tbsGraph_Click, which checks rows by the rules of the page in force and redraws. model_ holds
 * the rows and checked measures that the list, the pages and the report share. Closing leads to
 * unload(), which does its work once.
 */
#include "review/windows/frmViewMeasurements.h"

#include "charting/ChartText.h"
#include "core/AppContext.h"
#include "core/Paths.h"
#include "core/Prompts.h"
#include "review/MeasureEdits.h"
#include "review/SessionAveragesView.h"
#include "review/windows/AnalysisPage.h"
#include "review/windows/HistoryPage.h"
#include "review/windows/MeasureList.h"
#include "review/windows/PanelControls.h"
#include "review/windows/ResultsPage.h"
#include "review/windows/TabStrip.h"
#include "review/windows/TitleBar.h"
#include "widgets/AppServices.h"
#include "widgets/LocaleFont.h"
#include "widgets/Navigator.h"
#include "widgets/PageKeys.h"
#include "widgets/StatusDisplay.h"
#include "widgets/WindowLayout.h"
#include "widgets/frmPopup.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using app::makeControl;
using app::place;
using review::panels::caption;
using review::panels::indexed;
using review::panels::panelBar;

namespace {

// Entry k of both arrays belongs to entry k of EyeAverages::values, so the order of all three must
// stay the same. The names become part of the object names, for example lblIopccValL.
const char* const AverageNames[5] = {"Iopcc", "Iopg", "Ch", "Crf", "WS"};
const char* const AverageCaptions[5] = {"IOPcc:", "IOPg:", "CH:", "CRF:", "WS:"};
// The position here is the index that cmdEditAppointments_Click passes to WriteMeasureNotes.
// Reordering the captions alone would save a text under another note.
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
    // The column comes first and connectControls() last, so that the controls and pages exist by
    // the time they are connected.
    buildLeftColumn();
    tbsGraph = makeControl<TabStrip>(this, "tbsGraph");
    place(tbsGraph, 3720, 60, 7335, 5670);
    results_ = new ResultsPage(db_, model_, prefs_);
    tbsGraph->addTab(results_, QStringLiteral("Results"));
    history_ = new HistoryPage(db_, model_, prefs_, context_, prompts_, forms_);
    tbsGraph->addTab(history_, QStringLiteral("History"));
    app::TurnPagesWithCtrlTab(this, tbsGraph->tabBar());
    analysis_ = new AnalysisPage(db_, prefs_, this);  // never offered; the overlay view draws it
    m_frmPopup = new frmPopup(this);
    connectControls();
}

frmViewMeasurements::~frmViewMeasurements() = default;

QSize frmViewMeasurements::sizeHint() const {
    // The side column 3600 wide, its gap, the graph; the list 2400 high over
    // the averages, the notes and the buttons, with the column's gaps.
    constexpr int widthTwips = 3600 + 180 + 7200;
    // The terms mirror layoutLeftColumn: 120 for the side column's margins, the list, the
    // averages, the notes, the buttons and 240 for the gaps. The sum is 8865, and with that height
    // the layout gives the list 8745 - 3090 - 600 - 2415 - 240 = 2400.
    constexpr int heightTwips = 120 + 2400 + 2415 + 3090 + 600 + 240;
    return {app::TwipsToPixels(widthTwips), app::TwipsToPixels(heightTwips)};
}

void frmViewMeasurements::buildLeftColumn() {
    picSide = makeControl<QWidget>(this, "picSide");
    // The positions in this column are provisional, since layoutLeftColumn stacks it anew at each
    // resize. The heights of the averages panel and the buttons do count: the layout measures them
    // and never changes them.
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
    // Set before connectControls() runs, so the default choice does not set off a click handler.
    // The two buttons exclude each other because they share Picture1 as parent.
    optIntelligent->setChecked(true);
    caption(Picture1, "lblLeftEye", QStringLiteral("L"), 1320, 420, 900, 285, true)->setAlignment(Qt::AlignCenter);
    caption(Picture1, "lblRightEye", QStringLiteral("R"), 2400, 420, 900, 285, true)->setAlignment(Qt::AlignCenter);
    for (int k = 0; k < 5; ++k) {
        // The tops run 720, 1050, 1380, 1710 and 2040. The last row is 300 high and ends at 2340,
        // inside the frame's 2415.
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
    // The height has to hold four rows 640 apart. The last starts at 500 + 3 * 640 = 2420, and its
    // box ends at 2420 + 255 + 330 = 3005.
    place(tbNotes, 0, 4600, 3600, 3090);
    for (int i = 0; i < 4; ++i) {
        const int top = 500 + i * 640;
        lblAppointments[static_cast<size_t>(i)] =
            caption(tbNotes, indexed("lblAppointments", i), QString::fromLatin1(NoteCaptions[i]), 60, top, 3000, 255);
        auto* box = makeControl<QLineEdit>(tbNotes, indexed("txtAppointments", i));
        // Typing into the box would not reach the database. A note is edited through the button
        // beside it, which asks for the text and writes it first.
        box->setReadOnly(true);
        place(box, 60, top + 255, 3000, 330);
        txtAppointments[static_cast<size_t>(i)] = box;
        auto* button = makeControl<QPushButton>(tbNotes, indexed("cmdEditAppointments", i), QStringLiteral("..."));
        button->setToolTip(QString::fromLatin1(NoteTips[i]));
        place(button, 3120, top + 255, 420, 330);
        cmdEditAppointments[static_cast<size_t>(i)] = button;
    }
}

void frmViewMeasurements::load() {
    app::ApplyLocaleFont(this);
    model_.OverlayList.Clear();
    model_.clearCheckedMeasures();
    // Read before the history page loads, because the plot list below is built with
    // prefs_.GraphDefault.
    prefs_ = review::LoadGraphPreferences(context_);
    history_->load(review::LoadPlotList(app::JoinPath(context_.SharedDataFolder, QStringLiteral("Settings.ini")),
                                        prefs_.GraphDefault),
                   context_.bNoPachymeter);
    analysis_->load();
    move(0, y());
    results_->load(context_.bNoPachymeter);
    // The "PDF file" target is always offered, so a printer always exists.
    navigator_.enablePrint(true);
    // -1 stands for no measure shown yet. layoutResultsPage then checks the last measure instead
    // of looking for a particular one.
    waveformMeasureId_ = -1;
    sessionAveragesEmpty_ = true;
}

void frmViewMeasurements::SelectDate(const QDateTime& sessionDate) { model_.SelectDate = sessionDate; }

void frmViewMeasurements::closeEvent(QCloseEvent* e) {
    unload();
    e->accept();
}

void frmViewMeasurements::unload() {
    // The flag is set before the teardown, so a second close does nothing. letPageSettle() reads
    // it too, which stops a layout from drawing when the window was closed while pending events
    // ran.
    if (unloaded_) return;
    unloaded_ = true;
    history_->stopSelectionMarker();
    navigator_.enablePrint(false);
    for (int panel = 2; panel <= 5; ++panel) status_.SetStatusText(QString(), panel);
    navigator_.closeSignalWindows(-1);
    model_.OverlayList.Clear();
    // Closing the window forgets the patient. Code that closes it and goes on with the same
    // patient has to save the number first, as cmdNewMeasure_Click does.
    context_.CurrentPatientID = 0;
}

void frmViewMeasurements::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {  // cmdClose is the window's cancel button
        app::UnloadOwnWindow(this);
        return;
    }
    // QWidget ignores keys it has no use for, so they travel on to the parent.
    QWidget::keyPressEvent(e);
}

void frmViewMeasurements::resizeEvent(QResizeEvent*) {
    // Until the first resize RedrawReview and DrawTrendGraph return at once, so nothing is drawn
    // before the window has a size.
    redrawEnabled_ = true;
    history_->enableRedraw();
    // Runs before the graph is sized, because the graph's width is what the side column leaves
    // over.
    layoutLeftColumn();
    const int inner = app::PixelsToTwips(width());
    const int innerH = app::PixelsToTwips(height());
    // The 180 is three gaps of 60: left of the column, between column and graph, and right of the
    // graph. An inner width of 10980 leaves 10980 - 3600 - 180 = 7200, and the graph then ends at
    // 3720 + 7200 = 10920.
    const int w = inner - picSide->width() * app::TwipsPerPixel - 180;
    const int h = innerH - 120;
    if (w > 0 && h > 0) place(tbsGraph, 3720, 60, w, h);
    // Sets the checks again by the rules of the page in force, so checks the user changed do not
    // outlast a resize. It must stay the last step: it lets pending events run, and one of them
    // may close this window.
    tbsGraph_Click();
}

// Stacks the left column from the bottom up; a step that would give a
// negative size leaves its control as it was.
void frmViewMeasurements::layoutLeftColumn() {
    const int innerH = app::PixelsToTwips(height());
    if (innerH - 120 > 0) place(picSide, 60, 60, 3600, innerH - 120);
    // The sizes are read back from the controls instead of reusing the figures above, so they hold
    // even when a step was skipped.
    const int side = app::PixelsToTwips(picSide->height());
    const int closeH = app::PixelsToTwips(cmdClose->height());
    const int averagesH = app::PixelsToTwips(Picture1->height());
    // The list takes what the fixed parts leave. CurrentHeight() is only the button's height while
    // the notes are folded, so folding them gives the list more room. The 240 is 60 above the
    // averages, 60 above the notes and 120 above the buttons.
    const int listH = side - tbNotes->CurrentHeight() - closeH - averagesH - 240;
    if (listH > 0) place(lvwMeasurements, 0, 0, 3600, listH);
    // Taken from the list itself: when listH is not positive the list keeps its old size, and the
    // panels below must follow that.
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
    // The close has run unload(), which sets the patient to 0, so the number is put back before
    // the measuring panel opens.
    context.CurrentPatientID = patientId;
    navigator.openMeasuringPanel(patientId);
}

void frmViewMeasurements::cmdEditAppointments_Click(int index) {
    // The boxes show the notes of the current measure, but the edit is written to the checked
    // ones. Both are needed: a current row for the default text and at least one checked measure
    // to write to.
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
    // No answer leaves everything as it was. A blank answer is different: allowBlank lets it
    // through, and it replaces the note with empty text.
    if (!answer) return;
    // The same trimmed and shortened text goes to the database and into the box, so the two agree.
    const QString text = answer->trimmed().left(review::MaxNoteLength);
    const int rc = review::WriteMeasureNotes(db_, index, model_.checkedIDs(), text);
    // A failed write returns before the box and its tooltip change, so they go on showing the old
    // note.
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
    // The flag keeps optAverage_Click from filling a panel that was cleared on purpose, as in the
    // Sequential view.
    sessionAveragesEmpty_ = true;
}

void frmViewMeasurements::ShowSessionAverages(int measureId, bool intelligent, const QDateTime& sessionDate) {
    // Starts as a successful result holding the date passed in, which a negative measureId leaves
    // in place. With a measure id the lookup replaces it, which is why callers with an id pass an
    // empty date.
    db::ReadResult<std::optional<QDateTime>> session{sessionDate, 0, {}};
    if (measureId >= 0) session = review::GetMeasureSessionDate(db_, measureId);
    const db::ReadResult<review::SessionAveragesOfSession> averages =
        session.value ? review::ReadSessionAverages(db_, model_.ViewPatientID, *session.value, intelligent)
                      : db::ReadResult<review::SessionAveragesOfSession>(session.failure());
    if (!averages.ok()) {
        // Cleared before the message, so figures of another session do not stand beside it.
        ClearSessionAverages();
        return tellFailedRead(averages.error);
    }
    // Without a session date there is nothing to fill in, and the labels keep what they showed.
    if (session.value) fillAverageLabels(averages.value);
}

void frmViewMeasurements::fillAverageLabels(const review::SessionAveragesOfSession& averages) {
    auto fill = [this](const std::array<QLabel*, 5>& labels, const std::optional<review::EyeAverages>& eye) {
        // A missing eye blanks its five labels, and a single missing value blanks just its own.
        // The others show one decimal.
        for (size_t k = 0; k < 5; ++k) {
            const auto& v = eye ? eye->values[k] : std::optional<float>();
            labels[k]->setText(v ? charting::FormatFixed(*v, 1) : QString());
        }
        // One eye with averages is enough for the panel to count as filled.
        if (eye) sessionAveragesEmpty_ = false;
    };
    fill(averagesL, averages.left);
    fill(averagesR, averages.right);
}

void frmViewMeasurements::optAverage_Click(bool intelligent) {
    // Switching the kind of average recomputes figures already on show; it does not bring up
    // averages in a cleared panel or without a current row.
    if (sessionAveragesEmpty_ || currentRow() < 0) return;
    ShowSessionAverages(currentMeasureID(), intelligent, {});
}

void frmViewMeasurements::PrintMeasurements() { navigator_.openReportPrintDialog(reportData()); }

reports::ReviewPrintRequest frmViewMeasurements::reportData() const {
    reports::ReviewPrintRequest r;
    r.PatientID = model_.ViewPatientID;
    // The page is tested first, because the Results page keeps its chosen view while History is in
    // front.
    if (currentPage() == review::Page::History) r.view = reports::ReviewView::History;
    else if (currentView() == review::ResultsView::Overlay) r.view = reports::ReviewView::Overlay;
    else if (currentView() == review::ResultsView::Sequential) r.view = reports::ReviewView::Sequential;
    else r.view = reports::ReviewView::Waveform;
    const int current = currentRow();
    for (int i = 0; i < static_cast<int>(model_.rows.size()); ++i) {
        const review::ListRow& row = model_.rows[static_cast<size_t>(i)];
        // Rows go over in list order, and the last field marks the current one. Without a current
        // row the comparison with -1 marks none.
        r.rows.push_back({QString::number(row.MeasureNumber), row.MeasureID, row.Best,
                          {MeasureList::dateText(row.MeasureDate), row.Eye}, row.Checked, i == current});
    }
    // Copied as the last redraw left them, not read again. RedrawReview clears them and rebuilds
    // them in each view but Waveform, and the read error goes along with them.
    r.CheckedMeasures = model_.CheckedMeasures;
    r.checkedReadError = model_.checkedReadError;
    // The overlay list counts from 1, so the loop includes Count().
    for (int i = 1; i <= model_.OverlayList.Count(); ++i) r.ColorList.push_back(model_.OverlayList.List(i));
    r.ShowIntelligentAvg = optIntelligent->isChecked();
    r.history = history_->reportView();
    return r;
}

// RedrawReview draws the analysis page only for the Overlay view with a current row, so a redraw
// in another view does not renew these markers.
const std::array<charting::MarkerPosition, charting::kWaveformParameterCount>& frmViewMeasurements::ParameterMarkers() const {
    return analysis_->ParameterMarkers();
}

const charting::WaveformParameterTable& frmViewMeasurements::ParameterTable() const { return analysis_->ParameterTable(); }

const review::PlotScales& frmViewMeasurements::scales() const { return history_->scales(); }

const review::FittedScale& frmViewMeasurements::fittedScale() const { return history_->fittedScale(); }

const std::vector<analysis::CurvePoint>& frmViewMeasurements::MarkerPositions() const {
    return history_->MarkerPositions();
}

bool frmViewMeasurements::HoverShown() const { return history_->HoverShown(); }

QPoint frmViewMeasurements::selectionCentre() const { return history_->selectionCentre(); }
