/*
 * Drives the touch popup for an up-down control with real clicks and keys, and reads the result
 * from the control and its partner box. The popup is given its control before it is shown, and its
 * buttons then change that control's value directly.
 */
#include "charting/windows/UpDownControl.h"
#include "touchui/windows/frmUpDown.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using touchui::frmUpDown;

namespace {
// host comes first because the other two are created as its children; it deletes them. A popup
// with host as parent must be declared after this struct, so that it is destroyed before host
// would delete it.
struct SpinOnWindow {
    QWidget host;
    QLineEdit* box = new QLineEdit(&host);
    charting::UpDownControl* spin = new charting::UpDownControl(&host);
    SpinOnWindow(int min, int max, int value) {
        host.setGeometry(100, 100, 200, 80);
        box->setGeometry(10, 10, 60, 24);
        spin->setGeometry(70, 10, 16, 24);
        spin->setBuddy(box);
        spin->setRange(min, max);
        spin->setValue(value);
        host.show();
    }
};
// Finds a button by its object name; a name that no button has gives null.
QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(name); }
}  // namespace

TEST(frmUpDown, StepsOnceAPressAndStopsAtTheBounds) {
    SpinOnWindow w(1, 4, 3);
    frmUpDown popup(&w.host);
    popup.setUpDownControl(w.spin);
    popup.show();
    // The presses build on each other from 3. Presses against a bound are not saved up: after two
    // at 1, a single cmdUp gives 2.
    const struct { const char* key; int value; } presses[] = {
        {"cmdUp", 4}, {"cmdUp", 4}, {"cmdDown", 3}, {"cmdDown", 2}, {"cmdDown", 1}, {"cmdDown", 1}, {"cmdUp", 2}};
    for (const auto& p : presses) {
        QTest::mouseClick(button(&popup, p.key), Qt::LeftButton);
        EXPECT_EQ(w.spin->value(), p.value) << p.key;
        EXPECT_EQ(w.box->text(), QString::number(p.value)) << "the partner box shows it at once";
    }
}

TEST(frmUpDown, EnterEscAndTheCloseKeyCloseItAndTheValueStays) {
    // Key_unknown stands for a click on cmdClose.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_unknown}) {
        SpinOnWindow w(0, 365, 7);
        frmUpDown popup(&w.host);
        popup.setUpDownControl(w.spin);
        popup.show();
        // The value goes from 7 to 8 first, so the last check shows that even Esc does not take
        // the change back.
        QTest::mouseClick(button(&popup, "cmdUp"), Qt::LeftButton);
        if (key == Qt::Key_unknown) QTest::mouseClick(button(&popup, "cmdClose"), Qt::LeftButton);
        else QTest::keyClick(&popup, key);
        EXPECT_FALSE(popup.isVisible()) << key;
        EXPECT_EQ(w.spin->value(), 8);
    }
}

TEST(frmUpDown, StandsLeftOfAControlNearTheRightEdgeAndAboveItNearTheBottom) {
    SpinOnWindow w(0, 10, 5);
    const QRect screen = w.host.screen()->availableGeometry();
    // The spin sits 70 right of and 10 below the host's corner, which puts it about 50 from both
    // screen edges.
    w.host.move(screen.right() - 120, screen.bottom() - 60);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.host));
    frmUpDown popup(&w.host);
    popup.setUpDownControl(w.spin);
    // The popup is never shown here: setUpDownControl alone must have placed it.
    const QPoint control = w.spin->mapToGlobal(QPoint(0, 0));
    EXPECT_LE(popup.frameGeometry().right(), control.x());
    EXPECT_LE(popup.frameGeometry().bottom(), control.y());
}
