// The corneal-thickness group of the measuring panel with the pachymeter switch
// off: the last stored values, typed values, and pachymeter readings over the
// simulated instrument.
#include "tests/session/SessionFixture.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/PersonClick.h"
#include "tests/support/TestFiles.h"

#include "instrument/session/windows/frmViewCCT.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <memory>

using namespace session_tests;
using testing_support::OnceDuringWaits;
using app::MsgIcon;

namespace {

// A pachymeter record: the 25 readings (the last one repeated to fill them), average and SD.
QByteArray pachyRecord(QList<int> readings, const QByteArray& average, const QByteArray& sd) {
    while (readings.size() < 25) readings.append(readings.last());
    // The comma after each reading lets the average follow as value 26 and the SD as value 27. At
    // least one reading must be given, since the last one is what fills the list.
    QByteArray text;
    for (int r : readings) text += QByteArray::number(r) + ",";
    return text + average + "," + sd;
}

// Compared letter by letter with the message the panel shows after a stop.
const QString Cancelled = QStringLiteral("Measurement cancelled by the user.");

// Opens the measuring panel on the simulated instrument and plays both sides of a thickness
// measurement: the clicks and typed values of the person, and the replies of the probe. A
// measuring click returns once the reading has ended, so everything that has to happen during it
// is arranged beforehand.
class CCTPanelTest : public PanelTest {
protected:
    // The switch lives in the application's context, outside the fixture. It is set before a panel
    // opens, and TearDown puts it back to true so that it does not leak into other tests.
    void SetUp() override {
        PanelTest::SetUp();
        app::appContext().bNoPachymeter = false;
    }
    void TearDown() override {
        PanelTest::TearDown();
        app::appContext().bNoPachymeter = true;
    }
    // A fit instrument at the right eye, the panel idle on a patient session.
    void openIdle() {
        sim.actAsFitInstrument(81, readingRecord("R"), 60);
        ASSERT_TRUE(open(patient));
        // Opening the panel already sends commands. Their number is kept so that commands() lists
        // just what came afterwards, and the prompts are cleared for the same reason.
        start = sim.commands().size();
        prompts.clear();
    }
    QString box(const char* name) const { return control<QLineEdit>(name)->text(); }
    // The order is average, lowest, SD. The eye is "Right" or "Left", as it ends the control
    // names, for example txtCurrAvgRight.
    QStringList boxes(const char* eye) const {
        const QString e = QString::fromLatin1(eye);
        return {box(("txtCurrAvg" + e).toLatin1()), box(("txtCurrLowest" + e).toLatin1()),
                box(("txtCurrSD" + e).toLatin1())};
    }
    bool leftChosen() const { return control<QRadioButton>("opEye(1)")->isChecked(); }
    // Eye 0 is the right one and 1 the left. The button is scrolled into view first, because the
    // group can lie below the visible part of the pages.
    [[nodiscard]] bool choose(int eye) {
        return testing_support::clickAsPerson(inView(control<QRadioButton>(eye == 0 ? "opEye(0)" : "opEye(1)")),
                                              QPoint(6, 8));
    }
    // Comes back after the reading has ended, well or badly. Replies and dialog handlers must
    // therefore be set up before this call, and results can be checked straight after it.
    [[nodiscard]] bool measureCCT() { return click("cmdCCTMeasure"); }
    // The answer is queued first because the click itself opens the input box.
    [[nodiscard]] bool typeCCT(const QString& text) {
        prompts.answerInput(text);
        return click("cmdCCTEnterManually");
    }
    // Adds a measure of the patient and then writes its average thickness in a second statement. A
    // thickness of 0 stands for a measure without one.
    int storedMeasure(const char* eye, QDateTime session, double cctAvg) {
        testing_db::MeasureRow row;
        row.patientId = patient;
        row.eye = eye;
        row.sessionDate = session;
        const int id = testing_db::addMeasure(db, row);
        EXPECT_EQ(db.Execute("UPDATE Measures SET CCTAvg = ? WHERE MeasureID = ?", {cctAvg, id}), 0);
        return id;
    }
    QList<QByteArray> commands() const { return sim.commands().mid(start); }
    // The panel has taken in the instrument's "code,50": its reading runs.
    bool readingStarted() const { return status.panels.value(1) == "Reading Started..."; }
    // The instrument's replies to the next "remotepachy": the first 10 ms after
    // the command, the others once the panel shows the reading started, so
    // that they never run into the first however busy the machine. `during`
    // looks at the panel then, before they go.
    void answerPachy(QList<QByteArray> replies, std::function<void()> during = {}) {
        // The list is a copy of the caller's, so taking the first reply off leaves exactly the
        // later ones for the function below.
        sim.answer("remotepachy", replies.takeFirst(), 10);
        if (replies.isEmpty() && !during) return;
        // Called again during the panel's waits: false means not yet, true means done. Without
        // this the later replies could not be sent, since the test itself is held up in the
        // measuring click.
        rest = std::make_unique<OnceDuringWaits>([this, replies, during] {
            if (!readingStarted()) return false;
            if (during) during();
            for (const QByteArray& reply : replies) sim.send(reply);
            return true;
        });
    }
    // How many commands the instrument had received when the panel became idle.
    qsizetype start = 0;
    // Kept in the fixture because it must outlive answerPachy: its work is done later, inside the
    // measuring click.
    std::unique_ptr<OnceDuringWaits> rest;
};

// What the three boxes of an eye show while it has no value.
const QStringList NoValues = {"---", "---", "---"};

// The group below the results page makes the pages higher than a small
// screen's window area: they scroll there, with Done and Cancel in view below
// them; a taller window shows them whole.
TEST_F(CCTPanelTest, ThePagesScrollAboveTheDoneRowOnlyInAShortPanel) {
    openIdle();
    const struct { int mainHeight; bool scrolls; } cases[] = {{760, true}, {1000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mainHeight);
        // The main window's new size has to arrive before the panel fits itself to it, and the
        // panel's own layout has to settle before positions are read. Hence events are processed
        // after both steps.
        main.resize(1200, c.mainHeight);
        QCoreApplication::processEvents();
        panel->SetWindowSizeAndPosition();
        QCoreApplication::processEvents();
        auto* pages = control<QScrollArea>("scrPages");
        ASSERT_NE(pages, nullptr);
        EXPECT_EQ(pages->verticalScrollBar()->isVisible(), c.scrolls);
        EXPECT_LE(pages->geometry().bottom(), control("cmdDone")->y()) << "the pages end above the Done row";
        for (const char* name : {"cmdDone", "cmdCancel", "cmdOneMeasure", "lvwNCTMeasuresRight"})
            EXPECT_EQ(testing_support::outOfReach(control<QWidget>(name)).toStdString(), "") << name;
        // Without scrolling, the thickness button can be reached just in the tall window; once
        // scrolled to, it can be reached in both.
        EXPECT_EQ(testing_support::outOfReach(control("cmdCCTEnterManually")).isEmpty(), !c.scrolls);
        EXPECT_EQ(testing_support::outOfReach(inView(control("cmdCCTEnterManually"))).toStdString(), "");
        // Back to the top, so that the next case does not start from a scrolled page.
        pages->verticalScrollBar()->setValue(0);
    }
}

TEST_F(CCTPanelTest, LastValuesComeFromTheNewestSessionWithAThickness) {
    // The right eye's newest session holds 0 and is passed over, so the value comes from February,
    // 555.4, and not from January. The left eye has nothing but a 0 and stays without a value.
    storedMeasure("R", QDateTime(QDate(2023, 1, 5), QTime(9, 0)), 540);
    storedMeasure("R", QDateTime(QDate(2024, 2, 1), QTime(9, 0)), 555.4);
    storedMeasure("R", QDateTime(QDate(2024, 6, 1), QTime(9, 0)), 0);
    storedMeasure("L", QDateTime(QDate(2024, 6, 1), QTime(9, 0)), 0);
    openIdle();
    EXPECT_EQ(box("txtUMRight"), "555");
    // A stored average fills the lowest box too, with an SD of 0, as if it were a single reading.
    EXPECT_EQ(boxes("Right"), (QStringList{"555", "555", "0"}));
    EXPECT_EQ(box("txtUMLeft"), "---");
    EXPECT_EQ(boxes("Left"), NoValues);
    EXPECT_TRUE(control<QWidget>("picPanel(1)")->isVisible());
    EXPECT_GE(control<QWidget>("picPanel(1)")->y(), control<QWidget>("picPanel(0)")->geometry().bottom())
        << "the group lies below the results page";
    EXPECT_TRUE(control("cmdCCTMeasure")->isEnabled());
    EXPECT_FALSE(leftChosen());

    // The last value reaches a new reading of the eye.
    ASSERT_TRUE(click("cmdOneMeasure"));
    ASSERT_TRUE(waitFor([&] { return panel->bIdle && rows("lvwNCTMeasuresRight") == 1; }));
    const session::Reading& r = *panel->measuringSession().readings().at(0);
    // The reading carries the whole number shown in the box, not the stored 555.4.
    EXPECT_EQ(r.CCTAvg, 555.0f);
    EXPECT_EQ(r.CCTLowest, 555.0f);
    EXPECT_EQ(r.CCTSD, 0.0f);
    main.resize(1280, 1000);
    panel->SetWindowSizeAndPosition();
    main.grab().save(testing_support::testOutputDir() + "/measuring_panel_thickness.png");
}

TEST_F(CCTPanelTest, WithoutAPachymeterTheGroupIsHiddenAndReadingsCarryNoThickness) {
    // Undoes what SetUp chose, and has to come before the panel is opened. The stored 555 is there
    // to show that it is ignored.
    app::appContext().bNoPachymeter = true;
    storedMeasure("R", QDateTime(QDate(2024, 2, 1), QTime(9, 0)), 555);
    openIdle();
    EXPECT_FALSE(control<QWidget>("picPanel(1)")->isVisible());
    EXPECT_FALSE(control("cmdCCTMeasure")->isVisible());
    EXPECT_EQ(box("txtUMRight"), "---") << "the last values are not read";
    ASSERT_TRUE(click("cmdOneMeasure"));
    ASSERT_TRUE(waitFor([&] { return panel->bIdle && rows("lvwNCTMeasuresRight") == 1; }));
    const session::Reading& r = *panel->measuringSession().readings().at(0);
    EXPECT_EQ(r.CCTAvg, 0.0f);
    EXPECT_EQ(r.CCTLowest, 0.0f);
    EXPECT_EQ(r.CCTSD, 0.0f);
}

TEST_F(CCTPanelTest, TypedValuesBetween300And1000GoToTheChosenEye) {
    // Both limits are themselves refused: 300 and 1000 bring the message, 301 and 999 are taken.
    const struct { const char* typed; bool taken; } cases[] = {{"300", false}, {"1000", false}, {"301", true}, {"999", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        openIdle();
        ASSERT_TRUE(typeCCT(c.typed));
        if (c.taken) {
            EXPECT_TRUE(prompts.messages().isEmpty());
            EXPECT_EQ(boxes("Right"), (QStringList{c.typed, c.typed, "0"}));
            EXPECT_TRUE(panel->bRightDone);
            EXPECT_TRUE(leftChosen()) << "the choice moves to the eye without a value";
        } else {
            EXPECT_EQ(prompts.messages(), QStringList{"Valid values are between 300 to 1000."});
            EXPECT_EQ(prompts.shown().last().icon, MsgIcon::Information);
            EXPECT_EQ(boxes("Right"), NoValues);
            EXPECT_FALSE(leftChosen());
        }
        // The input box is the first prompt of the case; after a refused value the message follows
        // it, which is why the icon is taken from the last one.
        const auto input = prompts.shown().first();
        EXPECT_EQ(input.kind, "input");
        EXPECT_EQ(input.text, "Enter value.");
        EXPECT_EQ(input.title, "Central Corneal Thickness");
        panel->unloadPanel();
        // The unloaded panel is deleted through a posted event. Running it here removes the old
        // panel before the next case opens its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(CCTPanelTest, TypedValuesReachTheWindowsOfTheirEyeOnly) {
    openIdle();
    ASSERT_TRUE(click("cmdOneMeasure"));
    ASSERT_TRUE(waitFor([&] { return panel->bIdle && rows("lvwNCTMeasuresRight") == 1; }));
    // The window of a reading taken before any thickness was known, so its lowest value is still 0
    // when 512 is typed.
    frmViewSignal* right = panel->signalWindows().at(0);
    ASSERT_TRUE(typeCCT("512"));
    EXPECT_EQ(right->measure().CCTAvg, 512.0f);
    EXPECT_EQ(right->measure().CCTLowest, 0.0f) << "a later value changes the average only";
    EXPECT_EQ(right->findChild<QLabel*>("lblCCT")->text(), "512");
    EXPECT_TRUE(control("cmdDone")->isEnabled());

    ASSERT_TRUE(typeCCT("498"));  // the left eye, chosen after the right value
    EXPECT_EQ(boxes("Left"), (QStringList{"498", "498", "0"}));
    EXPECT_EQ(right->measure().CCTAvg, 512.0f);
    EXPECT_TRUE(leftChosen()) << "both eyes have a value: the choice stays";

    // No answer means the input box was cancelled, which must leave the value already there.
    prompts.answerInput(std::nullopt);
    ASSERT_TRUE(click("cmdCCTEnterManually"));
    EXPECT_EQ(boxes("Left"), (QStringList{"498", "498", "0"}));
}

// What the instrument answers to "remotepachy" and what the panel shows after.
TEST_F(CCTPanelTest, PachymeterReadingsAsTheInstrumentAnswers) {
    // The readings are 540, 0, 530 and then 550 up to the 25th. The 0 is what tells the two paths
    // apart: it counts as the lowest when the values are taken directly, while after a review the
    // lowest is 530. The average is sent by the instrument and not worked out from the readings.
    const QByteArray sd5 = pachyRecord({540, 0, 530, 550}, "541.7", "5");
    const QByteArray sd51 = pachyRecord({540, 0, 530, 550}, "541.7", "5.1");
    // One exchange with the probe: its replies, the button pressed in the review if one is to
    // open, and what the panel must show at the end.
    struct Case {
        const char* what;
        QList<QByteArray> replies;
        QString review;       // "" none, "OK" or "Cancel"
        QStringList right;    // the right Current Reading boxes afterwards
        QStringList messages;
    };
    // An SD of exactly 5 is still taken without a review, and 5.1 opens one. Cutting the record at
    // its last comma removes the SD and leaves 25 + 1 = 26 values, which is refused as a whole.
    const Case cases[] = {
        {"SD 5: no review, lowest is the smallest reading", {"code,50\r", "code,51," + sd5 + "\r"}, "",
         {"542", "0", "5.0"}, {}},
        {"SD 5.1 reviewed and taken", {"code,50\r", "code,51," + sd51 + "\r"}, "OK", {"542", "530", "5.1"}, {}},
        {"SD 5.1 reviewed and dropped", {"code,50\r", "code,51," + sd51 + "\r"}, "Cancel", NoValues, {}},
        {"26 values", {"code,50\r", "code,51," + sd5.left(sd5.lastIndexOf(',')) + "\r"}, "", NoValues,
         {"Error in data stream."}},
        {"probe failure", {"code,53\r"}, "", NoValues, {"Pachymeter probe failure, fix and retry."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openIdle();
        // Opening the panel also writes to the log; once cleared, its first entry belongs to the
        // measurement.
        status.log.clear();
        answerPachy(c.replies);
        bool reviewed = false;
        if (!c.review.isEmpty()) {
            // Registered before the click, because the review opens and closes while the click is
            // still running. Box 0 holds 540 and is marked with a star; box 1 holds the 0 and is
            // grey and unmarked.
            testing_support::whenShown<frmViewCCT>([&](frmViewCCT& d) {
                reviewed = true;
                EXPECT_EQ(d.boxTag(0), "*");
                EXPECT_EQ(d.boxTag(1), "");
                EXPECT_EQ(d.findChild<QLineEdit*>("txtCCTValues(1)")->palette().color(QPalette::Text),
                          frmViewCCT::greyText());
                EXPECT_EQ(d.averageText(), "541.7");
                // A refused press has failed the test; closing the review lets the reading end.
                const char* button = c.review == "OK" ? "cmdOK" : "cmdCancel";
                if (!testing_support::clickAsPerson(d.findChild<QPushButton*>(button))) d.reject();
            });
        }
        ASSERT_TRUE(measureCCT());
        EXPECT_EQ(status.log.value(0), "message: Ready to Measure...");
        EXPECT_EQ(status.statusMessage, "") << "hidden once the probe has answered";
        EXPECT_EQ(reviewed, !c.review.isEmpty());
        EXPECT_EQ(boxes("Right"), c.right);
        EXPECT_EQ(prompts.messages(), c.messages);
        EXPECT_EQ(commands().first(), "remotepachy");
        EXPECT_EQ(control("cmdCCTMeasure")->text(), "Measure CCT");
        EXPECT_TRUE(control("cmdCCTMeasure")->isEnabled());
        EXPECT_TRUE(control("cmdCCTEnterManually")->isEnabled());
        EXPECT_TRUE(control("cmdCancel")->isEnabled());
        EXPECT_TRUE(panel->bIdle);
        // The choice moves to the left eye when the right one has received a value, and stays
        // after a dropped review, a bad record or a probe failure.
        EXPECT_EQ(leftChosen(), c.right != NoValues);
        panel->unloadPanel();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(CCTPanelTest, AReadingForEachEyeLeavesTheChoiceOnTheLeft) {
    openIdle();
    answerPachy({"code,50\r", "code,51," + pachyRecord({560}, "560", "0") + "\r"});
    ASSERT_TRUE(measureCCT());
    EXPECT_TRUE(leftChosen());
    // The first reading moved the choice to the left, so this second one goes there without a
    // click on the eye.
    answerPachy({"code,50\r", "code,51," + pachyRecord({548}, "548", "0") + "\r"});
    ASSERT_TRUE(measureCCT());
    // Measured values show the SD with one decimal, "0.0", where typed ones show "0".
    EXPECT_EQ(boxes("Right"), (QStringList{"560", "560", "0.0"}));
    EXPECT_EQ(boxes("Left"), (QStringList{"548", "548", "0.0"}));
    EXPECT_TRUE(leftChosen());
    // The automatic choice does not lock the eyes: the right one can still be picked by hand.
    ASSERT_TRUE(choose(0));
    EXPECT_FALSE(leftChosen());
}

TEST_F(CCTPanelTest, MeasureButtonsWaitWhileTheProbeReadsAndComeBackAsTheyWere) {
    openIdle();
    ASSERT_TRUE(control("cmdOneMeasure")->isEnabled());
    QMap<QString, bool> during;
    // The states are noted while the probe reads, before its result is sent, and compared after
    // the click has returned. The measuring button alone stays enabled among these, since it then
    // serves as Stop.
    answerPachy({"code,50\r", "code,51," + pachyRecord({560}, "560", "0") + "\r"}, [&] {
        for (const char* name : {"cmdOneMeasure", "cmdMultiMeasure", "cmdCancel", "cmdCCTEnterManually", "cmdCCTMeasure"})
            during[name] = control(name)->isEnabled();
        during["caption Stop"] = control("cmdCCTMeasure")->text() == "Stop";
    });
    ASSERT_TRUE(measureCCT());
    const QMap<QString, bool> expected = {{"cmdOneMeasure", false}, {"cmdMultiMeasure", false}, {"cmdCancel", false},
                                          {"cmdCCTEnterManually", false}, {"cmdCCTMeasure", true}, {"caption Stop", true}};
    EXPECT_EQ(during, expected);
    EXPECT_TRUE(control("cmdOneMeasure")->isEnabled());
    EXPECT_TRUE(control("cmdMultiMeasure")->isEnabled());
    // The idle poll runs again: a head-rest report is read.
    sim.send("code,82\r");
    EXPECT_TRUE(waitFor([&] { return control<QLabel>("lblHeadRestStatus")->text() == "CENTER"; }));
}

TEST_F(CCTPanelTest, SilenceEndsWithTheEmptyCommandAfterTheProbesTimeOut) {
    // Written before the panel opens. The link's own reply time-out is made far longer, so the
    // message about the expired time must come from the probe's limit.
    writeSetting("Device", "ProbeReadingTimeOut=1");
    timings.link.replyTimeOutMs = 30000;
    openIdle();
    // The probe reports that it has started and then says nothing more.
    sim.answer("remotepachy", "code,50\r", 10);
    ASSERT_TRUE(measureCCT());
    EXPECT_EQ(prompts.messages(), QStringList{"Probe reading time has expired."});
    EXPECT_EQ(prompts.shown().last().icon, MsgIcon::Information);
    // The simulated instrument has to take in what was sent before its list of commands is
    // compared.
    ASSERT_TRUE(sim.catchUp());
    EXPECT_EQ(commands(), (QList<QByteArray>{"remotepachy", ""}));
    // The probe's shorter limit must not stay behind as the panel's time-out for other replies.
    EXPECT_EQ(panel->replyTimeOutInterval(), 30000);
    EXPECT_EQ(boxes("Right"), NoValues);
    EXPECT_TRUE(panel->bIdle);
}

TEST_F(CCTPanelTest, StopSendsTheEmptyCommandAndTheReadingEndsCancelled) {
    // A stop can come from the button or from closing the panel, and the instrument may confirm it
    // with 52 or stay silent. Each of these ends with the same message and the same two commands.
    const struct { const char* what; bool answered; bool byClose; } cases[] = {
        {"52 answers", true, false}, {"never answered", false, false}, {"a close request stops it too", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Unanswered, the stop is awaited for a reply's time-out.
        timings.link.replyTimeOutMs = c.answered ? kAnsweredTimeOutMs : kSilenceTimeOutMs;
        openIdle();
        // The stop is an empty command, so the confirmation is tied to the empty text.
        if (c.answered) sim.answer("", "code,52\r", 50);
        QString captionAfterStop;
        // Starts as true, so the later check passes just when close() really refused.
        bool closed = true;
        answerPachy({"code,50\r"}, [&] {
            if (c.byClose) closed = panel->close();
            else EXPECT_TRUE(click("cmdCCTMeasure"));
            // Noted straight after the request: a press on the button changes the caption at once,
            // while a close leaves "Stop" until the reading has ended.
            captionAfterStop = control("cmdCCTMeasure")->text();
        });
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(measureCCT());
        EXPECT_EQ(captionAfterStop, c.byClose ? "Stop" : "Measure CCT");
        EXPECT_EQ(control("cmdCCTMeasure")->text(), "Measure CCT");
        EXPECT_EQ(prompts.messages(), QStringList{Cancelled});
        EXPECT_EQ(commands(), (QList<QByteArray>{"remotepachy", ""}));
        if (c.answered) {
            // Shows that the 52 ended the wait and not the time-out.
            EXPECT_LT(clock.elapsed(), timings.link.replyTimeOutMs);
        }
        if (c.byClose) {
            EXPECT_FALSE(closed) << "the close waits for the reading to end";
        }
        EXPECT_TRUE(control("cmdCancel")->isEnabled());
        EXPECT_TRUE(panel->bIdle);
        // No wait cursor may be left on the application after a cancelled reading.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        panel->unloadPanel();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(CCTPanelTest, RepliesOtherThanThePachymeterCodesArePassedOver) {
    // The panel takes nothing from the joined reply and goes on waiting, so a short probe limit
    // keeps the test quick. The thickness of 560 in that reply never reaches the boxes.
    writeSetting("Device", "ProbeReadingTimeOut=1");
    openIdle();
    // 50 and 51 in one reply add up to 101, which is no code of the reading.
    sim.answer("remotepachy", "code,50\rcode,51," + pachyRecord({560}, "560", "0") + "\r", 10);
    ASSERT_TRUE(measureCCT());
    EXPECT_EQ(prompts.messages(), QStringList{"Probe reading time has expired."});
    EXPECT_EQ(boxes("Right"), NoValues);
}

}  // namespace
