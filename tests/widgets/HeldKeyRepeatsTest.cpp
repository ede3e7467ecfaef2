// A key held down presses a button once, whether or not the toolkit marks its
// repeats, and still repeats where repeating is the point: a held letter types,
// a held arrow walks a list.
#include "widgets/HeldKeyRepeats.h"
#include "widgets/FocusedButtonEnter.h"

#include "tests/support/EventWaits.h"
#include "tests/support/KeyboardKeys.h"
#include "tests/support/PersonClick.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

using testing_support::holdKey;
using testing_support::KeyboardKey;
using testing_support::Repeats;

class HeldKeyRepeatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // As the main window installs them: the key rules first, then this one.
        app::FocusedButtonEnter::install(&owner);
        app::HeldKeyRepeats::install(&owner);
        window = std::make_unique<QWidget>();
        window->resize(300, 240);
        button = new QPushButton(QStringLiteral("Go"), window.get());
        button->setObjectName("cmdGo");
        button->setAutoDefault(false);
        button->setGeometry(10, 10, 120, 30);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        box = new QLineEdit(window.get());
        box->setGeometry(10, 50, 200, 25);
        list = new QListWidget(window.get());
        list->setGeometry(10, 90, 200, 140);
        for (int row = 0; row < 10; ++row) list->addItem(QStringLiteral("Row %1").arg(row));
        window->show();
        QApplication::setActiveWindow(window.get());
    }

    QObject owner;
    std::unique_ptr<QWidget> window;
    QPushButton* button = nullptr;
    QLineEdit* box = nullptr;
    QListWidget* list = nullptr;
    int clicks = 0;
};

TEST_F(HeldKeyRepeatsTest, AHeldKeyPressesTheFocusedButtonOnceAndTwoPressesTwice) {
    const struct {
        const char* what;
        KeyboardKey key;
        int presses;  // each held for `repeats` repeats
        int repeats;
        Repeats how;
        int clicks;
    } cases[] = {
        {"Enter held, repeats unmarked", testing_support::kReturnKey, 1, 6, Repeats::Unmarked, 1},
        {"Enter held, repeats marked", testing_support::kReturnKey, 1, 6, Repeats::Marked, 1},
        {"Enter pressed twice", testing_support::kReturnKey, 2, 0, Repeats::Unmarked, 2},
        {"Space held, repeats unmarked", testing_support::kSpaceKey, 1, 6, Repeats::Unmarked, 1},
        {"Space held, repeats marked", testing_support::kSpaceKey, 1, 6, Repeats::Marked, 1},
        {"Space pressed twice", testing_support::kSpaceKey, 2, 0, Repeats::Unmarked, 2},
        {"Space held twice, repeats unmarked", testing_support::kSpaceKey, 2, 4, Repeats::Unmarked, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clicks = 0;
        ASSERT_TRUE(testing_support::clickAsPerson(button));
        ASSERT_EQ(clicks, 1);  // the click that gave it the keys
        clicks = 0;
        for (int press = 0; press < c.presses; ++press) {
            // Space clicks as it is let go, and not before: held, it has not.
            holdKey(c.key, c.repeats, c.how, [&] {
                if (c.key.key == Qt::Key_Space) {
                    EXPECT_EQ(clicks, press);
                }
            });
            ASSERT_TRUE(testing_support::waitUntil([&] { return clicks >= press + 1; }));
        }
        testing_support::letTimersDueWithin(200);
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(HeldKeyRepeatsTest, HeldKeysStillRepeatWhereRepeatingIsThePoint) {
    for (const Repeats how : {Repeats::Unmarked, Repeats::Marked}) {
        SCOPED_TRACE(how == Repeats::Marked ? "marked" : "unmarked");
        box->clear();
        ASSERT_TRUE(testing_support::clickAsPerson(box));
        holdKey(testing_support::kLetterAKey, 4, how);
        EXPECT_EQ(box->text(), QStringLiteral("aaaaa"));
        ASSERT_TRUE(testing_support::clickAsPerson(list, list->visualItemRect(list->item(0)).center()));
        ASSERT_EQ(list->currentRow(), 0);
        holdKey(testing_support::kDownKey, 4, how);
        EXPECT_EQ(list->currentRow(), 5);
    }
}

}  // namespace
