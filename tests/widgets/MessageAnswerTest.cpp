// A question answered with a button's letter (Y, or Alt+Y) closes at once, as
// the platform's message boxes do: no moment with the button shown pressed,
// in which the keys a person types on would reach the question instead of the
// window behind it.
#include "core/FormRegistry.h"
#include "tests/support/PersonKeys.h"
#include "widgets/WindowPrompts.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace app;

TEST(AQuestionAnsweredByALetter, ClosesAtOnceWithThatAnswer) {
    const struct {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        MsgResult answer;
    } cases[] = {
        {"Y", Qt::Key_Y, Qt::NoModifier, MsgResult::Yes},
        {"N", Qt::Key_N, Qt::NoModifier, MsgResult::No},
        {"Alt+Y", Qt::Key_Y, Qt::AltModifier, MsgResult::Yes},
        {"Alt+N", Qt::Key_N, Qt::AltModifier, MsgResult::No},
    };
    for (const auto& c : cases) {
        FormRegistry forms;
        WindowPrompts prompts(forms);
        bool shownAfterTheKey = true;
        QTimer::singleShot(0, [&] {
            const QWidget* question = QApplication::activeModalWidget();
            ASSERT_NE(question, nullptr) << c.what;
            ASSERT_TRUE(testing_support::pressAsPersonIn(question, c.key, c.modifiers)) << c.what;
            shownAfterTheKey = question->isVisible();
        });
        MessageRequest question;
        question.text = QStringLiteral("Are you sure you want to delete the patient named \"Roe, John\"?");
        question.buttons = MsgButtons::YesNo;
        question.icon = MsgIcon::Question;
        EXPECT_EQ(prompts.show(question), c.answer) << c.what;
        EXPECT_FALSE(shownAfterTheKey) << c.what << ": the question still showed once its letter was pressed";
    }
}
