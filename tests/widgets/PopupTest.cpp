// The popup menu host: its items, and events that reach only their owner.
#include "widgets/frmPopup.h"
#include "tests/support/EventWaits.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

QStringList captions(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

// Shows a menu and presses keys in it once it is up.
void pressInMenu(const std::function<void()>& show, QList<int> keys) {
    // Set up before show(), so that the keys can be pressed while show() is waiting in the menu.
    // Returning false while no popup is up presses nothing and leaves the keys for a later try.
    testing_support::OnceDuringWaits press([keys] {
        QWidget* menu = QApplication::activePopupWidget();
        if (!menu) return false;
        for (int k : keys) QTest::keyClick(menu, Qt::Key(k));
        return true;
    });
    show();
}

}  // namespace

TEST(Popup, MenusHoldTheirItemsInOrderWithABoldDefault) {
    frmPopup popup;
    EXPECT_EQ(captions(popup.mnuMeasure()), (QStringList{"Delete", "Delete Session", "Delete BSV", "-", "Cancel"}));
    EXPECT_EQ(captions(popup.mnuPlot()),
              (QStringList{"Signal", "Deviation from the mean", "KC Score", "-", "Cancel"}));
    EXPECT_EQ(popup.mnuMeasure()->defaultAction()->objectName(), "mnuMeasureDelete");
    popup.item("mnuMeasureDelete")->setEnabled(false);
    // Disabling the default item must not hand its role to another one.
    EXPECT_EQ(popup.mnuMeasure()->defaultAction()->objectName(), "mnuMeasureDelete");
    EXPECT_EQ(popup.mnuPlot()->defaultAction()->objectName(), "mnuPlotSignal");
}

TEST(Popup, AChosenItemReachesOnlyItsOwnerAndCancelRaisesNothing) {
    // Both popups have a listener for the delete event, so an event that reached every popup would
    // leave two entries in `heard` instead of one.
    frmPopup measuring, review;
    QStringList heard;
    QObject::connect(&measuring, &frmPopup::PopupMeasureDelete, [&] { heard << "measuring delete"; });
    QObject::connect(&review, &frmPopup::PopupMeasureDelete, [&] { heard << "review delete"; });
    QObject::connect(&review, &frmPopup::PopupMeasureDeleteSess, [&] { heard << "review session"; });
    QObject::connect(&review, &frmPopup::PopupPlotDM, [&] { heard << "review dm"; });

    // The menu opens with no item marked: the first Down marks "Delete", and the second, used
    // below, "Delete Session".
    pressInMenu([&] { measuring.ShowPopupMeasure(); }, {Qt::Key_Down, Qt::Key_Return});
    EXPECT_EQ(heard, QStringList{"measuring delete"});

    heard.clear();
    pressInMenu([&] { review.ShowPopupMeasure(); }, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    EXPECT_EQ(heard, QStringList{"review session"});

    heard.clear();
    // `heard` is not cleared between this menu and the next, so the one check after them covers
    // leaving by Esc and by "Cancel" alike.
    pressInMenu([&] { review.ShowPopupMeasure(); }, {Qt::Key_Escape});
    pressInMenu([&] { review.ShowPopupMeasure(); }, {Qt::Key_Up, Qt::Key_Return});  // "Cancel", the last item
    EXPECT_TRUE(heard.isEmpty());

    // The second item of this menu, "Deviation from the mean", is the one that raises PopupPlotDM.
    pressInMenu([&] { review.ShowPopupPlot(); }, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    EXPECT_EQ(heard, QStringList{"review dm"});
}
