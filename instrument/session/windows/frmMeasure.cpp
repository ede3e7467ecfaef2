/*
 * Runs the measuring panel from its construction to its removal, laid over the left side of the
 * main window's MDI area. The constructor only builds controls and timers; load() must follow to
 * read the settings and the patient, reset the counters and take over the main window's menu and
 * title. SessionCounter starts at 1, and a value above 1 stands for readings taken, which decides
 * whether Done is available and whether a cancel needs a question. Cancel, unloadPanel() and a
 * close by the user all end in closeEvent(), where unloadSteps() gives the main window back.
 */
#include "instrument/session/windows/frmMeasure.h"

#include "core/AppContext.h"
#include "core/IniFile.h"
#include "core/NumberText.h"
#include "core/Numbers.h"
#include "core/Paths.h"
#include "core/Prompts.h"
#include "database/engine/Statement.h"
#include "instrument/SerialPort.h"
#include "instrument/session/windows/frmViewSignal.h"
#include "input/FocusKeeper.h"
#include "widgets/StatusDisplay.h"
#include "widgets/LocaleFont.h"
#include "widgets/Navigator.h"
#include "widgets/WaitCursor.h"
#include "widgets/WindowBoxes.h"
#include "widgets/WindowLayout.h"
#include "widgets/frmPopup.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

using app::makeControl;
using app::place;
using app::TwipsToPixels;

namespace {
constexpr int kPanelWidthTwips = 4230;
}

frmMeasure::frmMeasure(QMainWindow& main, widgets::Navigator& navigator, widgets::StatusDisplay& status,
                       db::Database& db, app::AppContext& context, app::Prompts& prompts, app::FormRegistry& forms,
                       MeasureTimings timings)
    : QWidget(&main), main_(main), navigator_(navigator), status_(status), db_(db), context_(context),
      prompts_(prompts, *this), forms_(forms), timings_(timings) {
    setObjectName("frmMeasure");
    setAutoFillBackground(true);
    buildControls();
    app::FocusKeeper::install(this);  // Esc cancels for the whole session
    tmrIdle = new QTimer(this);
    tmrIdle->setObjectName("tmrIdle");
    // Neither timer is started in the constructor; only their intervals and slots are set.
    tmrIdle->setInterval(timings_.idleIntervalMs);
    connect(tmrIdle, &QTimer::timeout, this, &frmMeasure::tmrIdle_Timer);
    tmrStatMsg = new QTimer(this);
    tmrStatMsg->setObjectName("tmrStatMsg");
    tmrStatMsg->setInterval(3000);
    connect(tmrStatMsg, &QTimer::timeout, this, &frmMeasure::tmrStatMsg_Timer);
}

frmMeasure::~frmMeasure() = default;

void frmMeasure::buildControls() {
    resize(TwipsToPixels(kPanelWidthTwips), TwipsToPixels(8000));
    // The order matters: picPages has to exist before anything is placed on it, and the page
    // builders have to run before the connects below, which use cmdNCTMeasure.
    buildPagesArea();
    buildCctPage();
    buildResultsPage();
    frameMeasResp = makeControl<QGroupBox>(picPages, "frameMeasResp", QStringLiteral("Measure Response"));
    place(frameMeasResp, 120, 5175, 2175, 1335);
    cmdOneMeasure = makeControl<QPushButton>(frameMeasResp, "cmdOneMeasure", QStringLiteral("1X"));
    place(cmdOneMeasure, 240, 375, 735, 735);
    cmdMultiMeasure = makeControl<QPushButton>(frameMeasResp, "cmdMultiMeasure", QStringLiteral("3X"));
    place(cmdMultiMeasure, 1180, 375, 735, 735);
    // Stays off, with a provisional caption, until load() knows how many measures an eye gets.
    cmdMultiMeasure->setEnabled(false);
    cmdDone = makeControl<QPushButton>(this, "cmdDone", QStringLiteral("Done"));
    cmdCancel = makeControl<QPushButton>(this, "cmdCancel", QStringLiteral("Cancel"));
    place(cmdDone, 120, 7000, 1800, 600);
    place(cmdCancel, 2310, 7000, 1800, 600);
    cmdDone->setEnabled(false);
    cmdCancel->setEnabled(false);
    for (QPushButton* b : {cmdOneMeasure, cmdMultiMeasure, cmdDone, cmdCancel})
        b->setFont(QFont(QStringLiteral("Segoe UI"), 9));
    connect(cmdOneMeasure, &QPushButton::clicked, this, [this] { TakeMeasurements(1); });
    // The lambda reads MeasuresPerEye at the click, so it uses the value load() read later and not
    // the one at construction.
    connect(cmdMultiMeasure, &QPushButton::clicked, this, [this] { TakeMeasurements(MeasuresPerEye); });
    connect(cmdNCTMeasure, &QPushButton::clicked, this, [this] { TakeMeasurements(1); });
    connect(cmdDone, &QPushButton::clicked, this, &frmMeasure::cmdDone_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMeasure::cmdCancel_Click);
}

// With the CCT group below the results page the pages are higher than the
// window area of a small screen; they scroll there, and Done and Cancel stay
// in view below them.
void frmMeasure::buildPagesArea() {
    scrPages = makeControl<QScrollArea>(this, "scrPages");
    scrPages->setFrameShape(QFrame::NoFrame);
    scrPages->setFocusPolicy(Qt::NoFocus);
    scrPages->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because setWidget() below hands it to the scroll area, which then
    // owns it.
    picPages = new QWidget;
    picPages->setObjectName("picPages");
    picPages->resize(TwipsToPixels(kPanelWidthTwips), 0);
    scrPages->setWidget(picPages);
}

void frmMeasure::load() {
    app::ApplyLocaleFont(this);
    m_frmPopup = new frmPopup(this);
    connect(m_frmPopup, &frmPopup::PopupMeasureDelete, this, &frmMeasure::m_frmPopup_PopupMeasureDelete);
    SetWindowSizeAndPosition();
    // Has to run before setStatusLabels() and the 3X caption, which both show MeasuresPerEye.
    readSettings();
    // The counter is one ahead of the readings: 1 means none yet, and the tests elsewhere are for
    // more than 1.
    SessionCounter = 1;
    LeftCount = RightCount = LeftNumber = RightNumber = 0;
    HeadrestCode = 82;
    bDeviceReady = false;
    bIdle = true;
    bLeftDone = bRightDone = false;
    bPachyFault = bTonometerFault = false;
    session_.SessionDate = QDateTime::currentDateTime();
    // Drops the milliseconds, so 10:15:30.482 becomes 10:15:30.
    session_.SessionDate.setTime(QTime(session_.SessionDate.time().hour(), session_.SessionDate.time().minute(),
                                       session_.SessionDate.time().second()));
    setStatusLabels();
    readPatientName();
    // Earlier values are loaded only for a stored patient, and only when a pachymeter is in use; a
    // quick session has ID 0.
    if (context_.CurrentPatientID >= 1 && !context_.bNoPachymeter) LoadLastValues();
    lvwNCTMeasuresRight->clear();
    main_.setWindowTitle(context_.CurrentPatientID != 0
                             ? app::ApplicationTitle + QStringLiteral(" - Measuring ") + PatientName
                             : app::ApplicationTitle + QStringLiteral(" - Quick mode"));
    // The main menu and Export stay off for the whole session; unloadSteps() turns both on again.
    navigator_.enableMainMenu(false);
    if (QAction* exportButton = mainAction(QStringLiteral("export"))) exportButton->setEnabled(false);
    showCctGroup();
    cmdMultiMeasure->setText(QString::number(MeasuresPerEye) + QStringLiteral("X"));
    // At one measure per eye this button would do the same as 1X, so it is disabled.
    cmdMultiMeasure->setEnabled(MeasuresPerEye != 1);
    // The response group shares picPages with the panels, so the stacking order is set to keep it
    // in front.
    picPanel[1]->lower();
    frameMeasResp->raise();
}

void frmMeasure::readSettings() {
    app::IniFile ini;
    ini.setPath(app::JoinPath(context_.SharedDataFolder, QStringLiteral("Settings.ini")));
    ini.setSection(QStringLiteral("Main"));
    ini.setKey(QStringLiteral("MaxMeasures"));
    ini.setDefault(QStringLiteral("4"));
    const std::int64_t perEye = app::RoundHalfEven(app::ParseLeadingNumber(ini.Value()));
    // A value outside 1 to 4 falls back to 4 and is not moved to the nearest limit: 2.5 rounds to
    // 2 and is kept, while 0 and 7 both give 4.
    MeasuresPerEye = perEye >= 1 && perEye <= 4 ? static_cast<int>(perEye) : 4;
    ini.setSection(QStringLiteral("Device"));
    ini.setKey(QStringLiteral("IgnorePachyErrors"));
    ini.setDefault(QStringLiteral("1"));
    bIgnorePachyErrors = app::ParseLeadingNumber(ini.Value()) != 0;
}

void frmMeasure::readPatientName() {
    // Cleared first, so a quick session or an ID with no row leaves the name empty and not the
    // previous patient's.
    PatientName.clear();
    if (context_.CurrentPatientID < 1) return;
    db::Statement st(db_, QStringLiteral("SELECT Name FROM Patients WHERE PatientID = ?"));
    st.bind(1, context_.CurrentPatientID);
    if (st.next()) PatientName = st.text(0);
}

void frmMeasure::setStatusLabels() {
    lblMeasureStatusL->setText(QStringLiteral("%1 of %2").arg(LeftCount).arg(MeasuresPerEye));
    lblMeasureStatusR->setText(QStringLiteral("%1 of %2").arg(RightCount).arg(MeasuresPerEye));
}

// Looks the action up by its object name. The result is null when the main window has no such
// action, so callers test it before use.
QAction* frmMeasure::mainAction(const QString& key) const { return main_.findChild<QAction*>(key); }

QMdiArea* frmMeasure::mdiArea() const { return main_.findChild<QMdiArea*>(); }

void frmMeasure::setStatusText(const QString& text) { status_.SetStatusText(text, 1); }

void frmMeasure::SetWindowSizeAndPosition() {
    QMdiArea* area = mdiArea();
    if (!area) return;
    // geometry() is relative to the area's parent, while the panel is placed in the main window's
    // coordinates; the two agree only while the area is a direct child of the main window.
    const QRect client = area->geometry();
    setGeometry(client.left(), client.top(), TwipsToPixels(kPanelWidthTwips), client.height());
    raise();
    // Comes after setGeometry() because it passes on the panel's new width and height.
    signalWindows_.fit(client.width(), width(), height());
}

void frmMeasure::ArrangeSignalWindows(const QString& eye) { signalWindows_.showEye(eye, width()); }

void frmMeasure::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Uses cmdDone, which buildControls() creates only after its own resize(). That works because
    // Qt holds back the resize event of a widget not yet shown, so the panel must not be shown
    // before its controls exist.
    const int top = height() - cmdDone->height() - TwipsToPixels(120);
    cmdDone->move(cmdDone->x(), top);
    cmdCancel->move(cmdCancel->x(), top);
    // The pages end 60 twips above the buttons, and the limit of 0 keeps the height from going
    // negative in a very low panel.
    scrPages->setGeometry(0, 0, width(), std::max(0, top - TwipsToPixels(60)));
}

// Locks the panel or releases it, but not symmetrically: locking also turns 1X and 3X off, while
// releasing leaves them as they are, so they need enabling separately. Done and the delete buttons
// come back only when there is something to finish or to delete.
void frmMeasure::EnableControls(bool bEnable) {
    if (bEnable) {
        cmdDone->setEnabled(SessionCounter > 1);
        cmdNCTMeasuresRightDelete->setEnabled(lvwNCTMeasuresRight->topLevelItemCount() > 0);
        cmdNCTMeasuresLeftDelete->setEnabled(lvwNCTMeasuresLeft->topLevelItemCount() > 0);
    } else {
        for (QPushButton* b : {cmdDone, cmdOneMeasure, cmdMultiMeasure, cmdNCTMeasuresRightDelete,
                               cmdNCTMeasuresLeftDelete})
            b->setEnabled(false);
    }
    // Must follow the changes to Done above, because it copies that button's state.
    followDone();
    cmdCancel->setEnabled(bEnable);
    // A pachymeter fault keeps this button off even when the rest of the panel is released. Manual
    // entry copies the resulting state, so it has to be set second.
    cmdCCTMeasure->setEnabled(bEnable && !bPachyFault);
    cmdCCTEnterManually->setEnabled(cmdCCTMeasure->isEnabled());
    for (QWidget* w : {static_cast<QWidget*>(fraCurrValues), static_cast<QWidget*>(fraEye),
                       static_cast<QWidget*>(fraLastValues), static_cast<QWidget*>(fraMeasureStatus),
                       static_cast<QWidget*>(lblEyeL), static_cast<QWidget*>(lblEyeR),
                       static_cast<QWidget*>(lblMeasureStatusL), static_cast<QWidget*>(lblMeasureStatusR),
                       static_cast<QWidget*>(lvwNCTMeasuresRight), static_cast<QWidget*>(lvwNCTMeasuresLeft),
                       static_cast<QWidget*>(opEye[0]), static_cast<QWidget*>(opEye[1])})
        w->setEnabled(bEnable);
    for (QLabel* l : cctLabels_) l->setEnabled(bEnable);
    for (QLineEdit* t : {txtCurrAvgLeft, txtCurrAvgRight, txtCurrLowestLeft, txtCurrLowestRight, txtCurrSDLeft,
                         txtCurrSDRight, txtUMLeft, txtUMRight})
        t->setEnabled(bEnable);
}

// In a quick session the main window's Print and Export follow Done.
void frmMeasure::followDone() {
    // Quick sessions have ID 0; with a patient, Print and Export are not touched here.
    if (context_.CurrentPatientID != 0) return;
    for (const char* key : {"print", "export"})
        if (QAction* a = mainAction(QString::fromLatin1(key))) a->setEnabled(cmdDone->isEnabled());
}

void frmMeasure::PrintMeasurements() { navigator_.openSessionPrintDialog(session_.liveReadings()); }

void frmMeasure::UnloadSignalWindows() { signalWindows_.unloadAll(session_); }

void frmMeasure::setCancelRequested(bool on) {
    // Without a link there is no wait to stop, so the request is dropped.
    if (link_) link_->setCancelRequested(on);
}

void frmMeasure::cmdCancel_Click() {
    // False can also mean that the panel went away while the question was open, so nothing of this
    // object may be used after it.
    if (!cancelConfirmed()) return;
    UnloadSignalWindows();
    unloadPanel();
}

// A patient session with readings asks before they are dropped. The system's
// end requested while the question is open answers it: the system closes the
// question, and asking again would only show it twice while the system waits.
// A session that closed while the question waited (its instrument lost with
// no reading left) has nothing left to cancel.
bool frmMeasure::cancelConfirmed() {
    // Quick sessions and sessions without a reading are cancelled without asking.
    if (context_.CurrentPatientID <= 0 || SessionCounter <= 1) return true;
    const QPointer<frmMeasure> self(this);
    const int requestsBefore = systemEndRequests_;
    const app::MsgResult answer =
        prompts_.message(QStringLiteral("Are you sure you want to cancel?\nThe measurements will be not saved."),
                         app::MsgButtons::YesNo, app::MsgIcon::Question, 2);
    if (!alive(self)) return false;
    // The count is compared with its value before the question. If it was 0 and the system asked
    // to end meanwhile, it is now 1, and the cancel goes ahead even though the answer was not Yes.
    return answer == app::MsgResult::Yes || systemEndRequests_ != requestsBefore;
}

void frmMeasure::unloadPanel() {
    // Does nothing once the unloading has begun, so late callers cannot start it twice. Otherwise
    // ownClose_ tells closeEvent() that the decision is made and no question is needed.
    if (unloading_) return;
    ownClose_ = true;
    close();
}

void frmMeasure::closeEvent(QCloseEvent* e) {
    // A further close that arrives while the steps below run, or after them, is accepted without
    // repeating them.
    if (unloading_) {
        e->accept();
        return;
    }
    if (!ownClose_) {
        // The user cannot be asked while an exchange waits: it is stopped first.
        if (!bIdle) {
            // This close is refused; it only asks the running exchange to stop, and the panel
            // stays open.
            setCancelRequested(true);
            e->ignore();
            return;
        }
        // Only the event is touched after a false result, since the panel itself may no longer
        // exist.
        if (!cancelConfirmed()) {
            e->ignore();
            return;
        }
    }
    ownClose_ = false;
    UnloadSignalWindows();
    unloadSteps();
    e->accept();
    hide();
    // Deletion waits for the event loop, so the object still exists while slots of unloaded() run
    // and while callers such as cmdCancel_Click return through it.
    deleteLater();
    emit unloaded();
}

void frmMeasure::unloadSteps() {
    // Set before anything else, because closing the boxes below can let waiting routines continue,
    // and a close they cause must find the unloading already under way.
    unloading_ = true;
    // A box the session still waits on would answer a session that is over:
    // it goes with the panel, and the routine that waits on it returns to a
    // panel that is going, taking nothing from it.
    app::CloseBoxesOf(this);
    main_.setWindowTitle(app::ApplicationTitle);
    if (comDataXfer && comDataXfer->PortOpen()) comDataXfer->setPortOpen(false);
    // Deleted at once rather than with the panel, whose own deletion comes later; the pointer is
    // cleared so that nothing reaches the popup in between.
    delete m_frmPopup;
    m_frmPopup = nullptr;
    status_.SetStatusText(QString(), 1);
    status_.SetStatusText(QString(), 2);
    navigator_.enableMainMenu(true);
    if (QAction* exportButton = mainAction(QStringLiteral("export"))) exportButton->setEnabled(true);
    // The session's printout goes with the panel; Print stays only for the
    // review window that shows the session saved.
    if (QAction* print = mainAction(QStringLiteral("print")); print && !printHandedToReview_) print->setEnabled(false);
    tmrIdle->stop();
    cctBusy_.reset();
    // A wait still under way returns at once.
    if (link_) link_->setCancelRequested(true);
}

void frmMeasure::tmrStatMsg_Timer() {
    // Stopping itself makes the repeating timer act once per start: the ready text appears three
    // seconds after the timer was started.
    tmrStatMsg->stop();
    setStatusText(QStringLiteral("Ready to take a new measure..."));
}

void frmMeasure::ReportCommEvent() {
    if (!comDataXfer) return;
    // Four event numbers, in two pairs, lead to a message. Every other event leaves the text empty
    // and is passed over, so the link is treated as faulty for these four alone.
    const int event = comDataXfer->CommEvent();
    QString text;
    if (event == 1009 || event == 1004)
        text = QStringLiteral("ERROR: Invalid serial port configuration.\n\nPlease, verify the serial configuration in "
                              "this software and the Veltrano device are correct.");
    else if (event == 8020 || event == 8021)
        text = QStringLiteral("ERROR: While accessing the serial port.\n\nPlease, check the serial port connection.");
    if (text.isEmpty()) return;
    linkFault(text);
}
