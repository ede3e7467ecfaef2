// The boxes a window asked for go with it: closed unanswered, as their close
// box answers, while a box another window asked for stays.
#include "core/FormRegistry.h"
#include "core/OwnedPrompts.h"
#include "tests/support/EventWaits.h"
#include "tests/support/PersonKeys.h"
#include "tests/support/UnansweredWindowGuard.h"
#include "widgets/WindowBoxes.h"
#include "widgets/WindowPrompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <functional>
#include <gtest/gtest.h>

using app::MsgButtons;
using app::MsgIcon;
using app::MsgResult;
using testing_support::OnceDuringWaits;

// Three waits are nested here. The other window's message waits; during it `asked` opens the box
// under test, which waits in turn; during that `typedAndClosed` closes the box. Each helper is
// therefore set up before the call that waits.
TEST(WindowBoxes, AWindowsBoxesCloseUnansweredWithItAndOthersStay) {
    app::FormRegistry forms;
    app::WindowPrompts windows(forms);
    // A plain object is enough as the window, since it serves only to tell whose boxes they are:
    // the same object is given to OwnedPrompts and to CloseBoxesOf.
    QObject window;
    app::OwnedPrompts owned(windows, window);
    const auto ask = [&](MsgButtons buttons, int defaultButton) {
        // The box is only shown when the returned function is called inside the loop. The
        // arguments are copied because they are gone by then, while `owned` outlives the cases.
        return [&owned, buttons, defaultButton] {
            const MsgResult answer = owned.message(QStringLiteral("Asked by the window"), buttons,
                                                   MsgIcon::Question, defaultButton);
            return QString::number(static_cast<int>(answer));
        };
    };
    const struct {
        const char* what;
        std::function<QString()> box;
        bool typedInto;
        QString answer;  // as the close box answers
    } cases[] = {
        {"a message", ask(MsgButtons::OK, 1), false, QString::number(static_cast<int>(MsgResult::OK))},
        {"a question, Yes its default", ask(MsgButtons::YesNo, 1), false,
         QString::number(static_cast<int>(MsgResult::No))},
        {"a question with Cancel", ask(MsgButtons::YesNoCancel, 1), false,
         QString::number(static_cast<int>(MsgResult::Cancel))},
        {"the input box, a value typed",
         [&owned] {
             app::InputRequest request;
             request.prompt = QStringLiteral("Enter value.");
             // An input box closed without an answer gives no value, so "nothing" here proves that
             // the typed 550 was dropped.
             return owned.input(request).value_or(QStringLiteral("nothing"));
         },
         true, QStringLiteral("nothing")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString answer;
        bool otherStayed = false;
        // Another window's message is on the screen first; over it the window asks.
        OnceDuringWaits asked([&] {
            QPointer<QWidget> other = QApplication::activeModalWidget();
            if (!other) return false;
            OnceDuringWaits typedAndClosed([&] {
                QWidget* box = QApplication::activeModalWidget();
                // Waits until the new box is on top and also has the keys; before that the typing
                // could land in the other window's message.
                if (!box || box == other || testing_support::keyWindow() != box->windowHandle()) return false;
                if (c.typedInto) {
                    EXPECT_TRUE(testing_support::typeAsPerson(QStringLiteral("550")));
                }
                app::CloseBoxesOf(&window);
                return true;
            });
            answer = c.box();
            // Read before Return is pressed, as that key closes the other message and lets the
            // outer call return.
            otherStayed = other && other->isVisible();
            EXPECT_TRUE(testing_support::pressAsPersonIn(other, Qt::Key_Return));
            return true;
        });
        const testing_support::UnansweredWindowGuard guard(QStringLiteral("the boxes closed with their window"));
        // Returns only after `asked` has run, so `answer` and `otherStayed` are filled in by the
        // checks below.
        windows.message(QStringLiteral("Another window's message"));
        EXPECT_EQ(answer, c.answer);
        EXPECT_TRUE(otherStayed);
    }
}
