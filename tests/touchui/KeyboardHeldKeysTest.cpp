// The physical keys type into the box while the on-screen keyboard is open, and
// a key held there types as it does in the box itself: a held Space, as a held
// letter, types once for each repeat the keyboard sends.
#include "touchui/windows/frmKeyboard.h"
#include "tests/support/EventWaits.h"
#include "tests/support/KeyboardKeys.h"
#include "input/HeldKeyRepeats.h"

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

using testing_support::Repeats;

TEST(KeyboardHeldKeys, AHeldSpaceOrLetterTypesOnceForEachRepeat) {
    QObject owner;
    app::HeldKeyRepeats::install(&owner);  // as the main window installs it
    const struct {
        const char* what;
        const testing_support::KeyboardKey& key;
        Repeats how;
        QString typed;
    } cases[] = {
        {"Space, repeats marked", testing_support::kSpaceKey, Repeats::Marked, QStringLiteral("    ")},
        {"Space, repeats unmarked", testing_support::kSpaceKey, Repeats::Unmarked, QStringLiteral("    ")},
        {"a letter, repeats unmarked", testing_support::kLetterAKey, Repeats::Unmarked, QStringLiteral("aaaa")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget host;
        auto* box = new QLineEdit(&host);
        host.show();
        touchui::frmKeyboard keyboard(&host);
        keyboard.setTextEdit(box);
        keyboard.show();
        keyboard.activateWindow();
        ASSERT_TRUE(testing_support::waitUntil([&] { return QApplication::activeWindow() == &keyboard; }));
        testing_support::holdKey(c.key, 3, c.how);
        EXPECT_EQ(box->text().toStdString(), c.typed.toStdString());
    }
}
