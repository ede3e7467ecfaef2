// The measuring loop: each reading's head-rest check, limits, command, reply
// codes and record, and the signal window that takes the accepted reading.
#include "instrument/session/windows/frmMeasure.h"

#include "core/AppContext.h"
#include "core/NumberText.h"
#include "core/Prompts.h"
#include "core/Waiting.h"
#include "instrument/DeviceCommands.h"
#include "instrument/RawMeasureRecord.h"
#include "instrument/ReplyCodes.h"
#include "instrument/session/windows/frmViewSignal.h"
#include "widgets/StatusDisplay.h"
#include "widgets/WaitCursor.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QTimer>


// Works through the run one reading at a time. Only ReadingEnd::Next carries the loop on. StopRun
// returns without endExchange because each path that yields it has already put the controls back
// and settled whether the idle poll resumes. Unloaded means the panel went away while a step
// waited with events running, so no member may be touched after it; that is why self is tested
// after such steps here and in the methods below.
void frmMeasure::TakeMeasurements(int count) {
    const QPointer<frmMeasure> self(this);
    if (!portReady()) return;
    // The idle poll stops first: a wait of the reading would let it take the
    // instrument's answers, or tell a link lost meanwhile over the reading
    // that is about to find it, and close the session under it.
    tmrIdle->stop();
    const OutOfUseSpan outOfUse(*this);
    app::WaitCursor busy;
    setStatusText(QStringLiteral("Sending commands..."));
    status_.ShowStatusMessage(QStringLiteral("Waiting for instrument response. Please wait..."));
    if (!alive(self)) return;
    for (int i = 1; i <= count; ++i) {
        const ReadingEnd end = takeOneReading(i, count);
        if (end == ReadingEnd::Unloaded || !alive(self)) return;
        if (end == ReadingEnd::StopRun) return;
    }
    endExchange(true);
}

// Controls back, idle again; with startIdle the head-rest poll resumes.
void frmMeasure::endExchange(bool startIdlePoll) {
    EnableControls(true);
    bIdle = true;
    // False comes from the paths that found the link lost and from withinLimits when both eyes are
    // full; in those cases polling the head rest has no further use.
    if (startIdlePoll) startIdle();
}

// The order matters: the head-rest check raises the count of the eye it finds, withinLimits judges
// that raised count, and only then does the measure command go out. A refusal at either check
// therefore never starts the instrument.
frmMeasure::ReadingEnd frmMeasure::takeOneReading(int i, int count) {
    const QPointer<frmMeasure> self(this);
    tmrIdle->stop();
    bIdle = false;
    // Cleared for each reading, so that awaitRecord reacts only to a cancel asked for since this
    // reading began.
    setCancelRequested(false);
    EnableControls(false);
    if (!headrestForReading()) return alive(self) ? ReadingEnd::StopRun : ReadingEnd::Unloaded;
    if (!withinLimits()) return ReadingEnd::StopRun;
    // Only the last reading of a run uses Measure. With a count of 3, readings 1 and 2 send
    // MeasureNoHome and reading 3 sends Measure, after which finishReading waits for the return to
    // the home position.
    link_->SendCommand(i == count ? instrument::commands::Measure : instrument::commands::MeasureNoHome);
    if (!alive(self)) return ReadingEnd::Unloaded;
    QByteArray message;
    const ReadingEnd end = awaitRecord(message);
    if (end != ReadingEnd::Next || !alive(self)) return alive(self) ? end : ReadingEnd::Unloaded;
    return acceptRecord(message, i, count);
}

// Asks for the head rest afresh and counts the reading for that eye before it is taken. On false
// the message has been shown and the controls are back, unless the panel has gone.
bool frmMeasure::headrestForReading() {
    const QPointer<frmMeasure> self(this);
    link_->SendCommand(instrument::commands::Headrest);
    QByteArray text = link_->ReadReply();
    status_.HideStatusMessage();
    if (!alive(self)) return false;
    if (text.isEmpty()) {
        setStatusText(QString());
        prompts_.message(QStringLiteral("ERROR: Veltrano not responding."), app::MsgButtons::OK,
                         app::MsgIcon::Critical);
        if (!alive(self)) return false;
        endExchange(false);
        instrumentLost();
        return false;
    }
    // Kept in the member because withinLimits and undoCount later go by it to know which eye this
    // reading was counted for.
    HeadrestCode = instrument::ParseReplyCodes(text, false);
    const instrument::HeadrestPosition at = instrument::headrestFromReply(HeadrestCode);
    if (at == instrument::HeadrestPosition::Left) {
        // The count is held against MeasuresPerEye and falls again when a reading is deleted; the
        // number labels the row and does not. After three left readings and one deletion, the next
        // has count 3 but row number 4.
        ++LeftCount;
        ++LeftNumber;
        return true;
    }
    if (at == instrument::HeadrestPosition::Right) {
        ++RightCount;
        ++RightNumber;
        return true;
    }
    prompts_.message(QStringLiteral("ERROR:\tThe Forehead Rest has been moved after the reading was started.\n\t"
                                    "Move Forehead Rest fully LEFT or RIGHT and try again."),
                     app::MsgButtons::OK, app::MsgIcon::Exclamation);
    if (!alive(self)) return false;
    // Neither eye was counted on this path, so there is nothing to take back. endExchange(true)
    // would not do here, since it starts the poll before the head-rest command has been sent.
    setStatusText(QStringLiteral("Measurement rejected."));
    EnableControls(true);
    bIdle = true;
    // Its answer is read by the idle poll as a head-rest report.
    link_->SendCommand(instrument::commands::Headrest);
    if (alive(self)) startIdle();
    return false;
}

// The counts already include the reading about to be taken, hence the test for greater than. With
// MeasuresPerEye at 3, a fourth left reading makes LeftCount 4: it is refused and the count set
// back to 3. One full eye refuses only readings of that eye; the other may go on.
bool frmMeasure::withinLimits() {
    bLeftDone = LeftCount > MeasuresPerEye;
    bRightDone = RightCount > MeasuresPerEye;
    QString text;
    if (bLeftDone && bRightDone) {
        text = QStringLiteral("You have reached the maximum number of measurements for both eyes.");
    } else if (HeadrestCode == 80 && bLeftDone) {
        LeftCount = MeasuresPerEye;
        text = QStringLiteral("You have reached the maximum number of measurements for the LEFT eye.");
    } else if (HeadrestCode == 81 && bRightDone) {
        RightCount = MeasuresPerEye;
        text = QStringLiteral("You have reached the maximum number of measurements for the RIGHT eye.");
    } else {
        return true;
    }
    setStatusText(QString());
    prompts_.message(text, app::MsgButtons::OK, app::MsgIcon::Information);
    setStatusText(QStringLiteral("Measurement rejected."));
    endExchange(!(bLeftDone && bRightDone));
    return false;
}

// The record is awaited one time-out from the instrument's last word ("reading
// started"), however late the panel got round to reading that word.
frmMeasure::ReadingEnd frmMeasure::awaitRecord(QByteArray& message) {
    const QPointer<frmMeasure> self(this);
    link_->beginReplySeries();
    for (;;) {
        QByteArray text = link_->ReadSeriesReply();
        if (!alive(self)) return ReadingEnd::Unloaded;
        // Tested before the reply is looked at, so a record that arrives together with a cancel is
        // dropped, and a wait that also ran out is reported as cancelled.
        if (bCancelRequested())
            return readingFailed(QStringLiteral("Measurement cancelled by the user."), app::MsgIcon::Information);
        if (bTimedOut()) return readingFailed(QStringLiteral("ERROR: Veltrano not responding."), app::MsgIcon::Critical);
        const int sum = instrument::ParseReplyCodes(text, false);
        switch (instrument::classifyReadingReply(sum)) {
        case instrument::ReadingReply::ReadingStarted:
            setStatusText(QStringLiteral("Reading started..."));
            [[fallthrough]];
        case instrument::ReadingReply::KeepWaiting:
            continue;
        case instrument::ReadingReply::RecordFollows:
            // The caller's message is filled only here, together with Next; on the other results
            // it stays empty.
            message = text;
            return ReadingEnd::Next;
        case instrument::ReadingReply::Failure:
            return readingFailed(instrument::readingFailureText(sum), app::MsgIcon::Exclamation);
        case instrument::ReadingReply::Unknown:
            setStatusText(QString());
            endExchange(true);
            return ReadingEnd::StopRun;
        }
    }
}

// The reading is given up: its message, the count back, the instrument home.
frmMeasure::ReadingEnd frmMeasure::readingFailed(const QString& text, app::MsgIcon icon) {
    const QPointer<frmMeasure> self(this);
    setStatusText(QString());
    prompts_.message(text, app::MsgButtons::OK, icon);
    failReading();
    // A failed reading ends the whole run, unlike a record that cannot be decoded, after which
    // acceptRecord lets the run go on.
    return alive(self) ? ReadingEnd::StopRun : ReadingEnd::Unloaded;
}

// Takes back what headrestForReading added, count and row number alike. It goes by HeadrestCode,
// so it must run while that still holds this reading's own code: 80 for the left eye, 81 for the
// right.
void frmMeasure::undoCount() {
    if (HeadrestCode == 80) {
        --LeftCount;
        --LeftNumber;
    } else if (HeadrestCode == 81) {
        --RightCount;
        --RightNumber;
    }
}

void frmMeasure::failReading() {
    const QPointer<frmMeasure> self(this);
    undoCount();
    if (!alive(self)) return;
    if (!CheckRS232()) {
        // The port went during the reading: there is no instrument to send home.
        endExchange(false);
        instrumentLost();
        return;
    }
    link_->SendCommand(instrument::commands::HomePosition);
    if (!alive(self)) return;
    link_->SendCommand(instrument::commands::Headrest);
    if (!alive(self)) return;
    // The head rest is read here, ahead of endExchange, so that the idle poll starts only after
    // this exchange is finished.
    ReadHeadrestStatus();
    if (!alive(self)) return;
    endExchange(true);
}

// Turns the record into a reading inside a new, hidden signal window, and enters it in the window
// list and the session only once ProcessSignal has accepted it.
frmMeasure::ReadingEnd frmMeasure::acceptRecord(const QByteArray& message, int i, int count) {
    const QPointer<frmMeasure> self(this);
    instrument::RawMeasureRecord record;
    if (!instrument::RawMeasureRecord::decode(message, record)) {
        undoCount();
        prompts_.message(instrument::dataStreamError(), app::MsgButtons::OK, app::MsgIcon::Critical);
        if (!alive(self)) return ReadingEnd::Unloaded;
        cmdOneMeasure->setEnabled(true);
        cmdMultiMeasure->setEnabled(MeasuresPerEye > 1);
        // Next, not StopRun: the run goes on but the lost reading is not repeated. If the second
        // of three records is unreadable, the run yields two readings at most.
        return ReadingEnd::Next;
    }
    setStatusLabels();
    setStatusText(QStringLiteral("Processing data transferred..."));
    auto* window = new frmViewSignal(db_, prompts_.service(), context_, forms_);
    mdiArea()->addSubWindow(window);
    window->hide();
    // The same number goes into the reading, and addRow stores it in the list row. Clicking a row,
    // selecting a row for a window and deleting a reading all find their counterpart by this tag,
    // so it must stay unique within the session.
    window->setTag(QString::number(SessionCounter));
    session::Reading& r = window->measure();
    r.Tag = SessionCounter;
    r.MeasureDate = QDateTime::currentDateTime();
    r.SessionDate = session_.SessionDate;
    r.PatientID = context_.CurrentPatientID;
    // Has to come before the lines below, which use r.Eye to choose the corneal fields and the row
    // number.
    r.setFromRecord(record);
    window->setEye(r.Eye);
    const bool left = r.Eye == QLatin1String("L");
    r.CCTAvg = app::ValSingle((left ? txtCurrAvgLeft : txtCurrAvgRight)->text());
    r.CCTLowest = app::ValSingle((left ? txtCurrLowestLeft : txtCurrLowestRight)->text());
    r.CCTSD = app::ValSingle((left ? txtCurrSDLeft : txtCurrSDRight)->text());
    window->setMeasureNumber(left ? LeftNumber : RightNumber);
    for (const char* name : {"picData", "picReferences", "cmdDrawProperties", "cmdClose"})
        if (auto* w = window->findChild<QWidget*>(QString::fromLatin1(name))) w->hide();
    if (auto* close = window->findChild<QPushButton*>(QStringLiteral("cmdClose"))) close->setEnabled(false);
    const bool ok = window->ProcessSignal(record.samples.applanation, record.samples.pressure);
    if (!alive(self)) {
        // Until signalWindows_.add below, the panel's window list does not know this window, so
        // each early exit has to delete it here.
        delete window;
        return ReadingEnd::Unloaded;
    }
    if (!ok) {
        delete window;
        return ReadingEnd::Next;
    }
    signalWindows_.add(window);
    connect(window, &frmViewSignal::Activated, this, &frmMeasure::selectRowOf);
    session_.add(window->reading());
    finishReading(window, i, count);
    return alive(self) ? ReadingEnd::Next : ReadingEnd::Unloaded;
}

void frmMeasure::finishReading(frmViewSignal* window, int i, int count) {
    const QPointer<frmMeasure> self(this);
    const session::Reading& r = *window->reading();
    addRow(r);
    // Half the width left beside the panel and half the panel's height: an area 1200 wide with a
    // panel of 300 by 600 gives a window of 450 by 300.
    window->resize((mdiArea()->width() - width()) / 2, height() / 2);
    ArrangeSignalWindows(r.Eye);
    window->show();
    // Clears the mark on all the windows first, so that only the new one ends up selected.
    for (frmViewSignal* w : signalWindows()) w->setSelectWindow(false);
    window->setSelectWindow(true);
    // A disabled main window takes no mouse or key input while the wait for the home position
    // runs.
    main_.setEnabled(false);
    if (i == count) {
        setStatusText(QStringLiteral("Returning to home position..."));
        app::WaitSeconds(timings_.homeWaitSeconds);
    }
    main_.setEnabled(true);
    if (!alive(self)) return;
    // Here the reading is already taken, so a count equal to MeasuresPerEye means the eye is full.
    // With a limit of 3, left 3 and right 1 leads to the right-eye message.
    if (LeftCount < MeasuresPerEye && RightCount < MeasuresPerEye) {
        setStatusText(QStringLiteral("Measured successfully. Ready to take a new one..."));
        if (QAction* exportButton = main_.findChild<QAction*>(QStringLiteral("export"))) exportButton->setEnabled(true);
    } else if (RightCount < MeasuresPerEye) {
        setStatusText(QStringLiteral("Measure successfully. Ready to take a new one from the right eye..."));
    } else if (LeftCount < MeasuresPerEye) {
        setStatusText(QStringLiteral("Measure successfully. Ready to take a new one from the left eye..."));
    } else {
        setStatusText(QStringLiteral("Measures from both eyes has been completed."));
        EnableControls(true);
    }
    setStatusText(QString());
    // Raised only after the window, the reading and the row have taken the current value. A
    // reading rejected earlier leaves its tag to the next one, and cmdDone_Click saves only when
    // the counter is above 1.
    ++SessionCounter;
    link_->SendCommand(instrument::commands::Headrest);
    if (!alive(self)) return;
    ReadHeadrestStatus();
}
