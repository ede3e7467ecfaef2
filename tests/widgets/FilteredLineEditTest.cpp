#include "tests/support/PersonClick.h"
#include "tests/support/PersonKeys.h"
#include "widgets/FilteredLineEdit.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A window with a box before the one under test, so the focus can arrive from it.
struct TwoBoxes : ::testing::Test {
    QDialog window;
    app::FilteredLineEdit* before = new app::FilteredLineEdit(&window);
    app::FilteredLineEdit* box = new app::FilteredLineEdit(&window);

    void SetUp() override {
        before->setObjectName("before");
        box->setObjectName("box");
        window.setGeometry(100, 100, 300, 100);
        before->setGeometry(10, 10, 200, 24);
        box->setGeometry(10, 50, 200, 24);
        window.show();
    }
};

struct Arrival {
    const char* way;
    std::function<void(app::FilteredLineEdit*)> bring;
};

const Arrival arrivals[] = {
    {"click", [](app::FilteredLineEdit* b) { EXPECT_TRUE(testing_support::clickAsPerson(b)); }},
    {"click near the start", [](app::FilteredLineEdit* b) { EXPECT_TRUE(testing_support::clickAsPerson(b, QPoint(4, 12))); }},
    {"Tab", [](app::FilteredLineEdit*) { testing_support::pressAsPerson(Qt::Key_Tab); }},
    {"the program", [](app::FilteredLineEdit* b) { b->setFocus(); }},
};

}  // namespace

// Every key a person types after the focus arrived counts: the first replaces
// the selected text, the next ones follow it.
TEST_F(TwoBoxes, TheFocusSelectsTheWholeTextAndTypingReplacesItWithEveryKey) {
    for (const Arrival& a : arrivals) {
        box->setText("old");
        ASSERT_TRUE(testing_support::clickAsPerson(before));
        a.bring(box);
        EXPECT_EQ(testing_support::focusedName().toStdString(), "box") << a.way;
        EXPECT_EQ(box->selectedText().toStdString(), "old") << a.way;
        testing_support::typeAsPerson("Ab1");
        EXPECT_EQ(box->text().toStdString(), "Ab1") << a.way;
    }
}

// A person who types as a window opens: the window system hands the first
// key in the same batch as the focus, before the deferred select-all has run.
// That key still replaces the text, and the keys after it follow it.
TEST_F(TwoBoxes, AKeyTypedAsTheFocusArrivesReplacesTheTextAndIsKept) {
    for (const Arrival& a : arrivals) {
        box->setText("old");
        ASSERT_TRUE(testing_support::clickAsPerson(before));
        a.bring(box);
        // No event loop has run since the focus came: the first key goes at once.
        QTest::keyClick(box, 'Z');
        testing_support::typeAsPerson("ed");
        EXPECT_EQ(box->text().toStdString(), "Zed") << a.way;
    }
}

// A letter with its accent comes from the input method (a dead key and the
// letter after it) as text committed to the box, not as a key. Typed as the
// focus arrives it replaces the text as a key does, and the filter keeps out
// such a letter as it keeps out a key.
TEST_F(TwoBoxes, ALetterWithItsAccentIsTypedLikeAKey) {
    const auto commit = [this](const QString& text) {
        QInputMethodEvent composed;
        composed.setCommitString(text);
        QApplication::sendEvent(box, &composed);
    };
    for (const Arrival& a : arrivals) {
        box->setCharacterFilter({});
        box->setText("old");
        ASSERT_TRUE(testing_support::clickAsPerson(before));
        a.bring(box);
        commit(QStringLiteral("É"));  // no event loop has run since the focus came
        testing_support::typeAsPerson("mil");
        EXPECT_EQ(box->text(), QStringLiteral("Émil")) << a.way;

        box->setCharacterFilter([](QChar c) { return c.isDigit(); });
        commit(QStringLiteral("é"));
        testing_support::typeAsPerson("7");
        EXPECT_EQ(box->text(), QStringLiteral("Émil7")) << a.way;
    }
}
