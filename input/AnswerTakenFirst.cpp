#include "input/AnswerTakenFirst.h"

#include "widgets/BoxAnswers.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QList>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <optional>
#include <vector>

namespace app::AnswerTakenFirst {

namespace {

// A box's answer on its way to the code that asked.
struct Answer {
    QList<QPointer<QWindow>> boxesBefore;  // the boxes that stood as it came
    QPointer<QWidget> menuBefore;
    int number = 0;  // a later answer takes its place
};

struct Waits {
    std::optional<Answer> answer;
    std::vector<std::unique_ptr<WindowSystemEvent>> input;  // in the order it came
    int answers = 0;
};

Waits& waits() {
    static Waits theWaits;
    return theWaits;
}

QList<QPointer<QWindow>> boxesStanding() {
    QList<QPointer<QWindow>> boxes;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isModal() && window->isVisible()) boxes.append(window);
    return boxes;
}

// The code that asked opened a box or a menu of its own: the keys are the
// person's answer to it.
bool anotherBoxShows(const Answer& answer) {
    QWindow* box = QGuiApplication::modalWindow();
    if (box && box->isVisible() && !answer.boxesBefore.contains(box)) return true;
    QWidget* menu = QApplication::activePopupWidget();
    return menu && menu != answer.menuBefore;
}

void goOn() {
    Waits& w = waits();
    w.answer.reset();
    const std::vector<std::unique_ptr<WindowSystemEvent>> input = std::move(w.input);
    w.input.clear();
    for (auto it = input.crbegin(); it != input.crend(); ++it) WindowSystemInput::putBackFirst(**it);
}

void goOnIfAnotherBoxShows() {
    if (waits().answer && anotherBoxShows(*waits().answer)) goOn();
}

void answered() {
    Waits& w = waits();
    w.answer = Answer{boxesStanding(), QApplication::activePopupWidget(), ++w.answers};
}

// Called as the box's run returns, in the code that asked. Input that came
// with the answer waits until that code is done; a deferred delete is done
// only once control has returned to the loop it was asked from, not in a loop
// that code runs meanwhile (a wait of its own), so its mark tells when.
void returned() {
    Waits& w = waits();
    if (!w.answer) return;
    if (w.input.empty()) {
        // Nothing came with the answer: what comes from now on goes on as it comes.
        w.answer.reset();
        return;
    }
    if (QThread::currentThread()->loopLevel() == 0) {
        // No loop of the program's runs yet (start): none to return to.
        goOn();
        return;
    }
    const int number = w.answer->number;
    auto* takenMark = new QObject;
    QObject::connect(takenMark, &QObject::destroyed, [number] {
        if (waits().answer && waits().answer->number == number) goOn();
    });
    takenMark->deleteLater();
}

}  // namespace

void install() {
    static const bool installed = [] {
        QObject::connect(&BoxAnswers::instance(), &BoxAnswers::answered, qApp, answered);
        QObject::connect(&BoxAnswers::instance(), &BoxAnswers::returned, qApp, returned);
        // A box the code that asked opens takes the input that waits once it
        // shows: its loop looks for input before it sleeps, and a loop that
        // does not sleep says it is awake.
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(qApp->thread());
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, qApp, goOnIfAnotherBoxShows);
        QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, qApp, goOnIfAnotherBoxShows);
        return true;
    }();
    Q_UNUSED(installed);
}

bool holds(const WindowSystemEvent& e) {
    Waits& w = waits();
    if (!w.answer) return false;
    // Only what the person does as the box's loop ends starts a wait, not the
    // pointer coming and going, which the window system makes up as a box
    // hides; behind input that waits, everything of the person's waits too.
    const bool waitsNow = w.input.empty() ? e.isPersonsAct() : e.isPersonsInput();
    if (waitsNow) w.input.push_back(e.copy());
    goOnIfAnotherBoxShows();
    return waitsNow;
}

}  // namespace app::AnswerTakenFirst
