/*
 * Drives the input window in two ways: directly, by building a frmInput and sending it keys and
 * clicks, and through ShowInputBox, which comes back only once the window is answered. The direct
 * tests read the OK button, the kept text and the tag. The modal ones queue their steps before the
 * call, since nothing after it runs while the box is open. Other tests put a scripted prompts
 * service in place of the window and let it hand back a prepared answer.
 */
#include "core/AppContext.h"
#include "core/FormRegistry.h"
#include "widgets/InputBox.h"
#include "widgets/OnScreenKeyboard.h"
#include "widgets/WindowPrompts.h"
#include "widgets/frmInput.h"
#include "tests/support/ScriptedPrompts.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace app;

namespace {

// Runs the steps on the input box once it is shown modally.
void whenShown(std::function<void(frmInput*)> steps) {
    // The zero timer fires only once an event loop runs, so the steps wait for the loop of the
    // modal box; call this before ShowInputBox, not after. The steps are captured by copy because
    // this function has returned by then.
    QTimer::singleShot(0, [steps] {
        auto* box = qobject_cast<frmInput*>(QApplication::activeModalWidget());
        // A fatal assertion returns from this lambda only: the steps are skipped, the test around
        // it goes on.
        ASSERT_NE(box, nullptr);
        steps(box);
    });
}

// The lookup goes by type and object name and gives null when either no longer matches the window.
QLineEdit* textBox(QWidget* box) { return box->findChild<QLineEdit*>("txtEdit"); }
QPushButton* ok(QWidget* box) { return box->findChild<QPushButton*>("cmdOK"); }

// Shared by the tests that build frmInput themselves. The modal tests bring their own registry, so
// they can watch the window enter and leave it.
FormRegistry registry;

// The windowed prompts service shows frmInput for ShowInputBox.
struct WithWindowPrompts {
    // Must stand before windows: members are built in this order and destroyed in reverse, so the
    // registry is there for as long as the prompts that were given it.
    FormRegistry forms;
    WindowPrompts windows{forms};
    WithWindowPrompts() { setPrompts(&windows); }
    // Runs before the members are destroyed, so the program-wide pointer never outlasts the
    // service it points to.
    ~WithWindowPrompts() { setPrompts(nullptr); }
};

}  // namespace

// Blankness is judged without the spaces: " " leaves OK disabled, "  a " enables it. With blank
// allowed, OK is enabled whatever was typed.
TEST(frmInput, OkNeedsANonBlankTextUnlessBlankIsAllowed) {
    const struct { bool allowBlank; QString typed; bool okEnabled; } cases[] = {
        {false, "", false}, {false, " ", false}, {false, "a", true}, {false, "  a ", true},
        {true, "", true},   {true, " ", true},   {true, "a", true}};
    for (const auto& c : cases) {
        frmInput box(registry);
        box.setAllowBlank(c.allowBlank);
        box.show();
        // No key has been sent yet and the text is empty, so OK is enabled exactly when blank is
        // allowed.
        EXPECT_EQ(ok(&box)->isEnabled(), c.allowBlank) << "at load";
        QTest::keyClicks(textBox(&box), c.typed);
        EXPECT_EQ(ok(&box)->isEnabled(), c.okEnabled) << c.allowBlank << " '" << c.typed.toStdString() << "'";
        // Enter and a click on a disabled OK do nothing.
        QTest::keyClick(textBox(&box), Qt::Key_Return);
        // Accepting empties the tag and hides the box. After a refused Enter the tag is still
        // filled and the box still shows.
        EXPECT_EQ(box.tag().isEmpty(), c.okEnabled);
        EXPECT_EQ(box.isVisible(), !c.okEnabled);
    }
}

// Each row goes in twice, by keys and by paste, and must leave the same text. Numeric mode drops
// the minus and the point as well as letters, so "12a-3.4" gives "1234"; the comma filter also
// drops semicolons and both kinds of quote but keeps spaces.
TEST(frmInput, KeyFiltersHoldForTypedAndPastedText) {
    const struct { bool numeric; bool comma; QString typed; QString kept; } cases[] = {
        {true, false, "12a-3.4", "1234"},
        {true, true, "7,8", "78"},
        {false, true, "a,b", "ab"},
        {false, true, "O'Neil; \"Jr\"", "ONeil Jr"},
        {false, false, "a,b;'\"", "a,b;'\""}};
    for (const auto& c : cases) {
        frmInput box(registry);
        box.setAllowNumeric(c.numeric);
        box.setFilterComma(c.comma);
        box.show();
        QLineEdit* edit = textBox(&box);
        QTest::keyClicks(edit, c.typed);
        EXPECT_EQ(edit->text(), c.kept) << "typed " << c.typed.toStdString();
        // Emptied first, so that the pasted text is measured alone and not after the typed one.
        edit->clear();
        QApplication::clipboard()->setText(c.typed);
        QTest::keySequence(edit, QKeySequence::Paste);
        EXPECT_EQ(edit->text(), c.kept) << "pasted " << c.typed.toStdString();
    }
}

TEST(frmInput, NumericModeTakesOnlyTheDigitsZeroToNine) {
    // Digits of other scripts (Arabic-Indic three, full-width two) are refused,
    // typed or pasted alike.
    const QString other[] = {QString(QChar(0x0663)), QString(QChar(0xFF12))};
    frmInput box(registry);
    box.setAllowNumeric(true);
    box.show();
    QLineEdit* edit = textBox(&box);
    QTest::keyClicks(edit, "1");
    // keyClicks passes each character through Latin-1, which has no such digits, so the digit is
    // sent as the text of an unknown key instead.
    for (const QString& digit : other) QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, digit, Qt::NoModifier);
    QTest::keyClicks(edit, "3");
    EXPECT_EQ(edit->text(), "13");
    edit->clear();
    QApplication::clipboard()->setText("1" + other[0] + other[1] + "3");
    QTest::keySequence(edit, QKeySequence::Paste);
    EXPECT_EQ(edit->text(), "13");
}

// The owner sits in the top left corner with its centre near (80, 60), so a box centred over it
// would miss the middle of the screen by far more than the 10 pixels allowed.
TEST(frmInput, StandsInTheMiddleOfTheScreenNotOverItsOwner) {
    QWidget owner;
    owner.setGeometry(0, 0, 160, 120);
    owner.show();
    frmInput box(registry, &owner);
    box.show();
    const QPoint centre = box.screen()->geometry().center();
    // Within the few pixels of a frame that is known only once the box shows.
    EXPECT_LE((box.frameGeometry().center() - centre).manhattanLength(), 10)
        << "box at " << box.frameGeometry().x() << "," << box.frameGeometry().y();
}

// Backspace is no digit, so a filter that refused every key but digits would leave a person unable
// to correct a number.
TEST(frmInput, BackspaceWorksInNumericMode) {
    frmInput box(registry);
    box.setAllowNumeric(true);
    box.show();
    QTest::keyClicks(textBox(&box), "123");
    QTest::keyClick(textBox(&box), Qt::Key_Backspace);
    EXPECT_EQ(textBox(&box)->text(), "12");
}

TEST(frmInput, TheOnScreenKeyboardBypassesTheFiltersButNotTheOkRule) {
    AppContext context;
    FormRegistry forms;
    context.bShowKeyboard = true;
    int opened = 0;
    // This handler plays the keyboard: it inserts "x,y" from the program, a path on which the
    // comma survives, while the OK button still follows the new text.
    setOnScreenKeyboard(context, forms, [&](QLineEdit* edit, bool) {
        ++opened;
        edit->insert("x,y");
    });
    frmInput box(registry);
    box.setFilterComma(true);
    box.show();
    QTest::mouseClick(textBox(&box), Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(textBox(&box)->text(), "x,y");
    EXPECT_TRUE(ok(&box)->isEnabled());

    // The flag is read at each click, not when the handler is installed, so switching it off here
    // takes effect at once.
    context.bShowKeyboard = false;
    QTest::mouseClick(textBox(&box), Qt::LeftButton);
    EXPECT_EQ(opened, 1) << "the pop-up keyboard is off";

    context.bShowKeyboard = true;
    QWidget keyboard;
    keyboard.setObjectName("frmKeyboard");
    // A plain widget with this object name in the registry is enough to count as an open keyboard.
    forms.add(&keyboard);
    QTest::mouseClick(textBox(&box), Qt::LeftButton);
    EXPECT_EQ(opened, 1) << "the keyboard is open already";
    // The handler counts in a local variable by reference, so it has to go before this test's
    // locals do.
    removeOnScreenKeyboard();
}

TEST(ShowInputBox, OkGivesTheTrimmedTextAndCancelLeavesTheCallersText) {
    WithWindowPrompts windows;
    QString text = "Glaucoma";
    whenShown([&windows](frmInput* box) {
        EXPECT_TRUE(windows.forms.IsFormLoaded("frmInput")) << "registered where the prompts service was told";
        EXPECT_EQ(box->windowTitle(), "New group");
        EXPECT_EQ(box->findChild<QLabel*>("lblPrompt")->text(), "Group name:");
        EXPECT_TRUE(ok(box)->isEnabled()) << "the initial text is not blank";
        // Selects the initial text so that the first key replaces it instead of adding to it.
        textBox(box)->selectAll();
        QTest::keyClicks(textBox(box), "  Cornea clinic  ");
        QTest::mouseClick(ok(box), Qt::LeftButton);
    });
    // Returns after the queued steps have clicked OK. The outer spaces are cut, the one between
    // the two words stays.
    EXPECT_TRUE(ShowInputBox(windows.windows, "New group", "Group name:", text, false, false, 50, true));
    EXPECT_EQ(text, "Cornea clinic");
    EXPECT_FALSE(windows.forms.IsFormLoaded("frmInput")) << "unloaded once answered";

    whenShown([](frmInput* box) {
        QTest::keyClicks(textBox(box), "ignored");
        QTest::mouseClick(box->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
    });
    // On Cancel the typed "ignored" is dropped and text keeps the answer of the call before.
    EXPECT_FALSE(ShowInputBox(windows.windows, "New group", "Group name:", text, false, false, 50, true));
    EXPECT_EQ(text, "Cornea clinic");

    whenShown([](frmInput* box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_FALSE(ShowInputBox(windows.windows, "New group", "Group name:", text, false, false, 50, true));
}

TEST(ShowInputBox, BlankAllowedReturnsAnEmptyTextAndTheLengthIsLimited) {
    WithWindowPrompts windows;
    QString text;
    whenShown([](frmInput* box) {
        EXPECT_TRUE(ok(box)->isEnabled());
        QTest::keyClick(textBox(box), Qt::Key_Return);
    });
    EXPECT_TRUE(ShowInputBox(windows.windows, "Notes", "Exam notes:", text, true, false, 10, false));
    EXPECT_EQ(text, "");

    whenShown([](frmInput* box) {
        QTest::keyClicks(textBox(box), "123456789012");
        QTest::keyClick(textBox(box), Qt::Key_Return);
    });
    // With a limit of 3 the twelve keys leave "123"; the surplus is dropped and the call still
    // succeeds.
    EXPECT_TRUE(ShowInputBox(windows.windows, "CCT", "Enter the CCT value:", text, false, true, 3, false));
    EXPECT_EQ(text, "123");
}

TEST(ShowInputBox, GoesThroughThePromptsServiceSoTestsCanAnswerIt) {
    testing_support::ScriptedPrompts script;
    script.answerInput(QString(" Retina "));
    QString text = "old";
    // No window is built here, yet " Retina " still comes back without its spaces.
    EXPECT_TRUE(ShowInputBox(script, "New race", "Race name:", text, false, false, 50, true));
    EXPECT_EQ(text, "Retina");
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().front().text, "Race name:");
    // The one scripted answer is used up, so this call ends like a cancel and leaves the text
    // alone.
    EXPECT_FALSE(ShowInputBox(script, "New race", "Race name:", text, false, false, 50, true));
    EXPECT_EQ(text, "Retina");
}

// Only the space character is cut, where QString::trimmed would take all whitespace. In " \t
// Retina \r\n " one space goes at each end, and the cutting stops at the tab and at the line feed.
TEST(ShowInputBox, StripsLeadingAndTrailingSpacesOnlyNotTabsOrLineBreaks) {
    const struct { QString entered; QString kept; } cases[] = {
        {"  Retina  ", "Retina"}, {"\tRetina", "\tRetina"}, {"Retina\n", "Retina\n"},
        {" \t Retina \r\n ", "\t Retina \r\n"}, {"   ", ""}};
    testing_support::ScriptedPrompts script;
    for (const auto& c : cases) {
        script.answerInput(c.entered);
        QString text = "old";
        EXPECT_TRUE(ShowInputBox(script, "New race", "Race name:", text, true, false, 50, false));
        EXPECT_EQ(text, c.kept) << c.entered.toStdString();
    }

    // A tab alone is no blank text for the window's OK either.
    frmInput box(registry);
    box.setText("\t");
    box.show();
    EXPECT_TRUE(ok(&box)->isEnabled());
}
