// The corneal-thickness group of the panel: the eyes' last stored values, a
// value typed by the user and a pachymeter reading through the instrument,
// each handed to the signal windows of its eye.
#include "instrument/session/windows/frmMeasure.h"
#include "widgets/BoxAnswers.h"

#include "charting/ChartText.h"
#include "core/AppContext.h"
#include "core/IniFile.h"
#include "core/NumberText.h"
#include "core/Paths.h"
#include "core/Prompts.h"
#include "instrument/DeviceCommands.h"
#include "instrument/PachyReadingRecord.h"
#include "instrument/RawMeasureRecord.h"
#include "instrument/ReplyCodes.h"
#include "instrument/session/CornealThickness.h"
#include "instrument/session/windows/frmViewCCT.h"
#include "instrument/session/windows/frmViewSignal.h"
#include "widgets/StatusDisplay.h"
#include "widgets/WaitCursor.h"
#include "widgets/WindowLayout.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <optional>

using app::makeControl;
using app::place;
using app::TwipsToPixels;

namespace {
// Stands in the boxes for a value not there yet; LoadLastValues leaves it in place for an eye with
// nothing stored.
const QString NoValue = QStringLiteral("---");
const QString MeasureCaption = QStringLiteral("Measure CCT");
// Heights of the two stacked pages in twips. The results height is also the top of the
// corneal-thickness page, so a change here moves that page too.
constexpr int kResultsPageHeightTwips = 6615;
constexpr int kCctPageHeightTwips = 5715;
}  // namespace

// Builds the page once; showCctGroup later decides whether it is seen. Both buttons start
// disabled, and applyInitialHeadrest turns the measure button on only if the device test found no
// pachymeter fault.
void frmMeasure::buildCctPage() {
    QWidget* page = picPanel[1] = makeControl<QWidget>(picPages, "picPanel(1)");
    place(page, 0, 0, 4050, kCctPageHeightTwips);
    fraLastValues = makeControl<QGroupBox>(page, "fraLastValues", QStringLiteral("Last Values"));
    place(fraLastValues, 120, 120, 3300, 735);
    fraCurrValues = makeControl<QGroupBox>(page, "fraCurrValues", QStringLiteral("Current Reading"));
    place(fraCurrValues, 120, 975, 3300, 1575);
    fraEye = makeControl<QGroupBox>(page, "fraEye", QStringLiteral("Eye"));
    place(fraEye, 120, 2670, 3300, 615);
    auto* picEye = makeControl<QWidget>(fraEye, "picEye");
    place(picEye, 120, 210, 3060, 330);
    opEye[0] = makeControl<QRadioButton>(picEye, "opEye(0)", QStringLiteral("Right"));
    opEye[1] = makeControl<QRadioButton>(picEye, "opEye(1)", QStringLiteral("Left"));
    place(opEye[0], 0, 0, 1200, 300);
    place(opEye[1], 1560, 0, 1200, 300);
    // One eye has to be chosen from the start: takeCCTValue looks at the Right button alone and
    // takes anything else as Left.
    opEye[0]->setChecked(true);
    // The boxes are read-only because values reach them through code only. A typed value comes in
    // by a prompt, where its range is checked.
    auto box = [this](QWidget* parent, const char* name, int left, int top) {
        auto* t = makeControl<QLineEdit>(parent, name, NoValue);
        t->setReadOnly(true);
        t->setAlignment(Qt::AlignCenter);
        place(t, left, top, 975, 285);
        return t;
    };
    txtUMRight = box(fraLastValues, "txtUMRight", 240, 390);
    txtUMLeft = box(fraLastValues, "txtUMLeft", 1800, 390);
    txtCurrAvgRight = box(fraCurrValues, "txtCurrAvgRight", 1080, 540);
    txtCurrAvgLeft = box(fraCurrValues, "txtCurrAvgLeft", 2160, 540);
    txtCurrLowestRight = box(fraCurrValues, "txtCurrLowestRight", 1080, 870);
    txtCurrLowestLeft = box(fraCurrValues, "txtCurrLowestLeft", 2160, 870);
    txtCurrSDRight = box(fraCurrValues, "txtCurrSDRight", 1080, 1200);
    txtCurrSDLeft = box(fraCurrValues, "txtCurrSDLeft", 2160, 1200);
    const struct { QWidget* parent; const char* name; const char* caption; int left, top; } labels[] = {
        {fraLastValues, "lblUMLastValueRight", "Right", 240, 210},
        {fraLastValues, "lblUMLastValueLeft", "Left", 1800, 210},
        {fraCurrValues, "lblCurrReadingRight", "Right", 1080, 270},
        {fraCurrValues, "lblCurrReadingLeft", "Left", 2160, 270},
        {fraCurrValues, "lblCurrAvg", "Avg:", 120, 585},
        {fraCurrValues, "lblCurrLowest", "Lowest:", 120, 915},
        {fraCurrValues, "lblCurrSD", "Std. Dev.:", 120, 1245}};
    for (const auto& l : labels) {
        auto* label = makeControl<QLabel>(l.parent, l.name, QString::fromLatin1(l.caption));
        app::placeAt(label, l.left, l.top);
        cctLabels_.append(label);
    }
    cmdCCTMeasure = makeControl<QPushButton>(page, "cmdCCTMeasure", MeasureCaption);
    place(cmdCCTMeasure, 120, 4320, 1500, 375);
    cmdCCTEnterManually = makeControl<QPushButton>(page, "cmdCCTEnterManually", QStringLiteral("Enter Manually"));
    place(cmdCCTEnterManually, 1920, 4320, 1500, 375);
    for (QPushButton* b : {cmdCCTMeasure, cmdCCTEnterManually}) b->setEnabled(false);
    connect(cmdCCTMeasure, &QPushButton::clicked, this, &frmMeasure::cmdCCTMeasure_Click);
    connect(cmdCCTEnterManually, &QPushButton::clicked, this, &frmMeasure::cmdCCTEnterManually_Click);
}

// Without a pachymeter the group is hidden; with one its page lies below the
// results page, so both can be seen at once.
void frmMeasure::showCctGroup() {
    if (context_.bNoPachymeter) {
        for (QWidget* w : {static_cast<QWidget*>(fraLastValues), static_cast<QWidget*>(fraCurrValues),
                           static_cast<QWidget*>(fraEye), static_cast<QWidget*>(cmdCCTMeasure),
                           static_cast<QWidget*>(cmdCCTEnterManually)})
            w->hide();
        picPanel[1]->hide();
        // With this set, deviceStatus does not open its box about a fault that concerns the
        // pachymeter alone.
        bIgnorePachyErrors = true;
        // The scrolled area ends with the results page, so no empty stretch is left below it.
        picPages->resize(picPages->width(), TwipsToPixels(kResultsPageHeightTwips));
        return;
    }
    app::placeAt(picPanel[1], 0, kResultsPageHeightTwips);
    picPanel[1]->show();
    // Room for both pages: 6615 + 5715 = 12330 twips, converted to pixels.
    picPages->resize(picPages->width(), TwipsToPixels(kResultsPageHeightTwips + kCctPageHeightTwips));
}

// Fills the boxes from the current patient's stored averages. An eye without one keeps its dashes.
// The done flags are not touched, so an eye filled from here still counts as lacking a new value
// when takeCCTValue moves the choice.
void frmMeasure::LoadLastValues() {
    const struct { const char* eye; QLineEdit* last; QLineEdit* avg; QLineEdit* lowest; QLineEdit* sd; } eyes[] = {
        {"R", txtUMRight, txtCurrAvgRight, txtCurrLowestRight, txtCurrSDRight},
        {"L", txtUMLeft, txtCurrAvgLeft, txtCurrLowestLeft, txtCurrSDLeft}};
    for (const auto& e : eyes) {
        const std::optional<float> last = session::LastCCTAvg(db_, context_.CurrentPatientID, QString::fromLatin1(e.eye));
        if (!last) continue;
        // Only one number is stored per eye, so it serves as average and lowest alike, with a
        // deviation of 0.
        const QString text = charting::FormatFixed(*last, 0);
        e.last->setText(text);
        e.avg->setText(text);
        e.lowest->setText(text);
        e.sd->setText(QStringLiteral("0"));
    }
}

// One button starts and stops; the tag, not the caption, tells which. MeasureCCT returns only when
// the reading is over, so a Stop click comes in while that call is still waiting for a reply.
void frmMeasure::cmdCCTMeasure_Click() {
    if (cmdCCTMeasureTag_.isEmpty()) {
        // The button reads Stop only once a reading can start.
        if (!portReady()) return;
        // Set before MeasureCCT runs, because both a second click and awaitPachyRecord read the
        // tag during the reading.
        cmdCCTMeasureTag_ = QStringLiteral("*");
        cmdCCTMeasure->setText(QStringLiteral("Stop"));
        MeasureCCT();
        return;
    }
    stopPachymeter();
}

// Stop: the probe is told to end its reading, which then ends on its answer.
void frmMeasure::stopPachymeter() {
    setStatusText(QStringLiteral("Sending cancel command..."));
    const QPointer<frmMeasure> self(this);
    // The flag goes up before the command is sent, so that awaitPachyRecord takes the probe's stop
    // answer as the user's cancel and says so.
    setCancelRequested(true);
    if (link_) link_->SendCommand(instrument::commands::StopPachymeter);
    if (!alive(self)) return;
    // The empty tag also keeps awaitPachyRecord from sending the stop command again on its next
    // pass.
    cmdCCTMeasureTag_.clear();
    cmdCCTMeasure->setText(MeasureCaption);
    cctBusy_.reset();
    cmdCCTEnterManually->setEnabled(true);
}

void frmMeasure::cmdCCTEnterManually_Click() {
    app::InputRequest request;
    request.title = QStringLiteral("Central Corneal Thickness");
    request.prompt = QStringLiteral("Enter value.");
    request.numeric = true;
    request.blockComma = true;
    // The panel can be unloaded while a prompt is open, so each return from one is checked before
    // a member is touched.
    const QPointer<frmMeasure> self(this);
    const std::optional<QString> typed = prompts_.input(request);
    if (!alive(self)) return;
    if (typed) {
        const double value = app::ParseLeadingNumber(*typed);
        // Both limits are excluded: 300 and 1000 are refused, 301 and 999 are taken. A refused
        // value changes nothing, and the user has to press the button again.
        if (value > 300 && value < 1000) {
            const QString text = charting::FormatFixed(value, 0);
            takeCCTValue(text, text, QStringLiteral("0"));
        } else {
            prompts_.message(QStringLiteral("Valid values are between 300 to 1000."), app::MsgButtons::OK,
                             app::MsgIcon::Information);
            if (!alive(self)) return;
        }
    }
    // Reached after a dismissed prompt as well. Done depends on listed readings, not on the
    // thickness: with both lists empty it is disabled even if a value was just taken.
    cmdDone->setEnabled(lvwNCTMeasuresRight->topLevelItemCount() + lvwNCTMeasuresLeft->topLevelItemCount() > 0);
    followDone();
}

// A new value of the chosen eye: its Current Reading boxes, its signal windows'
// average, and the choice moves to the eye that still lacks a value.
void frmMeasure::takeCCTValue(const QString& avg, const QString& lowest, const QString& sd) {
    const bool right = opEye[0]->isChecked();
    (right ? txtCurrAvgRight : txtCurrAvgLeft)->setText(avg);
    (right ? txtCurrLowestRight : txtCurrLowestLeft)->setText(lowest);
    (right ? txtCurrSDRight : txtCurrSDLeft)->setText(sd);
    (right ? bRightDone : bLeftDone) = true;
    const QString eye = right ? QStringLiteral("R") : QStringLiteral("L");
    // Parsed back from the text, so the signal windows get the number the box shows, without the
    // decimals that formatting dropped.
    const float value = app::ValSingle(avg);
    for (frmViewSignal* w : signalWindows())
        if (w->Eye() == eye) w->setCCTAvg(value);
    // Right first, for example: bRightDone is now true and bLeftDone false, so Left is chosen.
    // After the Left value both flags are true and the choice stays where it is.
    if (right && !bLeftDone) opEye[1]->setChecked(true);
    if (!right && !bRightDone) opEye[0]->setChecked(true);
}

// Asked for at the start of each reading; 60000 is the fallback when the settings file has no
// entry.
int frmMeasure::probeReadingTimeOut() const {
    return instrument::ProbeReadingTimeOutMs(app::ReadIniValue(
        app::JoinPath(context_.SharedDataFolder, QStringLiteral("Settings.ini")), QStringLiteral("Device"),
        QStringLiteral("ProbeReadingTimeOut"), QStringLiteral("60000")));
}

// Runs one pachymeter reading from command to result. It needs link_, which portReady has checked.
// The steps after the wait undo the ones before it, and they are skipped once the panel is
// unloading or gone.
void frmMeasure::MeasureCCT() {
    const QPointer<frmMeasure> self(this);
    cctBusy_ = std::make_unique<app::WaitCursor>();
    // The idle poll reads the same port and would take the probe's replies for head-rest reports.
    tmrIdle->stop();
    bIdle = false;
    // A cancel left over from an earlier run would make awaitPachyRecord stop this reading.
    setCancelRequested(false);
    cmdCCTEnterManually->setEnabled(false);
    cmdCancel->setEnabled(false);
    // A measuring run must not start while the pachymeter answers.
    const bool oneEnabled = cmdOneMeasure->isEnabled(), multiEnabled = cmdMultiMeasure->isEnabled();
    for (QPushButton* b : {cmdOneMeasure, cmdMultiMeasure, cmdNCTMeasure}) b->setEnabled(false);
    status_.ShowStatusMessage(QStringLiteral("Ready to Measure..."));
    setStatusText(QStringLiteral("Sending commands..."));
    link_->setTimedOut(false);
    // The ordinary reply time-out is kept and put back at the end; otherwise later exchanges would
    // wait as long as a probe reading does.
    const int interval = link_->timeOutInterval();
    link_->setTimeOutInterval(probeReadingTimeOut());
    link_->SendCommand(instrument::commands::Pachymeter);
    if (!alive(self)) return;
    QByteArray message;
    const PachyEnd end = awaitPachyRecord(message);
    if (end == PachyEnd::Unloaded || !alive(self)) return;
    status_.HideStatusMessage();
    setStatusText(QString());
    // A Stopped end needs nothing here: whatever there was to tell, awaitPachyRecord has told.
    if (end == PachyEnd::Record) {
        cctBusy_.reset();
        takePachyRecord(message);
        if (!alive(self)) return;
    } else if (end == PachyEnd::TimedOut) {
        // The instrument may still be reading when the wait runs out, so it is told to stop before
        // the user is.
        link_->SendCommand(instrument::commands::StopPachymeter);
        if (!alive(self)) return;
        cctBusy_.reset();
        prompts_.message(QStringLiteral("Probe reading time has expired."), app::MsgButtons::OK,
                         app::MsgIcon::Information);
        if (!alive(self)) return;
    }
    link_->setTimeOutInterval(interval);
    bIdle = true;
    cmdCCTEnterManually->setEnabled(true);
    if (SessionCounter > 1) cmdDone->setEnabled(true);
    followDone();
    cmdCancel->setEnabled(true);
    cmdCCTMeasure->setText(MeasureCaption);
    cmdCCTMeasureTag_.clear();
    // Put back as they were, not simply enabled: the head rest may be at the center or the eye may
    // have its full number of readings.
    cmdOneMeasure->setEnabled(oneEnabled);
    cmdMultiMeasure->setEnabled(multiEnabled);
    startIdle();
    // Still needed when the probe stopped without a cancel, the one end that leaves the hourglass
    // up until here.
    cctBusy_.reset();
}

// The replies of a running reading, up to its record or its end, each awaited
// one probe time-out from the instrument's word before it. After Stop the
// instrument's 52 is awaited no longer than a reply's time-out.
frmMeasure::PachyEnd frmMeasure::awaitPachyRecord(QByteArray& message) {
    const QPointer<frmMeasure> self(this);
    QElapsedTimer sinceStop;
    link_->beginReplySeries();
    for (;;) {
        QByteArray text = link_->ReadSeriesReply();
        if (!alive(self)) return PachyEnd::Unloaded;
        switch (instrument::ParseReplyCodes(text, false)) {
        case instrument::PachyReadingStarted:
            setStatusText(QStringLiteral("Reading Started..."));
            break;
        case instrument::PachyRecordFollows:
            // Replies are looked at before the cancel flag, so a record that arrives after Stop
            // still counts as a record.
            message = text;
            return PachyEnd::Record;
        case instrument::PachyStopped:
            if (bCancelRequested()) return pachyCancelled();
            // The probe ended by itself, so no message is shown.
            return PachyEnd::Stopped;
        case instrument::PachyProbeFailure:
            cctBusy_.reset();
            status_.HideStatusMessage();
            setStatusText(QString());
            prompts_.message(QStringLiteral("Pachymeter probe failure, fix and retry."), app::MsgButtons::OK,
                             app::MsgIcon::Exclamation);
            return alive(self) ? PachyEnd::Stopped : PachyEnd::Unloaded;
        // An empty or unknown reply ends nothing by itself; the checks below decide whether to go
        // on waiting.
        default:
            break;
        }
        if (bCancelRequested()) {
            // A close request stops the probe as Stop does.
            if (!cmdCCTMeasureTag_.isEmpty()) stopPachymeter();
            if (!alive(self)) return PachyEnd::Unloaded;
            // Each reply wait returns at once now, so the time-out no longer runs.
            if (!sinceStop.isValid()) sinceStop.start();
            // Measured from the first pass that saw the cancel. If the probe never answers the
            // stop command, the reading ends here as cancelled.
            if (sinceStop.elapsed() >= link_->timings().replyTimeOutMs) return pachyCancelled();
        } else if (bTimedOut()) {
            return PachyEnd::TimedOut;
        }
    }
}

// Hourglass and status go first because the message waits for the user. The result is Stopped, so
// MeasureCCT restores the controls without a second message.
frmMeasure::PachyEnd frmMeasure::pachyCancelled() {
    const QPointer<frmMeasure> self(this);
    cctBusy_.reset();
    status_.HideStatusMessage();
    setStatusText(QString());
    prompts_.message(QStringLiteral("Measurement cancelled by the user."), app::MsgButtons::OK,
                     app::MsgIcon::Information);
    return alive(self) ? PachyEnd::Stopped : PachyEnd::Unloaded;
}

void frmMeasure::takePachyRecord(const QByteArray& message) {
    const QPointer<frmMeasure> self(this);
    instrument::PachyReadingRecord record;
    // A record that cannot be decoded is reported and dropped; the eye keeps its former values.
    if (!instrument::PachyReadingRecord::decode(message, record)) {
        prompts_.message(instrument::dataStreamError(), app::MsgButtons::OK, app::MsgIcon::Critical);
        return;
    }
    // The tag is normally still set here, so a click would try to stop a reading that is already
    // over.
    cmdCCTMeasure->setEnabled(false);
    float average = record.average, sd = record.sd;
    int lowest = record.lowest();
    // Widely spread readings go to the user first: a deviation of 5.0 is taken directly, 5.1 opens
    // the review window.
    if (record.sd > 5) {
        frmViewCCT review(this);
        review.load();
        review.setReadings(record);
        app::RunToAnswer(review);
        if (!alive(self)) return;
        // A tag set by the review window means no value is taken, and the boxes and signal windows
        // stay as they were.
        if (!review.tag().isEmpty()) {
            cmdCCTMeasure->setEnabled(true);
            return;
        }
        // The review's figures replace the record's, since they may differ once the user has been
        // through the readings.
        average = app::ValSingle(review.averageText());
        sd = app::ValSingle(review.sdText());
        lowest = review.Lowest();
    }
    // Whole numbers for average and lowest, one decimal for the deviation: 545, 538 and 3.2, for
    // example.
    takeCCTValue(charting::FormatFixed(average, 0), charting::FormatFixed(lowest, 0), charting::FormatFixed(sd, 1));
    cmdCCTMeasure->setEnabled(true);
}
