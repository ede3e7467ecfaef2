// The instrument lost in the middle of a session (the cable pulled, the
// instrument switched off or silent): once its message is answered, the
// readings already taken stay in the panel for Done to store, measuring is out
// of use, and the port is left alone; a session without readings closes.
#include "tests/session/SessionFixture.h"
#include "tests/support/PersonKeys.h"

#include "database/engine/Statement.h"
#include "widgets/WindowPrompts.h"
#include "widgets/frmInput.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPointer>
#include <functional>
#include <memory>

using namespace session_tests;
using testing_support::InstrumentSimulator;
using testing_support::OnceDuringWaits;

namespace {

const QString PortError = QStringLiteral("Error while accessing the serial port.\n\nPlease check the serial port connection.");
const QString NotAnswering = QStringLiteral("ERROR: Veltrano not responding.");
const QString SaveQuestion = QStringLiteral("Do you wish to save this data?");
const QString OutOfRange = QStringLiteral("Valid values are between 300 to 1000.");
// The check of the port before a reading has its own text.
const QString PortCheckError =
    QStringLiteral("ERROR: While accessing the serial port.\n\nPlease, check the serial port connection.");

// Every message window that comes on the screen is noted and answered as a
// person answers it, who reads it first: with Enter on its default button once
// it has the keys, or with a click on the button a test chose for its text.
// Whatever the program's timers do while a message is read (the idle poll
// would look twice) is done before the answer, however idle or busy the
// machine.
class AnsweredAsAPerson : public QObject {
public:
    explicit AnsweredAsAPerson(int readingMs) : readingMs_(readingMs) { qApp->installEventFilter(this); }
    ~AnsweredAsAPerson() override { qApp->removeEventFilter(this); }
    void clickFor(const QString& text, QMessageBox::StandardButton button) { clicks_[text] = button; }
    // The message with this text is still being read when the test goes on:
    // nobody answers it.
    void leaveOpen(const QString& text) { leftOpen_ = text; }
    // What the person does right after answering the message with this text,
    // handed on with the answer in one go: it comes as the message closes.
    void thenAtOnce(const QString& text, std::function<void()> act) { atOnce_[text] = std::move(act); }
    QStringList texts;
    bool anyOpen() const { return openOne(); }
    // The message on the screen, with that text if one is given.
    QMessageBox* openOne(const QString& text = {}) const {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w);
                box && box->isVisible() && (text.isEmpty() || box->text() == text))
                return box;
        return nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (!box || e->type() != QEvent::Show) return false;
        texts.append(box->text());
        QTimer::singleShot(0, box, [this, box] { answer(box); });
        return false;
    }

private:
    void answer(QMessageBox* box) {
        const QPointer<QMessageBox> shown(box);
        testing_support::letTimersDueWithin(readingMs_);
        if (!shown || !shown->isVisible() || shown->text() == leftOpen_) return;
        const QString text = shown->text();
        const QMessageBox::StandardButton chosen = clicks_.value(text, QMessageBox::NoButton);
        const bool answered = chosen == QMessageBox::NoButton
                                  ? testing_support::pressAsPersonIn(shown, Qt::Key_Return)
                                  : testing_support::clickAsPerson(shown->button(chosen));
        EXPECT_TRUE(answered) << "the message \"" << text.toStdString() << "\" could not be answered";
        if (answered && atOnce_.contains(text)) atOnce_.take(text)();
        // The program waits in the message's loop: closed, it goes on, and the
        // test ends on that failure instead of waiting out the click's guard.
        if (!answered && shown && shown->isVisible()) shown->done(QMessageBox::NoButton);
    }

    int readingMs_;
    QMap<QString, QMessageBox::StandardButton> clicks_;
    QMap<QString, std::function<void()>> atOnce_;
    QString leftOpen_;
};

}  // namespace

class InstrumentFaultTest : public PanelTest {
protected:
    // Far beyond a silent instrument's time-out and any stall of a busy machine.
    static constexpr int kEndlessAfterMs = 10 * kSilenceTimeOutMs;

    void SetUp() override {
        PanelTest::SetUp();
        panelPrompts = &windows;
    }
    // The panel on a stand-in instrument of its own (a case may unplug it), at
    // the right eye; true when it is idle.
    [[nodiscard]] bool openOn(InstrumentSimulator& instrument, int patientId) {
        port.setPortMap(instrument::ComPortMap([&instrument](const QString& key) {
            return key == QStringLiteral("COM3") ? instrument.devicePath() : QString();
        }));
        instrument.actAsFitInstrument(81, readingRecord("R"), 60);
        return open(patientId);
    }
    // A case's start: the panel open on its own instrument with that many
    // readings, nothing yet said or reviewed.
    [[nodiscard]] bool openWithReadings(InstrumentSimulator& instrument, int readings) {
        if (!openOn(instrument, patient)) return false;
        main.reviews.clear();
        boxes.texts.clear();
        return takeReadings(readings);
    }
    [[nodiscard]] bool takeReadings(int count) {
        for (int n = 1; n <= count; ++n) {
            if (!click("cmdOneMeasure")) return false;
            if (!waitFor([&] { return panel->bIdle && panel->measuringSession().count() == n; })) return false;
        }
        return true;
    }
    // Once the fault's message is answered: the readings are there for Done
    // and Cancel, nothing starts a reading, the port is closed, and no second
    // message comes while the idle poll would have run many times.
    void expectKeptWithoutTheInstrument(int readings) {
        ASSERT_FALSE(panel.isNull());
        ASSERT_TRUE(panel->isVisible()) << "the panel stays open";
        EXPECT_EQ(rows("lvwNCTMeasuresRight"), readings);
        EXPECT_EQ(panel->signalWindows().size(), readings);
        for (const char* name : {"cmdOneMeasure", "cmdMultiMeasure", "cmdCCTMeasure"})
            EXPECT_FALSE(control(name)->isEnabled()) << name;
        EXPECT_TRUE(control("cmdDone")->isEnabled());
        EXPECT_TRUE(control("cmdCancel")->isEnabled());
        EXPECT_TRUE(control("cmdNCTMeasuresRightDelete")->isEnabled());
        EXPECT_FALSE(port.PortOpen());
        const qsizetype told = boxes.texts.size();
        testing_support::letTimersDueWithin(timings.idleIntervalMs * 10);
        EXPECT_EQ(boxes.texts.size(), told) << "the fault is told once";
    }
    // What the fault's message leaves once answered: a session without
    // readings closed and the main window's menu back, one with readings kept.
    void expectClosedOrKept(int readings) {
        if (readings > 0) return expectKeptWithoutTheInstrument(readings);
        EXPECT_TRUE(panel.isNull() || !panel->isVisible()) << "a session without readings closes";
        EXPECT_TRUE(main.mainMenuEnabled);
    }
    // Done with the keys: Tab to it, then Space.
    [[nodiscard]] bool doneByKeys() {
        QApplication::setActiveWindow(&main);
        return testing_support::tabTo("cmdDone") && testing_support::pressAsPerson(Qt::Key_Space);
    }
    int storedReadings() {
        db::Statement st(db, "SELECT COUNT(*) FROM Measures WHERE PatientID = ?");
        st.bind(1, patient);
        return st.next() ? st.value(0).toInt() : -1;
    }

    app::WindowPrompts windows{forms};
    AnsweredAsAPerson boxes{2 * timings.idleIntervalMs};
    std::unique_ptr<testing_support::OnceDuringWaits> unplugOnceStarted;
};

// The idle poll finds the port gone. A patient's session and a quick one keep
// their two readings, and Done stores them as it always does (a quick session
// asks first and takes the patient from the list); with no reading yet the
// session closes on the message.
TEST_F(InstrumentFaultTest, ReadingsOutliveAnUnpluggedInstrumentAndDoneStoresThem) {
    const struct {
        const char* what;
        bool quick;
        int readings;
        QStringList messages;
    } cases[] = {
        {"a patient's session", false, 2, {PortError}},
        {"a quick session", true, 2, {PortError, SaveQuestion}},
        {"a session without readings", false, 0, {PortError}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InstrumentSimulator instrument;
        ASSERT_TRUE(openOn(instrument, c.quick ? 0 : patient));
        main.patientAnswer = patient;
        main.reviews.clear();
        boxes.texts.clear();
        ASSERT_TRUE(takeReadings(c.readings));

        instrument.hangUp();
        ASSERT_TRUE(waitFor([&] { return !boxes.texts.isEmpty() && !boxes.anyOpen(); }));
        ASSERT_NO_FATAL_FAILURE(expectClosedOrKept(c.readings));
        if (c.readings > 0) {
            ASSERT_TRUE(doneByKeys());
            ASSERT_TRUE(waitFor([&] { return (panel.isNull() || !panel->isVisible()) && !boxes.anyOpen(); }));
            ASSERT_EQ(main.reviews.size(), 1);
            EXPECT_EQ(main.reviews[0].first, patient);
        }
        EXPECT_EQ(boxes.texts, c.messages);
        EXPECT_EQ(storedReadings(), c.readings);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(db.Execute("DELETE FROM Measures"), 0);
    }
}

// The instrument falls silent after a reading: asked for its head rest before
// the next, or while it takes one (its link gone after "reading started").
// The not-responding message comes after the reply time-out, and the reading
// taken before stays for Done.
TEST_F(InstrumentFaultTest, AReadingOutlivesAnInstrumentThatFallsSilent) {
    timings.link.replyTimeOutMs = kSilenceTimeOutMs;
    const struct {
        const char* what;
        std::function<void(InstrumentSimulator&)> fault;
    } cases[] = {
        {"no answer to the head-rest question",
         [](InstrumentSimulator& instrument) { instrument.setStandingAnswer("headrest", {}); }},
        {"the link gone during the reading",
         [this](InstrumentSimulator& instrument) {
             instrument.setStandingAnswer("remotemeas", {{10, "code,62\r"}});
             unplugOnceStarted = std::make_unique<testing_support::OnceDuringWaits>([this, &instrument] {
                 if (status.panels.value(1) != "Reading started...") return false;
                 instrument.hangUp();
                 return true;
             });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InstrumentSimulator instrument;
        ASSERT_TRUE(openWithReadings(instrument, 1));
        c.fault(instrument);
        // A wait that never ends would hold the click, and the test, until
        // ctest's limit: one still running far beyond its time-out is ended
        // as the main window's close ends it, and the test fails there.
        QElapsedTimer sincePress;
        sincePress.start();
        const testing_support::OnceDuringWaits endless([&] {
            if (panel.isNull() || panel->bIdle || sincePress.elapsed() < kEndlessAfterMs) return false;
            panel->close();
            return true;
        });
        ASSERT_TRUE(click("cmdOneMeasure"));
        ASSERT_FALSE(endless.done()) << "the wait went on " << kEndlessAfterMs
                                     << " ms, far beyond its time-out, and was ended by closing the panel";
        ASSERT_TRUE(waitFor([&] { return !boxes.texts.isEmpty() && !boxes.anyOpen() && panel && panel->bIdle; }));
        EXPECT_EQ(boxes.texts, QStringList{NotAnswering});
        ASSERT_NO_FATAL_FAILURE(expectKeptWithoutTheInstrument(1));
        EXPECT_EQ(panel->RightCount, 1) << "the reading that was not taken is not counted";

        ASSERT_TRUE(doneByKeys());
        ASSERT_TRUE(waitFor([&] { return panel.isNull() || !panel->isVisible(); }));
        EXPECT_EQ(main.reviews.size(), 1);
        EXPECT_EQ(storedReadings(), 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(db.Execute("DELETE FROM Measures"), 0);
        unplugOnceStarted.reset();
    }
}

// The cable pulled a moment before the person presses 1X or CCT Measure,
// before the idle poll has looked: the port check before the reading finds
// it. The session goes on as after the idle poll's message (its readings
// stay for Done, no probe reading runs); one without readings closes.
TEST_F(InstrumentFaultTest, APortGoneAsAReadingStartsKeepsTheReadingsTaken) {
    app::appContext().bNoPachymeter = false;
    const struct {
        const char* what;
        const char* button;
        int readings;
    } cases[] = {
        {"1X after two readings", "cmdOneMeasure", 2},
        {"CCT Measure after two readings", "cmdCCTMeasure", 2},
        {"1X with no reading yet", "cmdOneMeasure", 0},
        {"CCT Measure with no reading yet", "cmdCCTMeasure", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InstrumentSimulator instrument;
        ASSERT_TRUE(openWithReadings(instrument, c.readings));

        // Pulled and pressed with no event run between: the idle poll cannot look first.
        instrument.hangUp();
        ASSERT_TRUE(click(c.button));
        ASSERT_TRUE(waitFor([&] { return !boxes.texts.isEmpty() && !boxes.anyOpen(); }));
        EXPECT_EQ(boxes.texts, QStringList{PortCheckError});
        ASSERT_NO_FATAL_FAILURE(expectClosedOrKept(c.readings));
        if (c.readings > 0) {
            EXPECT_EQ(control("cmdCCTMeasure")->text().toStdString(), "Measure CCT") << "no probe reading runs";
            ASSERT_TRUE(doneByKeys());
            ASSERT_TRUE(waitFor([&] { return panel.isNull() || !panel->isVisible(); }));
            EXPECT_EQ(main.reviews.size(), 1);
        }
        EXPECT_EQ(storedReadings(), c.readings);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(db.Execute("DELETE FROM Measures"), 0);
    }
}

// After the fault a reading deleted as a person deletes one (its row
// clicked, then the X button or the Delete key, the question answered Yes)
// takes no measuring button back into use: there is no instrument to measure
// with. The last one deleted leaves the eye without readings, where 3X too
// would come back.
TEST_F(InstrumentFaultTest, DeletingAReadingAfterTheFaultKeepsMeasuringOutOfUse) {
    InstrumentSimulator instrument;
    ASSERT_TRUE(openOn(instrument, patient));
    ASSERT_TRUE(takeReadings(2));
    instrument.hangUp();
    ASSERT_TRUE(waitFor([&] { return !boxes.texts.isEmpty() && !boxes.anyOpen(); }));
    ASSERT_NO_FATAL_FAILURE(expectKeptWithoutTheInstrument(2));

    auto* list = control<QTreeWidget>("lvwNCTMeasuresRight");
    const struct {
        const char* what;
        QString question;
        std::function<bool()> remove;
    } cases[] = {
        {"the X button", "Are you sure you want to delete measurement 1 from the RIGHT eye?",
         [this] { return click("cmdNCTMeasuresRightDelete"); }},
        {"the Delete key", "Are you sure you want to delete measurement 2 from the RIGHT eye?",
         [] { return testing_support::pressAsPerson(Qt::Key_Delete); }},
    };
    int left = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.texts.clear();
        boxes.clickFor(c.question, QMessageBox::Yes);
        const QPoint firstRow = list->visualItemRect(list->topLevelItem(0)).center();
        ASSERT_TRUE(testing_support::clickAsPerson(list->viewport(), firstRow));
        ASSERT_TRUE(c.remove());
        ASSERT_TRUE(waitFor([&] { return rows("lvwNCTMeasuresRight") == left - 1 && !boxes.anyOpen(); }));
        --left;
        EXPECT_EQ(boxes.texts, QStringList{c.question});
        EXPECT_FALSE(control("cmdOneMeasure")->isEnabled());
        EXPECT_FALSE(control("cmdMultiMeasure")->isEnabled());
        EXPECT_EQ(panel->measuringSession().count(), left);
    }
}

// The instrument unplugged while the person is at a box the session opened
// and waits on: Enter Manually with a value typed, or the refusal of a value
// out of range still being read. A quick session without readings closes on
// the fault's message, and its box goes with it: nothing it held is taken and
// the routine waiting on it returns to a panel that is going. A session with
// readings stays, and so does its box, whose value then counts.
TEST_F(InstrumentFaultTest, TheBoxASessionWaitsOnGoesWithTheSession) {
    app::appContext().bNoPachymeter = false;
    const struct {
        const char* what;
        int readings;
        const char* typed;
        QString waitedOn;  // the refusal's text, or empty for the input box itself
        QStringList messages;
    } cases[] = {
        {"a value typed, no reading", 0, "550", {}, {PortError}},
        {"a value refused, no reading", 0, "200", OutOfRange, {OutOfRange, PortError}},
        {"a value typed, two readings", 2, "550", {}, {PortError}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InstrumentSimulator instrument;
        ASSERT_TRUE(openOn(instrument, 0));
        ASSERT_TRUE(takeReadings(c.readings));
        boxes.texts.clear();
        boxes.leaveOpen(c.waitedOn);
        const bool ends = c.readings == 0;
        QPointer<QWidget> box;  // the session's box when the link went
        const auto input = [this] { return forms.find<frmInput>("frmInput"); };
        // Typed as a person types, Enter for a value to be refused.
        OnceDuringWaits typed([&] {
            if (!input() || testing_support::keyWindow() != input()->windowHandle()) return false;
            EXPECT_TRUE(testing_support::typeAsPerson(QString::fromLatin1(c.typed)));
            if (!c.waitedOn.isEmpty()) {
                EXPECT_TRUE(testing_support::pressAsPerson(Qt::Key_Return));
            }
            return true;
        });
        OnceDuringWaits unplugged([&] {
            if (!typed.done()) return false;
            box = c.waitedOn.isEmpty() ? static_cast<QWidget*>(input()) : boxes.openOne(c.waitedOn);
            if (!box || !box->isVisible()) return false;
            instrument.hangUp();
            return true;
        });
        // Once the fault is answered and the session has closed or gone on
        // without the instrument, a box still there is answered as a person
        // answers it: Enter, which acts on what it holds. (A box gone with the
        // session has ended the click by then.)
        bool stayed = false;
        OnceDuringWaits leftOver([&] {
            const bool faultDone = ends ? panel.isNull() || !panel->isVisible()
                                        : boxes.texts.contains(PortError) && !port.PortOpen();
            if (!unplugged.done() || !faultDone || boxes.openOne(PortError)) return false;
            stayed = box && box->isVisible();
            if (stayed) {
                EXPECT_TRUE(testing_support::pressAsPersonIn(box, Qt::Key_Return));
            }
            return true;
        });
        ASSERT_TRUE(click("cmdCCTEnterManually"));
        ASSERT_TRUE(unplugged.done());
        EXPECT_EQ(boxes.texts, c.messages);
        EXPECT_EQ(stayed, !ends) << "the box goes with the session, and only with it";
        if (ends) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(panel.isNull());
            EXPECT_TRUE(main.mainMenuEnabled);
        } else {
            EXPECT_EQ(control<QLineEdit>("txtCurrAvgRight")->text(), "550") << "the session takes the value";
            for (frmViewSignal* w : panel->signalWindows()) EXPECT_EQ(w->measure().CCTAvg, 550.0f);
            panel->unloadPanel();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// The person answers the fault's message and at once clicks 1X again, and
// both come to the program in one go (a machine hard at work hands on what
// was done meanwhile): the click comes as the message closes, before the
// session has heard the answer. It finds measuring out of use, so the fault
// is told once, found by the idle poll or by the port check of a click on 1X
// that came first; the session keeps its readings, or closes without them.
TEST_F(InstrumentFaultTest, AClickOn1XThatComesWithTheAnswerTellsTheFaultOnce) {
    const struct {
        const char* what;
        int readings;
        bool pressedAsUnplugged;  // 1X clicked before the idle poll looks
        QString message;
    } cases[] = {
        {"the idle poll's message, two readings", 2, false, PortError},
        {"the idle poll's message, no reading yet", 0, false, PortError},
        {"the port check's message, two readings", 2, true, PortCheckError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InstrumentSimulator instrument;
        ASSERT_TRUE(openWithReadings(instrument, c.readings));
        bool clickedAgain = false;
        boxes.thenAtOnce(c.message, [&] { clickedAgain = testing_support::clickAsPerson(control("cmdOneMeasure")); });
        instrument.hangUp();
        if (c.pressedAsUnplugged) {
            ASSERT_TRUE(click("cmdOneMeasure"));
        }
        ASSERT_TRUE(waitFor([&] { return clickedAgain && !boxes.anyOpen(); }));
        EXPECT_EQ(boxes.texts, QStringList{c.message});
        ASSERT_NO_FATAL_FAILURE(expectClosedOrKept(c.readings));
        if (c.readings > 0) panel->unloadPanel();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The instrument's link goes as 1X is pressed: after the port check found it
// there, while the reading's floating message is being drawn, during which
// the program lets its timers run (a busy desktop takes a while). The fault
// is told once, by the reading that finds no instrument; the session keeps
// its readings, or closes without them.
TEST_F(InstrumentFaultTest, ALinkLostAsAReadingStartsIsToldOnce) {
    const struct {
        const char* what;
        int readings;
    } cases[] = {{"two readings", 2}, {"no reading yet", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InstrumentSimulator instrument;
        ASSERT_TRUE(openWithReadings(instrument, c.readings));
        status.drawingMs = 4 * timings.idleIntervalMs;
        OnceDuringWaits unplugged([&] {
            if (status.statusMessage != QStringLiteral("Waiting for instrument response. Please wait...")) return false;
            instrument.hangUp();
            return true;
        });
        ASSERT_TRUE(click("cmdOneMeasure"));
        ASSERT_TRUE(unplugged.done());
        ASSERT_TRUE(waitFor([&] { return !boxes.texts.isEmpty() && !boxes.anyOpen(); }));
        EXPECT_EQ(boxes.texts, QStringList{NotAnswering});
        ASSERT_NO_FATAL_FAILURE(expectClosedOrKept(c.readings));
        if (c.readings > 0) panel->unloadPanel();
        status.drawingMs = 0;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
