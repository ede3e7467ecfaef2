#pragma once

#include <QObject>

class QAction;
class QDialog;
class QMenu;
class QPoint;

namespace app {

// Every box the program waits on (a message, a question, an input box, a
// file or colour dialog, a dialog run to its answer, a menu) runs to its
// answer here, so that the rules a person's input passes know when an answer
// is on its way to the code that asked: from the moment the box is answered
// (its loop told to end) until its run returns to that code, and then until
// that code has returned to the loop it was called from.
class BoxAnswers final : public QObject {
    Q_OBJECT
public:
    static BoxAnswers& instance();

signals:
    // A box was answered (it hides, and its loop ends): its answer goes to the
    // code that asked.
    void answered();
    // The box's run has returned to the code that asked, which has the answer now.
    void returned();

private:
    BoxAnswers() = default;
};

// Runs the dialog to its answer (QDialog::exec) and returns it.
int RunToAnswer(QDialog& box);
// Runs the menu at that point of the screen to its answer (QMenu::exec): the
// item chosen, or none.
QAction* RunToAnswer(QMenu& menu, const QPoint& at, QAction* shownAt = nullptr);

}  // namespace app
