/*
 * Checks what the on-screen keyboard types into a text box, both from taps on its own keys and
 * from physical keys sent to its window. The fixture holds a window with one box and a keyboard,
 * and each test calls open() to join the two before it types. Keys are found by layer and index,
 * so a test must first switch to the layer whose keys it taps. Results are read from the box's
 * text, the captions, the highlights and the current layer.
 */
#include "touchui/TouchTiming.h"
#include "touchui/windows/frmKeyboard.h"
#include "tests/support/EventWaits.h"
#include "widgets/FilteredLineEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using touchui::frmKeyboard;

namespace {

// A window with one text box and the keyboard typing into it.
struct KeyboardOnBox : ::testing::Test {
    QWidget host;
    app::FilteredLineEdit* box = new app::FilteredLineEdit(&host);
    // Declared after the host, so it is destroyed first and leaves the host's children before the
    // host deletes them. The box is made with new and is left to the host.
    frmKeyboard keyboard{&host};
    // Counts every change of the text, also those a test makes with setText(), so a test that
    // reads it sets it to 0 first.
    int changes = 0;

    void SetUp() override {
        // Shortens the flash that Enter waits for before it closes the keyboard. The interval is
        // global, hence the reset in TearDown().
        touchui::setTimerInterval(20);
        host.setGeometry(100, 100, 300, 80);
        box->setGeometry(10, 10, 200, 24);
        QObject::connect(box, &QLineEdit::textChanged, [this] { ++changes; });
        host.show();
    }
    void TearDown() override { touchui::setTimerInterval(touchui::DefaultTimerInterval); }
    // Called by the tests and not by SetUp(), so that a test can first move the window or set a
    // filter.
    void open(bool autoCapitalize = false) {
        keyboard.setAutoCapitalize(autoCapitalize);
        keyboard.setTextEdit(box);
        keyboard.show();
    }
    // The same index is another key on another layer: 21 is Shift on "cmdKeyABC" and the switch to
    // the symbols on "cmdKey123".
    QPushButton* key(const char* layer, int index) {
        return keyboard.findChild<QPushButton*>(QStringLiteral("%1(%2)").arg(layer).arg(index));
    }
    QPushButton* letter(int index) { return key("cmdKeyABC", index); }
    void click(QPushButton* k) {
        ASSERT_NE(k, nullptr);
        // A key of a layer not on show fails here. A failed ASSERT leaves only this helper; the
        // test itself runs on.
        ASSERT_TRUE(k->isVisible()) << k->objectName().toStdString();
        QTest::mouseClick(k, Qt::LeftButton);
    }
    // The key goes to the keyboard's window and not to the box, so text that appears has been
    // passed on by the keyboard.
    void physical(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(&keyboard, k, m); }
};

// The indexes run along the rows: Q to P are 0 to 9, Del is 10, A to L are 11 to 19, Enter is 20.
// H, the sixth letter of the second row, is 11 + 5 = 16. Del and Enter keep their index on the
// digits layer.
constexpr int KeyH = 16, KeyI = 7, KeyQ = 0, KeyShift = 21, KeySpace = 33, KeyDel = 10, KeyEnter = 20;

}  // namespace

TEST_F(KeyboardOnBox, AutoCapitalizeMakesTheFirstLetterACapitalAndAPhysicalSpaceArmsItAgain) {
    open(true);
    EXPECT_EQ(letter(KeyQ)->text(), "Q");
    EXPECT_TRUE(keyboard.isHighlighted(letter(KeyShift)));
    EXPECT_TRUE(keyboard.isHighlighted(letter(31)));
    click(letter(KeyH));
    click(letter(KeyI));
    EXPECT_EQ(box->text(), "Hi");
    EXPECT_EQ(letter(KeyQ)->text(), "q") << "the one-shot shift ended with the first letter";

    click(letter(KeySpace));  // the on-screen space bar does not arm the shift
    click(letter(KeyH));
    EXPECT_EQ(box->text(), "Hi h");

    physical(Qt::Key_Space);  // the physical one does
    // Sent without a Shift modifier, so the capital J can only come from the shift the space
    // armed; J uses it up and the o stays small.
    physical(Qt::Key_J);
    physical(Qt::Key_O);
    EXPECT_EQ(box->text(), "Hi h Jo");
}

TEST_F(KeyboardOnBox, PhysicalBackspaceToOneCharacterArmsTheShiftWithAutoCapitalize) {
    open(true);
    click(letter(KeyQ));  // ends the shift that AutoCapitalize armed
    // Replaces the Q just typed. Two characters are needed, so that the first Backspace leaves
    // exactly one.
    box->setText("Ab");
    physical(Qt::Key_Backspace);
    EXPECT_EQ(box->text(), "A");
    physical(Qt::Key_Backspace);
    EXPECT_EQ(box->text(), "");
    physical(Qt::Key_M);
    EXPECT_EQ(box->text(), "M");
}

TEST_F(KeyboardOnBox, TheOnScreenShiftTwiceIsOffOnceCapitalisesExactlyTheNextLetter) {
    open();
    click(letter(KeyShift));
    EXPECT_EQ(letter(KeyQ)->text(), "Q");
    click(letter(KeyShift));
    EXPECT_EQ(letter(KeyQ)->text(), "q");
    EXPECT_FALSE(keyboard.isHighlighted(letter(KeyShift)));
    // The third tap arms the shift again after the second turned it off; the first Q uses it and
    // the second comes out small.
    click(letter(KeyShift));
    click(letter(KeyQ));
    click(letter(KeyQ));
    EXPECT_EQ(box->text(), "Qq");
}

TEST_F(KeyboardOnBox, LettersFollowASelectionWhileDigitsAndSymbolsReplaceIt) {
    open();
    box->setText("abc");
    keyboard.SelectAll();
    // The whole "abc" is selected, yet the letter goes behind it and nothing is lost; the 5 below,
    // typed over a full selection, leaves only itself.
    click(letter(23));  // x
    EXPECT_EQ(box->text(), "abcx");

    click(letter(32));  // ".?123"
    EXPECT_EQ(keyboard.currentLayer(), frmKeyboard::Digits);
    keyboard.SelectAll();
    click(key("cmdKey123", 4));  // 5
    EXPECT_EQ(box->text(), "5");
    click(key("cmdKey123", 18));  // &
    // In a Qt button caption a single ampersand marks a shortcut and a doubled one draws the
    // character, so a caption typed as it stands could give two.
    EXPECT_EQ(box->text(), "5&") << "exactly one ampersand";

    click(key("cmdKey123", 21));  // "#+="
    EXPECT_EQ(keyboard.currentLayer(), frmKeyboard::Symbols);
    // Selects only the 5, so the euro sign takes its place and the ampersand stays.
    box->setSelection(0, 1);
    click(key("cmdKeySymbol", 17));  // euro sign
    EXPECT_EQ(box->text(), QString::fromUtf8("\u20ac&"));
    click(key("cmdKeySymbol", 29));  // "ABC"
    EXPECT_EQ(keyboard.currentLayer(), frmKeyboard::Letters);
}

TEST_F(KeyboardOnBox, TheAmpersandKeyShowsItsCharacterAndTypesIt) {
    open();
    click(letter(32));  // ".?123"
    QPushButton* ampersand = key("cmdKey123", 18);
    // Dark lettering in the middle of the face: a caption drawn as nothing leaves it blank.
    const QImage face = ampersand->grab().toImage();
    // The middle half in each direction leaves out the border, whose dark pixels would count as
    // lettering: a face of 40 by 40 is looked at from 10 to 29.
    const QRect middle(face.width() / 4, face.height() / 4, face.width() / 2, face.height() / 2);
    int dark = 0;
    for (int y = middle.top(); y <= middle.bottom(); ++y)
        for (int x = middle.left(); x <= middle.right(); ++x) dark += face.pixelColor(x, y).lightness() < 110;
    EXPECT_GT(dark, 10) << "the face of key 18 is blank";
    click(ampersand);
    EXPECT_EQ(box->text(), "&");
}

TEST_F(KeyboardOnBox, TheThreeDelKeys) {
    open();
    // Letters: the character before the caret; at the start, the last character.
    box->setText("abcd");
    // With the caret after "ab", Del takes the b and the caret moves back to 1. From position 0 it
    // takes the d at the end instead.
    box->setCursorPosition(2);
    click(letter(KeyDel));
    EXPECT_EQ(box->text(), "acd");
    EXPECT_EQ(box->cursorPosition(), 1);
    box->setCursorPosition(0);
    click(letter(KeyDel));
    EXPECT_EQ(box->text(), "ac");
    // Digits: a selection goes as such; with none, the last character.
    click(letter(32));
    box->setText("12345");
    // Selects "23", which leaves "145". Setting the caret afterwards clears any selection, so the
    // next Del takes the 5 although the caret is at the start.
    box->setSelection(1, 2);
    click(key("cmdKey123", KeyDel));
    EXPECT_EQ(box->text(), "145");
    box->setCursorPosition(0);
    click(key("cmdKey123", KeyDel));
    EXPECT_EQ(box->text(), "14");
    // Symbols: one character left becomes empty, an empty text stays empty.
    click(key("cmdKey123", 21));
    box->setText("x");
    click(key("cmdKeySymbol", KeyDel));
    // The second tap meets an empty text and must leave it empty.
    click(key("cmdKeySymbol", KeyDel));
    EXPECT_EQ(box->text(), "");
}

TEST_F(KeyboardOnBox, DigitsSpaceBarAppendsAtTheEndWhateverTheCaret) {
    open();
    click(letter(32));
    box->setText("ab");
    // A space typed at the caret would give " ab"; this bar, index 30 here and 33 among the
    // letters, adds it at the end.
    box->setCursorPosition(0);
    click(key("cmdKey123", 30));
    EXPECT_EQ(box->text(), "ab ");
}

TEST_F(KeyboardOnBox, NumericInputDisablesPunctuationWhilePhysicalPunctuationStillTypes) {
    open();
    keyboard.ShowNumericInput(true);
    EXPECT_EQ(keyboard.currentLayer(), frmKeyboard::Digits);
    for (int i = 0; i < frmKeyboard::OtherKeys; ++i) {
        QPushButton* k = key("cmdKey123", i);
        // The ten digits, Del, Enter and key 32 stay usable; every other key of the layer must be
        // disabled.
        const bool digitOrEdit = i <= 9 || i == KeyDel || i == KeyEnter || i == 32;
        EXPECT_EQ(k->isEnabled(), digitOrEdit) << i;
    }
    EXPECT_FALSE(key("cmdKey123", 29)->isVisible());
    EXPECT_FALSE(key("cmdKey123", 31)->isVisible());
    // Only the on-screen keys are restricted, so a physical semicolon still arrives.
    physical(Qt::Key_Semicolon);
    physical(Qt::Key_7);
    EXPECT_EQ(box->text(), ";7");
}

TEST_F(KeyboardOnBox, TheBoxFilterNeverSeesWhatTheKeyboardTypesButItsChangeHandlerRuns) {
    // The filter returns true for characters the box accepts, so it turns away quotation marks and
    // commas.
    box->setCharacterFilter([](QChar c) { return c != '"' && c != ','; });
    open();
    click(letter(32));
    changes = 0;
    click(key("cmdKey123", 27));  // quotation mark
    EXPECT_EQ(box->text(), "\"");
    EXPECT_EQ(changes, 1);
    // Sent to the box directly, past the keyboard: the filter drops the quotation mark and the
    // comma, and only the a joins the text.
    QTest::keyClicks(box, "\",a");  // typed into the box itself, the filter holds
    EXPECT_EQ(box->text(), "\"a");
}

TEST_F(KeyboardOnBox, PhysicalKeysLightTheirKeysAndTheSymbolsLayerTypesNothing) {
    open();
    // Press and release are sent apart here, because the highlight lasts only while the key is
    // down.
    QTest::keyPress(&keyboard, Qt::Key_A);
    EXPECT_TRUE(keyboard.isHighlighted(letter(11)));
    QTest::keyRelease(&keyboard, Qt::Key_A);
    EXPECT_FALSE(keyboard.isHighlighted(letter(11)));

    click(letter(32));
    QTest::keyPress(&keyboard, Qt::Key_Period);
    EXPECT_TRUE(keyboard.isHighlighted(key("cmdKey123", 22)));
    QTest::keyRelease(&keyboard, Qt::Key_Period);
    // A key without a counterpart on the layer lights nothing but still types, as the text "a.,"
    // shows.
    QTest::keyPress(&keyboard, Qt::Key_Comma);
    for (int i = 0; i < frmKeyboard::OtherKeys; ++i)
        EXPECT_FALSE(keyboard.isHighlighted(key("cmdKey123", i))) << "the comma has no key, " << i;
    QTest::keyRelease(&keyboard, Qt::Key_Comma);
    EXPECT_EQ(box->text(), "a.,");

    // On the symbols layer the same kind of physical keys, even the space, leave the text as it
    // was.
    click(key("cmdKey123", 21));
    physical(Qt::Key_B);
    physical(Qt::Key_5);
    physical(Qt::Key_Space);
    EXPECT_EQ(box->text(), "a.,");
}

TEST_F(KeyboardOnBox, CapsLockTurnsAtEachReleaseAndShiftInvertsIt) {
    open();
    // A press with its release, so the lock turns once; the second such pair further down turns it
    // off.
    physical(Qt::Key_CapsLock);
    EXPECT_TRUE(keyboard.CapsLockOn());
    EXPECT_EQ(letter(KeyQ)->text(), "Q");
    click(letter(KeyQ));
    EXPECT_EQ(box->text(), "Q");
    // The two cancel out: the captions turn small while Shift is down and go back to capitals at
    // its release.
    QTest::keyPress(&keyboard, Qt::Key_Shift);
    EXPECT_EQ(letter(KeyQ)->text(), "q") << "shift held with Caps Lock on";
    QTest::keyRelease(&keyboard, Qt::Key_Shift);
    EXPECT_EQ(letter(KeyQ)->text(), "Q");
    physical(Qt::Key_CapsLock);
    EXPECT_FALSE(keyboard.CapsLockOn());
    EXPECT_EQ(letter(KeyQ)->text(), "q");
}

TEST_F(KeyboardOnBox, EnterClosesAfterTheFlashAndTheTextStays) {
    open();
    click(letter(KeyQ));
    click(letter(KeyEnter));
    // The flash runs on a timer, which gets its turn only in waitUntil() below, so the keyboard
    // must still be open here.
    EXPECT_TRUE(keyboard.isVisible()) << "not before the flash ends";
    EXPECT_TRUE(keyboard.isHighlighted(letter(KeyEnter)));
    EXPECT_TRUE(testing_support::waitUntil([&] { return !keyboard.isVisible(); }));
    EXPECT_EQ(box->text(), "q");
}

TEST_F(KeyboardOnBox, PhysicalEnterClosesAtItsReleaseAfterTheFlash) {
    open();
    QTest::keyPress(&keyboard, Qt::Key_Return);
    EXPECT_TRUE(keyboard.isHighlighted(letter(KeyEnter)));
    // The press alone lights the key; closing waits for the release and then for the flash.
    EXPECT_TRUE(keyboard.isVisible());
    QTest::keyRelease(&keyboard, Qt::Key_Return);
    EXPECT_TRUE(testing_support::waitUntil([&] { return !keyboard.isVisible(); }));
}

TEST_F(KeyboardOnBox, StandsAboveABoxNearTheBottomOfTheScreen) {
    const QRect screen = host.screen()->availableGeometry();
    // Moved before open(), because the keyboard takes its place from where the box is then. So
    // near the bottom edge there is no room for it below the box.
    host.move(screen.x() + 50, screen.bottom() - 90);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    open();
    const int boxTop = box->mapToGlobal(QPoint(0, 0)).y();
    EXPECT_LE(keyboard.frameGeometry().bottom(), boxTop);
    EXPECT_GE(keyboard.frameGeometry().top(), screen.top());
    // Two pixels are allowed for rounding when a width is halved.
    EXPECT_NEAR(keyboard.frameGeometry().center().x(), screen.center().x(), 2);
}
