// Enter on the focused button, on a small dialog laid out as the program's
// dialogs are (buttons that never become default on their own, one named
// default) and on a window that is no dialog.
#include "input/FocusedButtonEnter.h"

#include "tests/support/PersonClick.h"
#include "tests/support/PersonKeys.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// Each button counts its own clicks in presses, so a test reads from one map which button Enter
// reached and how often.
class FocusedButtonEnterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed twice over: still one press a key.
        app::FocusedButtonEnter::install(&owner);
        app::FocusedButtonEnter::install(&secondOwner);
        dialog = std::make_unique<QDialog>();
        auto* name = add<QLineEdit>(dialog.get(), "txtName", 10);
        // Without this a Tab would be typed into the notes, and the walk by Tab to the buttons
        // below would stop there.
        add<QPlainTextEdit>(dialog.get(), "txtNotes", 40)->setTabChangesFocus(true);
        QPushButton* ok = addButton(dialog.get(), "cmdOK", 110);
        addButton(dialog.get(), "cmdCancel", 140);
        addButton(dialog.get(), "cmdOther", 170);
        ok->setDefault(true);
        name->setFocus();
        // A plain QWidget has no default button, so a press of cmdGo can't come from QDialog's own
        // handling of Enter.
        window = std::make_unique<QWidget>();
        add<QLineEdit>(window.get(), "txtWhere", 10);
        addButton(window.get(), "cmdGo", 40);
    }

    // The parent owns the widget. Tops must lie more than 25 apart to keep controls from
    // overlapping: txtName spans 10 to 35, txtNotes starts at 40.
    template <typename T>
    T* add(QWidget* parent, const char* name, int top) {
        auto* w = new T(parent);
        w->setObjectName(name);
        w->setGeometry(10, top, 160, 25);
        return w;
    }
    QPushButton* addButton(QWidget* parent, const char* name, int top) {
        auto* b = add<QPushButton>(parent, name, top);
        b->setText(name);
        // In a dialog an auto-default button becomes the default on taking focus, and QDialog
        // itself would then press it on Enter. With this off, cmdOK stays the default while
        // cmdCancel has the keys.
        b->setAutoDefault(false);
        // The lambda keeps the pointer, not a copy of the text, so name must outlive the button,
        // as string literals do.
        QObject::connect(b, &QPushButton::clicked, [this, name] { ++presses[name]; });
        return b;
    }

    QObject owner, secondOwner;
    std::unique_ptr<QDialog> dialog;
    std::unique_ptr<QWidget> window;
    std::map<std::string, int> presses;
};

TEST_F(FocusedButtonEnterTest, EnterPressesTheFocusedButtonOnceAndElsewhereKeepsItsMeaning) {
    const struct {
        bool inDialog;
        const char* focus;  // reached with Tab from the window's first box
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // An unpressed button has no entry, so the comparison also fails on a second press or
        // another button's press; {} means none was pressed.
        std::map<std::string, int> pressed;
        const char* notes;  // the multi-line box's text afterwards
    } cases[] = {
        {true, "cmdCancel", Qt::Key_Return, Qt::NoModifier, {{"cmdCancel", 1}}, ""},
        {true, "cmdOther", Qt::Key_Enter, Qt::KeypadModifier, {{"cmdOther", 1}}, ""},
        {true, "cmdOK", Qt::Key_Return, Qt::NoModifier, {{"cmdOK", 1}}, ""},
        {true, "txtName", Qt::Key_Return, Qt::NoModifier, {{"cmdOK", 1}}, ""},  // the named default
        {true, "txtNotes", Qt::Key_Return, Qt::NoModifier, {}, "\n"},           // a new line
        {false, "cmdGo", Qt::Key_Return, Qt::NoModifier, {{"cmdGo", 1}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.focus);
        presses.clear();
        // The rows share one dialog: the txtNotes row leaves "\n", which would fail the cmdGo row
        // after it.
        dialog->findChild<QPlainTextEdit*>("txtNotes")->clear();
        QWidget* shown = c.inDialog ? dialog.get() : window.get();
        shown->show();
        QApplication::setActiveWindow(shown);
        ASSERT_TRUE(testing_support::clickAsPerson(shown->findChild<QLineEdit*>()));
        ASSERT_TRUE(testing_support::tabTo(c.focus));
        ASSERT_TRUE(testing_support::pressAsPerson(c.key, c.modifiers));
        EXPECT_EQ(presses, c.pressed);
        EXPECT_EQ(dialog->findChild<QPlainTextEdit*>("txtNotes")->toPlainText().toStdString(), c.notes);
        shown->hide();
    }
}

}  // namespace
