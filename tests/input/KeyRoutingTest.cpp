// Where a key the window system hands over goes while a box stands in front
// of a window: to the box, as the person sees it, unless a list or menu is
// open in the box, which keeps the keys it is given.
#include "input/WindowSystemInput.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qpa/qwindowsysteminterface.h>
#include <gtest/gtest.h>

#include <memory>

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
