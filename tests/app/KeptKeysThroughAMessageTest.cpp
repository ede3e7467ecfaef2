// Keys that only move the keys, pressed while a reading runs, when the
// reading ends with a message on the screen: the instrument refuses it, falls
// silent, or is gone. The message is answered as a person answers it, and the
// kept keys end where the same keys end from 1X with the panel idle. A key or
// a shortcut pressed after kept keys acts after them, never before.
#include "app/DatabaseConnection.h"
#include "app/frmMain.h"
#include "core/FormRegistry.h"
#include "database/MeasurementDatabase.h"
#include "instrument/session/windows/frmMeasure.h"
#include "tests/app/ModalSteps.h"
#include "tests/app/ModalWatch.h"
#include "tests/app/QuickSession.h"
#include "tests/app/WhereTheKeysAre.h"
#include "tests/session/SessionFixture.h"
#include "tests/support/DatabaseFiles.h"
#include "tests/support/InstrumentSimulator.h"
#include "tests/support/PersonClick.h"
#include "tests/support/PersonKeys.h"
#include "tests/support/WindowManagerStandIn.h"
#include "widgets/WindowPrompts.h"

#include <QApplication>
#include <QDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using testing_support::InstrumentSimulator;
using Keys = std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>;

namespace {

const QString NoMeasurement = QStringLiteral("No measurement taken.");
const QString NotAnswering = QStringLiteral("ERROR: Veltrano not responding.");

enum class Answer { Enter, Click };

// Every message box that comes on the screen is noted and answered as a
// person answers it: a question with a click on No, a message with Enter on
// its button or a click there. Once a dialog over the main window has gone
// (a message box or another), the window manager gives the main window back
// its activation when `backWhen` holds: at once, or later, as a busy desktop
// does.
class MessagesOnScreen : public QObject {
public:
    MessagesOnScreen(QWidget& window, Answer answer, std::function<bool()> backWhen = [] { return true; })
        : window_(window), answer_(answer), backWhen_(std::move(backWhen)) {
        qApp->installEventFilter(this);
    }
    ~MessagesOnScreen() override { qApp->removeEventFilter(this); }
    QStringList texts;
    int answered = 0;
    bool settled() const { return answered == texts.size() && QApplication::activeWindow() == &window_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Hide && qobject_cast<QDialog*>(watched)) giveActivationBack();
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (!box || e->type() != QEvent::Show) return false;
        texts.append(box->text());
        QTimer::singleShot(0, box, [this, box] {
            if (QAbstractButton* no = box->button(QMessageBox::No))
                EXPECT_TRUE(testing_support::clickAsPerson(no));
            else if (answer_ == Answer::Click)
                EXPECT_TRUE(testing_support::clickAsPerson(box->button(QMessageBox::Ok)));
            else
                EXPECT_TRUE(testing_support::pressAsPerson(Qt::Key_Return));
            ++answered;
        });
        return false;
    }

private:
    void giveActivationBack() {
        back_ = std::make_unique<testing_support::OnceDuringWaits>([this] {
            if (!backWhen_()) return false;
            window_.activateWindow();
            return true;
        });
    }

    QWidget& window_;
    Answer answer_;
    std::function<bool()> backWhen_;
    std::unique_ptr<testing_support::OnceDuringWaits> back_;
};

// The key the person typed as the message went comes right behind the
// window's activation, once `armed` holds: before anything the activation
// set going has run. (Watching from the test, installed after the program's
// own watches, it sees the activation's focus first.)
class KeyBehindTheActivation : public QObject {
public:
    KeyBehindTheActivation(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers, std::function<bool()> armed)
        : window_(window), key_(key), modifiers_(modifiers), armed_(std::move(armed)) {
        qApp->installEventFilter(this);
    }
    ~KeyBehindTheActivation() override { qApp->removeEventFilter(this); }
    bool done = false;  // the key was pressed and let go, and what it set going has returned

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (posted_ || e->type() != QEvent::FocusIn || !armed_()) return false;
        const bool ofTheWindow = watched == window_.windowHandle() ||
                                 (watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == &window_);
        if (!ofTheWindow) return false;
        posted_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                QTest::keyClick(window_.windowHandle(), key_, modifiers_);
                done = true;
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    QWidget& window_;
    Qt::Key key_;
    Qt::KeyboardModifiers modifiers_;
    std::function<bool()> armed_;
    bool posted_ = false;
};

}  // namespace

class KeptKeysThroughAMessageTest : public QuickSessionTest {
protected:
    void SetUp() override {
        QuickSessionTest::SetUp();
        testing_db::createSeeded(files.file("vtn.mdb"), db::DBConnection());
        app::setPrompts(&windows);  // the messages come on the screen
        main.menuBar()->setVisible(false);  // as the program runs: Alt is the toolbar's
    }
    void TearDown() override {
        closePanel();
        app::setPrompts(&script);
        db::CloseMeasurementDatabase(db::DBConnection());
        QuickSessionTest::TearDown();
    }
    void closePanel() {
        if (main.measuringPanel()) main.measuringPanel()->unloadPanel();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A quick session on that instrument, its head rest at the right eye,
    // with one reading that Space on 1X took, the keys left on 1X.
    [[nodiscard]] bool openWithAReadingBySpace(InstrumentSimulator& instrument) {
        main.comDataXfer().setPortMap(instrument::ComPortMap([&instrument](const QString& key) {
            return key == QStringLiteral("COM3") ? instrument.devicePath() : QString();
        }));
        instrument.actAsFitInstrument(81, session_tests::readingRecord("R"), 60);
        if (!openQuickSessionByMouse() || !testing_support::tabTo("cmdOneMeasure")) return false;
        frmMeasure* panel = main.measuringPanel();
        return testing_support::pressAsPerson(Qt::Key_Space) &&
               testing_support::waitUntil([panel] { return panel->bIdle && panel->measuringSession().count() == 1; });
    }
    bool oneMeasureInUse() const {
        const frmMeasure* panel = main.measuringPanel();
        return panel && panel->findChild<QPushButton*>("cmdOneMeasure")->isEnabled();
    }

    testing_db::Folder files;
    app::WindowPrompts windows{app::forms()};
};

namespace {

enum class End { Refused, Silent, LinkGone };

// The instrument's replies to the next reading: "reading started", then the
// refusal or nothing more.
QList<InstrumentSimulator::Chunk> readingThatEnds(End end) {
    if (end == End::Refused) return {{10, "code,62\r"}, {60, "code,65\r"}};
    return {{0, "code,62\r"}};
}

}  // namespace

// The refused or silent reading sends the instrument home and asks for its
// head rest; the instrument answers once it is home, after the panel is back
// in use, and 1X comes back into use only then. The kept keys go on from 1X
// all the same. With the link gone 1X stays out of use, and the keys still
// go on from there; F10 and Esc give them back to the next control in use,
// where they show. A click on the message's button puts no keys anywhere in
// the window: the kept keys are done as after Enter.
TEST_F(KeptKeysThroughAMessageTest, KeptKeysEndWhereTheSameKeysEndFrom1XWithThePanelIdle) {
    const testing_support::WindowManagerStandIn windowManager;  // the floating message takes no keys
    const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier;
    const Keys tab{{Qt::Key_Tab, none}}, tabTab{{Qt::Key_Tab, none}, {Qt::Key_Tab, none}},
        tabTabTab{{Qt::Key_Tab, none}, {Qt::Key_Tab, none}, {Qt::Key_Tab, none}}, shiftTab{{Qt::Key_Tab, shift}},
        f10Esc{{Qt::Key_F10, none}, {Qt::Key_Escape, none}};
    const struct {
        const char* name;
        End end;
        Keys kept;
        Answer answer;
        const char* after;  // where the same keys end from 1X with the panel idle
    } cases[] = {
        {"refused, Tab", End::Refused, tab, Answer::Enter, "cmdDone"},
        {"refused, Tab Tab", End::Refused, tabTab, Answer::Enter, "cmdCancel"},
        {"refused, Tab Tab Tab", End::Refused, tabTabTab, Answer::Enter, "lvwNCTMeasuresRight"},
        {"refused, Shift+Tab", End::Refused, shiftTab, Answer::Enter, "lvwNCTMeasuresLeft"},
        {"refused, Tab, the message clicked", End::Refused, tab, Answer::Click, "cmdDone"},
        {"refused, Tab Tab, the message clicked", End::Refused, tabTab, Answer::Click, "cmdCancel"},
        {"silent, Tab Tab", End::Silent, tabTab, Answer::Enter, "cmdCancel"},
        {"silent, Shift+Tab, the message clicked", End::Silent, shiftTab, Answer::Click, "lvwNCTMeasuresLeft"},
        {"link gone, Tab", End::LinkGone, tab, Answer::Enter, "cmdDone"},
        {"link gone, Tab Tab, the message clicked", End::LinkGone, tabTab, Answer::Click, "cmdCancel"},
        {"link gone, Shift+Tab", End::LinkGone, shiftTab, Answer::Enter, "lvwNCTMeasuresLeft"},
        {"link gone, F10 and Esc", End::LinkGone, f10Esc, Answer::Enter, "cmdDone"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shortenInstrumentWaits(c.end == End::Refused ? static_cast<int>(testing_support::kHangGuard.count())
                                                     : testing_support::kBeyondAnyStallMs);
        InstrumentSimulator instrument;  // one of its own: a case unplugs it
        ASSERT_TRUE(openWithAReadingBySpace(instrument));
        const QPointer<frmMeasure> panel = main.measuringPanel();
        instrument.answer("remotemeas", readingThatEnds(c.end));
        instrument.holdReply("remotemeas");
        MessagesOnScreen messages(main, c.answer);
        testing_support::OnceDuringWaits keysDuringTheReading([&] {
            if (!instrument.holdingReply()) return false;
            for (const auto& [key, modifiers] : c.kept) EXPECT_TRUE(testing_support::pressAsPerson(key, modifiers));
            instrument.releaseHeldReply();
            if (c.end == End::LinkGone) instrument.hangUp();
            else instrument.holdReply("headrest");  // asked once the reading failed
            return true;
        });
        testing_support::OnceDuringWaits homeAtLast([&] {
            if (!instrument.holdingReply() || !panel || panel->controlsOutOfUse()) return false;
            EXPECT_FALSE(oneMeasureInUse()) << "1X waits for the head rest";
            instrument.releaseHeldReply();
            return true;
        });
        ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Space));
        ASSERT_TRUE(testing_support::waitUntil([&] {
            return keysDuringTheReading.done() && messages.settled() && panel && panel->bIdle &&
                   !panel->controlsOutOfUse() && (c.end == End::LinkGone || oneMeasureInUse());
        }));
        EXPECT_EQ(messages.texts.join(" | ").toStdString(),
                  (c.end == End::Refused ? NoMeasurement : NotAnswering).toStdString());
        EXPECT_EQ(panel->measuringSession().count(), 1);
        EXPECT_EQ(whereTheKeysAre(main), c.after);
        closePanel();
    }
}

// The main window gets the keys back only once the panel is back in use
// after the message: the kept Tab waits for it. A key the person typed as the
// message went comes right behind the activation; it goes its way at once,
// after the Tab, not dropped and never before it: Space presses Done, not 1X
// for an air puff, and Ctrl+P prints with the keys already on Done.
TEST_F(KeptKeysThroughAMessageTest, AKeyTypedAsTheWindowGetsTheKeysBackGoesItsWayAfterTheKeptOnes) {
    const testing_support::WindowManagerStandIn windowManager;  // the floating message takes no keys
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* asked;   // the messages shown, the refusal's first
        const char* opened;  // the dialogs the key opened
    } cases[] = {
        {"Space", Qt::Key_Space, Qt::NoModifier, "No measurement taken. | Do you wish to save this data?", ""},
        {"Ctrl+P", Qt::Key_P, Qt::ControlModifier, "No measurement taken.", "frmPrint2 over cmdDone"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shortenInstrumentWaits();
        InstrumentSimulator instrument;
        ASSERT_TRUE(openWithAReadingBySpace(instrument));
        const QPointer<frmMeasure> panel = main.measuringPanel();
        instrument.answer("remotemeas", readingThatEnds(End::Refused));
        instrument.holdReply("remotemeas");
        MessagesOnScreen messages(main, Answer::Enter, [&] { return !panel || !panel->controlsOutOfUse(); });
        testing_support::OnceDuringWaits tabDuringTheReading([&] {
            if (!instrument.holdingReply()) return false;
            EXPECT_TRUE(testing_support::pressAsPerson(Qt::Key_Tab));
            instrument.releaseHeldReply();
            return true;
        });
        QStringList opened;
        ModalWatch print("frmPrint2", [&](QWidget* dialog) {
            opened << "frmPrint2 over " + (main.focusWidget() ? main.focusWidget()->objectName() : "nothing");
            qobject_cast<QDialog*>(dialog)->reject();
        });
        const KeyBehindTheActivation typed(main, c.key, c.modifiers, [&] {
            return messages.answered == 1 && panel && !panel->controlsOutOfUse();
        });
        const qsizetype readingsAsked = instrument.commands().count("remotemeas");
        ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Space));
        ASSERT_TRUE(testing_support::waitUntil([&] {
            return typed.done && messages.settled() && (!panel || (panel->bIdle && !panel->controlsOutOfUse()));
        }));
        EXPECT_EQ(instrument.commands().count("remotemeas"), readingsAsked + 1) << "no reading after the refused one";
        EXPECT_EQ(messages.texts.join(" | ").toStdString(), c.asked);
        EXPECT_EQ(opened.join(", ").toStdString(), c.opened);
        closePanel();
    }
}

// Ctrl+P stays in use in a quick session while the panel reads a head-rest
// report. Pressed then after a kept Tab, it does nothing, as any key but
// those kept does while they wait: it never prints before the Tab is done.
TEST_F(KeptKeysThroughAMessageTest, AShortcutPressedAfterKeptKeysDoesNotActBeforeThem) {
    const testing_support::WindowManagerStandIn windowManager;  // the floating message takes no keys
    shortenInstrumentWaits();
    InstrumentSimulator instrument;
    ASSERT_TRUE(openWithAReadingBySpace(instrument));
    const QPointer<frmMeasure> panel = main.measuringPanel();
    ASSERT_TRUE(main.toolbarButton("print")->isEnabled()) << "the quick session prints its reading";
    ModalSteps dialogs;
    testing_support::OnceDuringWaits keysDuringTheRead([&] {
        if (!panel || panel->isEnabled()) return false;
        EXPECT_TRUE(testing_support::pressAsPerson(Qt::Key_Tab));
        EXPECT_TRUE(testing_support::pressAsPerson(Qt::Key_P, Qt::ControlModifier));
        return true;
    });
    instrument.send("code,81\r");
    ASSERT_TRUE(testing_support::waitUntil([&] { return keysDuringTheRead.done() && panel->isEnabled() && panel->bIdle; }));
    EXPECT_EQ(dialogs.shown.join(", ").toStdString(), "") << "Ctrl+P pressed after the kept Tab";
    EXPECT_EQ(whereTheKeysAre(main), "cmdDone");
}
