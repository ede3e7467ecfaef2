#include "widgets/BoxAnswers.h"

#include <QDialog>
#include <QEvent>
#include <QMenu>
#include <QPointer>

namespace app {

BoxAnswers& BoxAnswers::instance() {
    static BoxAnswers* answers = new BoxAnswers;  // lives as long as the program: boxes may run at its end
    return *answers;
}

namespace {

// A box's loop ends as the box hides: answered with a button (done()), or
// hidden by its own handler. A box the window system hides (minimised) is
// not answered.
class AnswerWatch final : public QObject {
public:
    explicit AnswerWatch(QWidget& box) : box_(&box) { box.installEventFilter(this); }
    ~AnswerWatch() override {
        if (box_) box_->removeEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == box_ && e->type() == QEvent::Hide && !e->spontaneous()) emit BoxAnswers::instance().answered();
        return false;
    }

private:
    QPointer<QWidget> box_;  // a box may be deleted while it runs
};

// Tells the answer as the box gives it, and the return once its run is over.
template <class Run>
auto runTold(QWidget& box, Run run) {
    auto answer = [&] {
        const AnswerWatch watch(box);
        return run();
    }();
    emit BoxAnswers::instance().returned();
    return answer;
}

}  // namespace

int RunToAnswer(QDialog& box) {
    return runTold(box, [&box] { return box.exec(); });
}

QAction* RunToAnswer(QMenu& menu, const QPoint& at, QAction* shownAt) {
    return runTold(menu, [&] { return menu.exec(at, shownAt); });
}

}  // namespace app
