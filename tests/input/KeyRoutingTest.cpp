// Where a key the window system hands over goes while a box stands in front
// of a window: to the box, as the person sees it, unless a list or menu is
// open in the box, which keeps the keys it is given.
#include "input/WindowSystemInput.h"

#include <QApplication>
#include <QComboBox>
#include <QShortcut>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qpa/qwindowsysteminterface.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

// The key pressed and let go as the window system hands it on, to the window
// it names: the one it sends the keys to, which need not be the window the
// program has made active.
void keyFromTheWindowSystemTo(QWindow* window, Qt::Key key, quint32 scanCode) {
    static ulong time = 1000;
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QWindowSystemInterface::handleExtendedKeyEvent(window, time += 40, type, key, Qt::NoModifier, scanCode, 0, 0);
    QWindowSystemInterface::flushWindowSystemEvents();
}

class KeyRoutingTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::WindowSystemInput::install();
        behind = std::make_unique<QWidget>();
        behind->setGeometry(100, 100, 400, 300);
        behind->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(behind.get()));
    }

    std::unique_ptr<QWidget> behind;
};

}  // namespace

// Down and Enter in the open list of a box's choice, sent to the list's
// window or, as before the window manager has handed the box the keys, to
// the window behind it: the list takes the second entry and closes, and the
// box stays.
TEST_F(KeyRoutingTest, AKeyInAListOpenInABoxStaysInTheList) {
    for (const bool toTheWindowBehind : {false, true}) {
        SCOPED_TRACE(toTheWindowBehind ? "sent to the window behind" : "sent to the list");
        QDialog box(behind.get());
        auto* choice = new QComboBox(&box);
        choice->addItems({"Default", "Glaucoma", "Cornea"});
        choice->setGeometry(10, 10, 150, 25);
        box.setGeometry(150, 150, 200, 100);
        bool stayed = false;
        int chosen = -1;
        QTimer::singleShot(0, [&] {
            choice->setFocus();
            choice->showPopup();
            QWidget* list = QApplication::activePopupWidget();
            ASSERT_NE(list, nullptr) << "the list did not open";
            QWindow* to = toTheWindowBehind ? behind->windowHandle() : list->window()->windowHandle();
            keyFromTheWindowSystemTo(to, Qt::Key_Down, 116);
            keyFromTheWindowSystemTo(to, Qt::Key_Return, 36);
            chosen = choice->currentIndex();
            stayed = box.isVisible() && !QApplication::activePopupWidget();
            box.reject();
        });
        box.exec();
        EXPECT_EQ(chosen, 1);
        EXPECT_TRUE(stayed) << "the box closed, or the list stayed open";
    }
}

namespace {

// A top-level window of the program's whose Delete, a shortcut of the
// window's own, notes its name: it acts only while the toolkit holds the
// window for the active one, as the program's window shortcuts do.
class Spot : public QWidget {
public:
    Spot(const QString& name, QStringList& deletes, QWidget* over = nullptr)
        : QWidget(over, over ? Qt::Dialog : Qt::Window) {
        setObjectName(name);
        auto* remove = new QShortcut(QKeySequence(Qt::Key_Delete), this);
        connect(remove, &QShortcut::activated, this, [this, &deletes] { deletes << objectName(); });
    }
};

// What the window system does: makes the window (none: no window of the
// program) the active one, as its own event, through the door.
void activatedByTheWindowSystem(QWindow* window) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    QWindowSystemInterface::handleFocusWindowChanged(window, Qt::ActiveWindowFocusReason);
#else
    QWindowSystemInterface::handleWindowActivated(window, Qt::ActiveWindowFocusReason);
#endif
    QWindowSystemInterface::flushWindowSystemEvents();
}

void showAt(QWidget& w, int x) {
    w.setGeometry(x, 100, 200, 150);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    activatedByTheWindowSystem(w.windowHandle());
}

// Where the keys stand as a key comes for the window "gone", which was
// shown, made active and hidden; main and other stay shown throughout.
struct KeysForAGoneWindow {
    const char* name;
    const char* openedOver;  // the window "gone" was opened over: "main", "other" or none
    const char* activeBefore;  // made active just before "gone" was shown
    const char* activeAfter;   // made active once it is hidden; none: no window of the program
    const char* reached;       // the window whose Delete acts
};
void PrintTo(const KeysForAGoneWindow& c, std::ostream* out) { *out << c.name; }

class KeyForAGoneWindow : public ::testing::TestWithParam<KeysForAGoneWindow> {};

}  // namespace

// A key for a window no longer shown reaches, in turn: the program's active
// window; the window the gone one was opened over; the window active before
// it that still shows.
TEST_P(KeyForAGoneWindow, ReachesTheWindowThePersonSeesWithTheKeys) {
    const KeysForAGoneWindow c = GetParam();
    app::WindowSystemInput::install();
    QStringList deletes;
    Spot main("main", deletes), other("other", deletes);
    ASSERT_NO_FATAL_FAILURE(showAt(main, 0));
    ASSERT_NO_FATAL_FAILURE(showAt(other, 300));
    const auto named = [&](const char* name) -> QWidget* {
        return !name ? nullptr : QByteArray(name) == "main" ? static_cast<QWidget*>(&main) : &other;
    };
    activatedByTheWindowSystem(named(c.activeBefore)->windowHandle());
    Spot gone("gone", deletes, named(c.openedOver));
    ASSERT_NO_FATAL_FAILURE(showAt(gone, 600));
    gone.hide();
    QWidget* after = named(c.activeAfter);
    activatedByTheWindowSystem(after ? after->windowHandle() : nullptr);
    keyFromTheWindowSystemTo(gone.windowHandle(), Qt::Key_Delete, 119);
    EXPECT_EQ(deletes, QStringList({c.reached}));
}

INSTANTIATE_TEST_SUITE_P(
    WindowsThatStay, KeyForAGoneWindow,
    ::testing::Values(KeysForAGoneWindow{"TheProgramsActiveWindow", "other", "other", "main", "main"},
                      KeysForAGoneWindow{"TheWindowItWasOpenedOver", "main", "other", nullptr, "main"},
                      KeysForAGoneWindow{"TheWindowActiveBeforeIt", nullptr, "other", nullptr, "other"}),
    [](const ::testing::TestParamInfo<KeysForAGoneWindow>& info) { return std::string(info.param.name); });

// A list that is only hidden between uses may stay the toolkit's active
// window once a box over it closed before the window manager handed it the
// keys, while the window system has them on the main window: Delete there
// reaches the main window, never the hidden list.
TEST(KeyRoutingWithAHiddenActiveWindow, ADeleteForTheMainWindowNeverReachesTheHiddenList) {
    app::WindowSystemInput::install();
    QStringList deletes;
    Spot main("main", deletes);
    ASSERT_NO_FATAL_FAILURE(showAt(main, 0));
    Spot list("list", deletes, &main);
    ASSERT_NO_FATAL_FAILURE(showAt(list, 300));
    list.hide();
    activatedByTheWindowSystem(list.windowHandle());
    ASSERT_EQ(QGuiApplication::focusWindow(), list.windowHandle()) << "the hidden list is not the active window";
    keyFromTheWindowSystemTo(main.windowHandle(), Qt::Key_Delete, 119);
    EXPECT_EQ(deletes, QStringList({"main"}));
}

// The window a key was routed to counts as the last active one: a key for a
// window shown after it and gone again reaches it, not the one active before.
TEST(KeyRoutingWithAHiddenActiveWindow, TheWindowAKeyWasRoutedToIsTheLastActiveOne) {
    app::WindowSystemInput::install();
    QStringList deletes;
    Spot main("main", deletes), other("other", deletes);
    ASSERT_NO_FATAL_FAILURE(showAt(main, 0));
    ASSERT_NO_FATAL_FAILURE(showAt(other, 300));
    Spot box("box", deletes, &main);
    ASSERT_NO_FATAL_FAILURE(showAt(box, 600));
    box.hide();
    activatedByTheWindowSystem(nullptr);
    keyFromTheWindowSystemTo(box.windowHandle(), Qt::Key_Delete, 119);
    ASSERT_EQ(deletes, QStringList({"main"}));
    Spot gone("gone", deletes);
    ASSERT_NO_FATAL_FAILURE(showAt(gone, 600));
    gone.hide();
    activatedByTheWindowSystem(nullptr);
    keyFromTheWindowSystemTo(gone.windowHandle(), Qt::Key_Delete, 119);
    EXPECT_EQ(deletes, QStringList({"main", "main"}));
}
