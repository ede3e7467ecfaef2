#include "tests/support/PersonClick.h"
#include "tests/support/PersonKeys.h"
#include "widgets/FilteredLineEdit.h"

#include <QApplication>
#include <QDialog>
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
