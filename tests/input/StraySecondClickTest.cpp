// A double click's second click presses nothing that came under the pointer
// with the first click, while a double click on one control and clicks
// further apart in time or place act as ever. The clicks and the pointer's
// moves go in through the window system's interface with the time stamps a
// person's carry, so the toolkit pairs them into double clicks as it pairs a
// person's.
#include "input/StraySecondClick.h"

#include "tests/support/WindowSystemClick.h"

#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

int doubleClickMs() { return QGuiApplication::styleHints()->mouseDoubleClickInterval(); }

// What opens under the pointer as Done is clicked.
enum class Opens { ControlInItsPlace, DialogOverIt, ListInADialogOverIt };

const char* nameOf(Opens opens) {
    switch (opens) {
    case Opens::ControlInItsPlace: return "a button shown in its place";
    case Opens::DialogOverIt: return "a dialog's button over it";
    case Opens::ListInADialogOverIt: return "a dialog's list over it";
    }
    return "";
}

class StraySecondClickTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::StraySecondClick::install(&owner);
        ASSERT_NO_FATAL_FAILURE(build());
    }
    // A window with Done, and New Measure hidden in its place.
    void build() {
        dialog.reset();
        mouse.pause();
        firstPressed = secondPressed = 0;
        window = std::make_unique<QWidget>();
        window->setGeometry(100, 100, 400, 300);
        done = button(window.get(), "cmdDone", {10, 250, 120, 40});
        newMeasure = button(window.get(), "cmdNewMeasure", {10, 250, 120, 40});
        newMeasure->hide();
        QObject::connect(newMeasure, &QPushButton::clicked, [this] { ++secondPressed; });
        left = button(window.get(), "cmdLeft", {200, 250, 80, 40});
        right = button(window.get(), "cmdRight", {280, 250, 80, 40});
        QObject::connect(right, &QPushButton::clicked, [this] { ++secondPressed; });
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    static QPushButton* button(QWidget* parent, const char* name, QRect place) {
        auto* b = new QPushButton(QString::fromLatin1(name), parent);
        b->setObjectName(name);
        b->setGeometry(place);
        return b;
    }
    // Done's click opens `opens` with its control right under Done.
    void whenDoneOpens(Opens opens) {
        QObject::connect(done, &QPushButton::clicked, [this, opens] {
            ++firstPressed;
            if (opens == Opens::ControlInItsPlace) {
                done->hide();
                newMeasure->show();
                return;
            }
            dialog = std::make_unique<QWidget>(window.get(), Qt::Dialog);
            dialog->setWindowModality(Qt::ApplicationModal);
            dialog->setGeometry(QRect(done->mapToGlobal(QPoint(-20, -20)), QSize(200, 120)));
            if (opens == Opens::DialogOverIt) {
                auto* yes = button(dialog.get(), "cmdYes", {0, 0, 200, 120});
                QObject::connect(yes, &QPushButton::clicked, [this] { ++secondPressed; });
            } else {
                list = new QListWidget(dialog.get());
                list->setGeometry(0, 0, 200, 120);
                for (int row = 0; row < 6; ++row) list->addItem(QStringLiteral("Row %1").arg(row));
                list->setCurrentRow(-1);
                QObject::connect(list, &QListWidget::itemSelectionChanged, [this] { ++secondPressed; });
            }
            dialog->show();
        });
    }
    QPoint middleOf(QWidget* w) const { return w->mapToGlobal(w->rect().center()); }
    // A dropped second click took its release with it: a click now is a click.
    void expectTheNextClickToPress() {
        mouse.pause();
        mouse.click(middleOf(done));
        EXPECT_EQ(secondPressed, 1) << "the next click was lost";
    }

    QObject owner;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<QWidget> dialog;
    QPushButton* done = nullptr;
    QPushButton* newMeasure = nullptr;
    QPushButton* left = nullptr;
    QPushButton* right = nullptr;
    QPointer<QListWidget> list;
    testing_support::WindowSystemMouse mouse;
    int firstPressed = 0;
    int secondPressed = 0;
};

// Up to just under the double-click time the second click is a double
// click's and presses nothing; from then on it is a click of its own.
TEST_F(StraySecondClickTest, OnlyASecondClickFurtherApartThanADoubleClickPressesWhatCameUnderThePointer) {
    for (const Opens opens : {Opens::ControlInItsPlace, Opens::DialogOverIt, Opens::ListInADialogOverIt}) {
        for (const int apart : {0, 100, 250, doubleClickMs() - 1, doubleClickMs(), doubleClickMs() + 300}) {
            SCOPED_TRACE(testing::Message() << nameOf(opens) << ", clicks " << apart << " ms apart");
            const bool doubleClick = apart < doubleClickMs();
            ASSERT_NO_FATAL_FAILURE(build());
            whenDoneOpens(opens);
            mouse.doubleClick(middleOf(done), apart);
            EXPECT_EQ(firstPressed, 1);
            EXPECT_EQ(secondPressed, doubleClick ? 0 : 1);
            if (doubleClick) expectTheNextClickToPress();
        }
    }
}

// Where the pointer goes between the two clicks of a double click, from the
// first click, and whether the toolkit still pairs them: while it never goes
// further than the double-click distance, 5 pixels, across or down.
struct Drift {
    const char* name;
    std::optional<QPoint> via;  // a place it passes on the way
    QPoint second;              // where the second click lands
    bool paired;
};

const Drift drifts[] = {
    {"none", {}, {0, 0}, true},
    {"2 right, 2 down", {}, {2, 2}, true},
    {"3 right, 3 down", {}, {3, 3}, true},
    {"5 right, 5 down", {}, {5, 5}, true},
    {"5 left, 5 up", {}, {-5, -5}, true},
    {"5 right", {}, {5, 0}, true},
    {"5 down", {}, {0, 5}, true},
    {"6 right", {}, {6, 0}, false},
    {"6 up", {}, {0, -6}, false},
    {"6 right, 6 down", {}, {6, 6}, false},
    {"5 right, 5 down and back", QPoint(5, 5), {0, 0}, true},
    {"20 right and back", QPoint(20, 0), {0, 0}, false},
    // Off the dialog that opened, over the window it blocks.
    {"150 right and back", QPoint(150, 0), {0, 0}, false},
    {"6 down and back to 1 right, 1 down", QPoint(0, 6), {1, 1}, false},
};

// A second click the toolkit pairs with the first presses nothing, however
// the pointer drifted; one it takes for a click of its own presses what came
// under the pointer.
TEST_F(StraySecondClickTest, ASecondClickPressesWhatCameUnderThePointerOnlyOnceItDriftedOutOfTheDoubleClick) {
    for (const Opens opens : {Opens::ControlInItsPlace, Opens::DialogOverIt, Opens::ListInADialogOverIt}) {
        for (const Drift& drift : drifts) {
            SCOPED_TRACE(testing::Message() << nameOf(opens) << ", the pointer moved " << drift.name);
            ASSERT_NO_FATAL_FAILURE(build());
            whenDoneOpens(opens);
            const QPoint first = middleOf(done);
            mouse.click(first);
            if (drift.via) mouse.moveAfter(50, first + *drift.via);
            mouse.clickAfter(drift.via ? 50 : 100, first + drift.second);
            EXPECT_EQ(firstPressed, 1);
            EXPECT_EQ(secondPressed, drift.paired ? 0 : 1)
                << (drift.paired ? "the double click's second click pressed what came under the pointer"
                                 : "a click of its own was dropped");
            if (drift.paired && secondPressed == 0) expectTheNextClickToPress();
        }
    }
}

// A click on a window a box stands in front of presses nothing, yet the
// toolkit pairs the next click with it. Once the box is gone, a click on a
// control within the double-click time is the person's own and presses it,
// also when the control pressed before is gone (the chooser that opened the
// window).
TEST_F(StraySecondClickTest, AClickAfterOneThatABoxKeptFromTheWindowPressesItsControl) {
    QWidget chooser(nullptr, Qt::Dialog);
    chooser.setGeometry(500, 100, 200, 100);
    QPushButton* ok = button(&chooser, "cmdOK", {10, 10, 100, 40});
    QObject::connect(ok, &QPushButton::clicked, &chooser, &QWidget::hide);
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    mouse.click(middleOf(ok));
    ASSERT_FALSE(chooser.isVisible());

    int doneClicks = 0;
    QObject::connect(done, &QPushButton::clicked, [&] { ++doneClicks; });
    QWidget question(window.get(), Qt::Dialog);
    question.setWindowModality(Qt::ApplicationModal);
    question.setGeometry(150, 120, 200, 100);
    question.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&question));
    mouse.pause();
    mouse.click(middleOf(done));
    EXPECT_EQ(doneClicks, 0) << "a click reached the window the question blocks";
    question.hide();
    mouse.clickAfter(150, middleOf(done) + QPoint(2, 1));
    EXPECT_EQ(doneClicks, 1) << "the click on Done was dropped";
}

TEST_F(StraySecondClickTest, ADoubleClickOnOneControlOrOnANeighbourActsAsEver) {
    int doneClicks = 0;
    QObject::connect(done, &QPushButton::clicked, [&] { ++doneClicks; });
    mouse.doubleClick(middleOf(done), 100);
    EXPECT_EQ(doneClicks, 2) << "a double click on a button is two clicks";

    auto* rows = new QListWidget(window.get());
    rows->setGeometry(10, 10, 200, 150);
    for (int row = 0; row < 5; ++row) rows->addItem(QStringLiteral("Row %1").arg(row));
    rows->show();
    int opened = -1;
    QObject::connect(rows, &QListWidget::itemDoubleClicked, [&](QListWidgetItem* item) { opened = rows->row(item); });
    mouse.pause();
    mouse.doubleClick(rows->viewport()->mapToGlobal(rows->visualItemRect(rows->item(2)).center()), 100);
    EXPECT_EQ(opened, 2);

    // Left and right touch: a double click across their edge, nothing
    // having changed under the pointer, presses each.
    int leftClicks = 0;
    QObject::connect(left, &QPushButton::clicked, [&] { ++leftClicks; });
    mouse.pause();
    mouse.click(left->mapToGlobal(QPoint(left->width() - 2, 20)));
    mouse.clickAfter(50, right->mapToGlobal(QPoint(1, 20)));
    EXPECT_EQ(leftClicks, 1);
    EXPECT_EQ(secondPressed, 1);
}

}  // namespace
