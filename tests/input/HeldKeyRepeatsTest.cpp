// A key held down acts once, whether or not the toolkit marks its repeats, in
// every window they reach: the repeats press no button, focused or default,
// confirm no list and close no dialog, also in a window the first press
// opened; they still repeat where repeating is the point: a held letter
// types, a held arrow walks a list. A Space let go on a button clicks before
// whatever the person does next.
#include "input/FocusedButtonEnter.h"
#include "input/HeldKeyRepeats.h"
#include "widgets/WindowPrompts.h"

#include "core/FormRegistry.h"
#include "tests/support/EventWaits.h"
#include "tests/support/KeyboardKeys.h"
#include "tests/support/PersonClick.h"
#include "tests/support/PersonKeys.h"
#include "tests/support/WindowSystemClick.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using testing_support::holdKey;
using testing_support::KeyboardKey;
using testing_support::Repeats;

const KeyboardKey kEscapeKey{Qt::Key_Escape, 9, QStringLiteral("\x1b")};
const KeyboardKey kBackspaceKey{Qt::Key_Backspace, 22, QStringLiteral("\b")};
const KeyboardKey kTabKey{Qt::Key_Tab, 23, QStringLiteral("\t")};
const KeyboardKey kF5Key{Qt::Key_F5, 71, QString()};
const KeyboardKey kHomeKey{Qt::Key_Home, 110, QString()};
const KeyboardKey kDeleteKey{Qt::Key_Delete, 119, QStringLiteral("\x7f")};

constexpr int kRepeats = 6;

const char* nameOf(Repeats how) { return how == Repeats::Marked ? "repeats marked" : "repeats unmarked"; }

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
        box->setObjectName("txtBox");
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

// A scanner or a typing macro presses one key twice within a millisecond: its
// release and second press look like a held key's repeat, and the toolkit may
// mark them so. A repeat never comes sooner than the keyboard's repeat delay
// after the key went down: both presses act.
TEST_F(HeldKeyRepeatsTest, AKeyPressedTwiceWithinAMillisecondActsTwice) {
    const KeyboardKey digit0{Qt::Key_0, 19, QStringLiteral("0")};
    const KeyboardKey digit1{Qt::Key_1, 10, QStringLiteral("1")};
    for (const Repeats how : {Repeats::Unmarked, Repeats::Marked}) {
        SCOPED_TRACE(nameOf(how));
        for (const KeyboardKey& key : {testing_support::kReturnKey, testing_support::kSpaceKey}) {
            SCOPED_TRACE(key.key == Qt::Key_Space ? "Space twice on the button" : "Enter twice on the button");
            ASSERT_TRUE(testing_support::clickAsPerson(button));
            clicks = 0;
            testing_support::typeAtOnce({key, key}, how);
            testing_support::letTimersDueWithin(200);
            EXPECT_EQ(clicks, 2);
        }
        box->clear();
        ASSERT_TRUE(testing_support::clickAsPerson(box, QPoint(5, 5)));
        testing_support::typeAtOnce({digit1, digit0, digit0, digit1}, how);
        EXPECT_EQ(box->text(), QStringLiteral("1001"));
    }
}

// Each held down for kRepeats repeats where it was pressed.
TEST_F(HeldKeyRepeatsTest, HeldKeysStillRepeatWhereRepeatingIsThePoint) {
    auto* text = new QPlainTextEdit(window.get());
    text->setObjectName("txtLines");
    text->setGeometry(220, 10, 70, 220);
    text->show();
    const struct {
        const char* what;
        QWidget* where;
        const char* typedFirst;
        bool home;  // then the caret goes to the start of the text with Home
        KeyboardKey key;
        const char* text;  // what the box holds then, with an "x" typed after the key
        int row;           // the list's row then
    } cases[] = {
        {"a letter in a box", box, "", false, testing_support::kLetterAKey, "aaaaaaax", -1},
        {"Space in a box", box, "", false, testing_support::kSpaceKey, "       x", -1},
        {"Backspace in a box", box, "abcdefghi", false, kBackspaceKey, "abx", -1},
        {"Delete in a box", box, "abcdefghi", true, kDeleteKey, "xhi", -1},
        {"Enter in text of several lines", text, "", false, testing_support::kReturnKey, "\n\n\n\n\n\n\nx", -1},
        {"Down in a list", list, "", false, testing_support::kDownKey, "", 7},
    };
    for (const Repeats how : {Repeats::Unmarked, Repeats::Marked}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", " + nameOf(how));
            box->clear();
            text->clear();
            if (c.where == list) {
                ASSERT_TRUE(testing_support::clickAsPerson(list, list->visualItemRect(list->item(0)).center()));
                ASSERT_EQ(list->currentRow(), 0);
            } else {
                ASSERT_TRUE(testing_support::clickAsPerson(c.where, QPoint(5, 5)));
                ASSERT_TRUE(testing_support::typeAsPerson(QString::fromLatin1(c.typedFirst)));
                if (c.home) testing_support::pressKey(kHomeKey);
            }
            holdKey(c.key, kRepeats, how);
            if (c.where == list) {
                EXPECT_EQ(list->currentRow(), c.row);
                continue;
            }
            ASSERT_TRUE(testing_support::typeAsPerson(QStringLiteral("x")));
            EXPECT_EQ(c.where == box ? box->text() : text->toPlainText(), QString::fromLatin1(c.text));
        }
    }
}


// A Space let go on a check box clicks it before whatever comes next, though
// the release waits a moment for a repeat's press: a click on another control,
// a key that moves the keys, a command's shortcut, each within that moment.
TEST_F(HeldKeyRepeatsTest, WhatFollowsASpaceLetGoComesAfterItsClick) {
    auto* first = new QCheckBox(QStringLiteral("Confirm on exit"), window.get());
    first->setObjectName("chkFirst");
    first->setGeometry(140, 10, 150, 25);
    auto* second = new QCheckBox(QStringLiteral("Second"), window.get());
    second->setObjectName("chkSecond");
    second->setGeometry(140, 40, 150, 25);
    auto* command = new QAction(window.get());
    command->setShortcut(QKeySequence(Qt::Key_F5));
    window->addAction(command);
    for (QCheckBox* box : {first, second}) {
        box->adjustSize();  // a check box takes clicks on its box and its text only
        box->show();
    }
    QStringList seen;  // what happened, in order
    QObject::connect(first, &QCheckBox::toggled, [&seen] { seen << "first clicked"; });
    QObject::connect(second, &QCheckBox::toggled, [&seen] { seen << "second clicked"; });
    QObject::connect(command, &QAction::triggered, [&] {
        seen << (first->isChecked() ? "command, first checked" : "command, first unchecked");
    });
    const struct {
        const char* what;
        std::function<void()> next;
        const char* seen;
    } cases[] = {
        {"a click on the second check box",
         [&] { ASSERT_TRUE(testing_support::clickThroughTheWindowSystem(second)); },
         "first clicked, second clicked"},
        {"Tab", [] { testing_support::pressKey(kTabKey); }, "first clicked"},
        {"a command's shortcut", [] { testing_support::pressKey(kF5Key); }, "first clicked, command, first checked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        first->setChecked(false);
        second->setChecked(false);
        ASSERT_TRUE(testing_support::tabTo("chkFirst"));
        seen.clear();
        testing_support::pressKey(testing_support::kSpaceKey);
        c.next();
        testing_support::letTimersDueWithin(200);
        EXPECT_EQ(seen.join(", ").toStdString(), c.seen);
        EXPECT_TRUE(first->isChecked());
    }
}

// A name box, as Add new opens one: its text, OK (the default) and Cancel.
struct NameBox : QDialog {
    explicit NameBox(QWidget* parent) : QDialog(parent) {
        setObjectName("dlgName");
        name = new QLineEdit(this);
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setDefault(true);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(name);
        layout->addWidget(ok);
        layout->addWidget(cancel);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        name->setFocus();
    }
    QLineEdit* name = nullptr;
};

// Keys typed on at once after a Space let go on a button that opens a box:
// they come in one batch behind the Space's release, which waits a moment for
// a repeat's press, and meanwhile the box is not even open. Each reaches the
// box the click opens, in the order typed; none reaches the window behind.
TEST_F(HeldKeyRepeatsTest, KeysTypedAtOnceAfterASpaceReachTheBoxItsClickOpens) {
    const KeyboardKey k{Qt::Key_K, 45, QStringLiteral("k")};
    const KeyboardKey i{Qt::Key_I, 31, QStringLiteral("i")};
    const KeyboardKey o{Qt::Key_O, 32, QStringLiteral("o")};
    QStringList seen;  // how each box ended, and with what text
    QObject::connect(button, &QPushButton::clicked, [&] {
        NameBox box(window.get());
        const bool accepted = box.exec() == QDialog::Accepted;
        seen << QStringLiteral("%1 \"%2\"").arg(accepted ? "accepted" : "cancelled", box.name->text());
    });
    // The keys after the Space the window behind the box was given: the
    // button has its keys.
    struct KeyCount : QObject {
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() != Qt::Key_Space) ++presses;
            return false;
        }
        int presses = 0;
    } keysBehind;
    button->installEventFilter(&keysBehind);
    const struct {
        const char* what;
        QList<KeyboardKey> typed;
        const char* seen;
    } cases[] = {
        {"a name and Enter", {k, i, k, o, testing_support::kReturnKey}, "accepted \"kiko\""},
        {"Esc", {kEscapeKey}, "cancelled \"\""},
        {"Tab to OK, Tab to Cancel and Space", {kTabKey, kTabKey, testing_support::kSpaceKey}, "cancelled \"\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // As a window manager does once a box closes, the window behind has the keys again.
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(testing_support::tabTo("cmdGo"));
        seen.clear();
        keysBehind.presses = 0;
        testing_support::typeAtOnce(QList<KeyboardKey>{testing_support::kSpaceKey} + c.typed, Repeats::Unmarked);
        testing_support::letTimersDueWithin(200);
        EXPECT_EQ(seen.join(", ").toStdString(), c.seen);
        EXPECT_EQ(keysBehind.presses, 0);
    }
}

// A list to confirm, as the patient list is: the keys on its rows, the first
// chosen, and a default button that confirms it.
struct ListToConfirm : QDialog {
    ListToConfirm() {
        setObjectName("dlgList");
        rows = new QListWidget(this);
        rows->addItems({QStringLiteral("Roe, John"), QStringLiteral("Moss, Mia")});
        rows->setCurrentRow(0);
        auto* confirm = new QPushButton(QStringLiteral("Select"), this);
        confirm->setDefault(true);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(rows);
        layout->addWidget(confirm);
        connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
        rows->setFocus();
    }
    QListWidget* rows = nullptr;
};

// A scene: a window, a key held in it with its repeats, and what the person
// saw. The first press of the key may open a window with a loop of its own,
// where the repeats then go.
class HeldKeyScenes : public HeldKeyRepeatsTest {
protected:
    // What a window manager does for a window shown: it gets the keys.
    [[nodiscard]] static bool shownWithTheKeys(QWidget& w) {
        w.show();
        w.activateWindow();
        return testing_support::waitUntil([&w] {
            return QApplication::activeWindow() == &w && QGuiApplication::focusWindow() == w.windowHandle();
        });
    }
    // Once `dialog` is the modal window with the keys, does `act` from within
    // its loop.
    static std::unique_ptr<testing_support::OnceDuringWaits> whenUp(const QWidget& dialog, std::function<void()> act) {
        return std::make_unique<testing_support::OnceDuringWaits>([&dialog, act] {
            if (QApplication::activeModalWidget() != &dialog || !dialog.isActiveWindow()) return false;
            act();
            return true;
        });
    }
    // The rest of the key held down in the window its press opened: the list
    // is still there, waiting, once the key is let go; Esc then leaves it.
    std::unique_ptr<testing_support::OnceDuringWaits> heldOnInto(ListToConfirm& list, const KeyboardKey& key,
                                                                  Repeats how) {
        return whenUp(list, [&list, key, how, this] {
            testing_support::repeatAndLetGo(key, kRepeats, how);
            listWaited = list.isVisible();
            testing_support::pressAsPerson(Qt::Key_Escape);
        });
    }

    bool listWaited = false;
};

TEST_F(HeldKeyScenes, AHeldKeysRepeatsPressNothingInAnyWindowTheyReach) {
    const struct {
        const char* what;
        std::function<void(Repeats)> scene;
    } cases[] = {
        {"Enter on a dialog's default button, the keys in a box",
         [this](Repeats how) {
             QDialog dialog;
             auto* box = new QLineEdit(&dialog);
             box->setObjectName("txtName");
             auto* demo = new QPushButton(QStringLiteral("Demo"), &dialog);
             demo->setDefault(true);
             auto* layout = new QVBoxLayout(&dialog);
             layout->addWidget(box);
             layout->addWidget(demo);
             int demos = 0;
             QObject::connect(demo, &QPushButton::clicked, [&demos] { ++demos; });
             ASSERT_TRUE(shownWithTheKeys(dialog));
             ASSERT_TRUE(testing_support::clickAsPerson(box));
             holdKey(testing_support::kReturnKey, kRepeats, how);
             EXPECT_EQ(demos, 1);
         }},
        {"Enter on a button that opens a list",
         [this](Repeats how) {
             ListToConfirm list;
             int chosen = -1;
             QObject::connect(button, &QPushButton::clicked, &list, [&] { chosen = list.exec(); });
             ASSERT_TRUE(testing_support::tabTo("cmdGo"));
             const auto inList = heldOnInto(list, testing_support::kReturnKey, how);
             testing_support::keyDown(testing_support::kReturnKey);
             ASSERT_TRUE(inList->done()) << "no list opened";
             EXPECT_TRUE(listWaited);
             EXPECT_EQ(chosen, QDialog::Rejected);
         }},
        {"Enter on a message's default Yes, which opens a list",
         [this](Repeats how) {
             app::FormRegistry forms;
             app::WindowPrompts prompts(forms);
             ListToConfirm list;
             int chosen = -1;
             QObject::connect(button, &QPushButton::clicked, &list, [&] {
                 if (prompts.message(QStringLiteral("Do you wish to save this data?"), app::MsgButtons::YesNo,
                                     app::MsgIcon::Question) == app::MsgResult::Yes)
                     chosen = list.exec();
             });
             const auto inList = heldOnInto(list, testing_support::kReturnKey, how);
             bool asked = false;
             testing_support::OnceDuringWaits onTheQuestion([&] {
                 QWidget* box = QApplication::activeModalWidget();
                 if (!box || box == &list || !box->isActiveWindow()) return false;
                 asked = true;
                 testing_support::keyDown(testing_support::kReturnKey);
                 return true;
             });
             ASSERT_TRUE(testing_support::clickAsPerson(button));
             ASSERT_TRUE(asked) << "no question";
             ASSERT_TRUE(inList->done()) << "Enter on Yes opened no list";
             EXPECT_TRUE(listWaited);
             EXPECT_EQ(chosen, QDialog::Rejected);
         }},
        {"Esc on a dialog over another",
         [this](Repeats how) {
             QDialog outer, inner;
             auto* more = new QPushButton(QStringLiteral("More"), &outer);
             QObject::connect(more, &QPushButton::clicked, &inner, [&] { inner.exec(); });
             QObject::connect(button, &QPushButton::clicked, &outer, [&] { outer.exec(); });
             bool outerWaited = false;
             const auto inInner = whenUp(inner, [&] {
                 testing_support::keyDown(kEscapeKey);
                 // The window manager gives the keys to the dialog below.
                 if (outer.isVisible()) QApplication::setActiveWindow(&outer);
                 testing_support::repeatAndLetGo(kEscapeKey, kRepeats, how);
                 outerWaited = outer.isVisible();
                 testing_support::pressAsPerson(Qt::Key_Escape);
             });
             const auto inOuter = whenUp(outer, [&] { ASSERT_TRUE(testing_support::clickAsPerson(more)); });
             ASSERT_TRUE(testing_support::clickAsPerson(button));
             ASSERT_TRUE(inInner->done()) << "no dialog over the dialog";
             EXPECT_TRUE(outerWaited);
         }},
        {"a command's shortcut",
         [this](Repeats how) {
             auto* command = new QAction(window.get());
             command->setShortcut(QKeySequence(Qt::Key_F5));
             window->addAction(command);
             int done = 0;
             QObject::connect(command, &QAction::triggered, [&done] { ++done; });
             holdKey(kF5Key, kRepeats, how);
             EXPECT_EQ(done, 1);
             delete command;
         }},
    };
    for (const Repeats how : {Repeats::Unmarked, Repeats::Marked}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", " + nameOf(how));
            ASSERT_TRUE(shownWithTheKeys(*window));
            c.scene(how);
            QObject::disconnect(button, &QPushButton::clicked, nullptr, nullptr);
            testing_support::letTimersDueWithin(100);
        }
    }
}

}  // namespace
