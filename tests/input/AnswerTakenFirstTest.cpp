// Keys and clicks that reach the program together with a question's answer
// (typed on while the program was busy, or sent by a scanner) act once the
// code that asked has taken the answer and returned, in the order they came,
// in the window the person sees: a second Delete asks about the row shown
// once the first is gone.
#include "core/FormRegistry.h"
#include "core/Waiting.h"
#include "input/WindowSystemInput.h"
#include "widgets/WindowPrompts.h"
#include "tests/support/EventWaits.h"
#include "tests/support/UnansweredWindowGuard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <QtGui/qpa/qwindowsysteminterface.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>

namespace {

using testing_support::waitUntil;

ulong nextTime() {
    static ulong time = 5000;
    return time += 40;
}

// What the window system hands on, queued: none of it is handled until the
// program next looks, as when it was busy while the person went on.
void keyQueuedFor(QWindow* window, Qt::Key key, const QString& text = {}) {
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QWindowSystemInterface::handleKeyEvent(window, nextTime(), type, key, Qt::NoModifier, text);
}

void clickQueuedOn(QWidget* control) {
    QWindow* window = control->window()->windowHandle();
    const QPoint global = control->mapToGlobal(control->rect().center());
    const QPoint local = window->mapFromGlobal(global);
    QWindowSystemInterface::handleMouseEvent(window, nextTime(), local, global, Qt::LeftButton, Qt::LeftButton,
                                             QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent(window, nextTime(), local, global, Qt::NoButton, Qt::LeftButton,
                                             QEvent::MouseButtonRelease);
}

// Runs an event loop, as the program's own runs under its windows, until
// done() holds; whether it did before the hang guard.
bool programLoopUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (done() || clock.elapsed() > testing_support::kHangGuard.count()) loop.quit();
    });
    look.start(5);
    loop.exec();
    return done();
}

// A list of readings whose Delete key and delete button ask before a reading
// goes, as the program's lists do; the row is looked up again after the
// answer, so a row gone meanwhile is not deleted twice.
class ReadingsWindow : public QWidget {
public:
    explicit ReadingsWindow(app::Prompts& prompts) : prompts_(prompts) {
        auto* layout = new QVBoxLayout(this);
        list = new QListWidget(this);
        list->addItems({"1", "2", "3"});
        list->setCurrentRow(0);
        list->installEventFilter(this);
        remove = new QPushButton("X", this);
        remove->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(list);
        layout->addWidget(remove);
        connect(remove, &QPushButton::clicked, this, [this] { askAndDelete(); });
        setGeometry(100, 100, 300, 300);
    }

    QStringList rowsLeft() const {
        QStringList rows;
        for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
        return rows;
    }

    QListWidget* list = nullptr;
    QPushButton* remove = nullptr;
    QStringList asked;
    // What the code that asked does with a Yes before the row goes.
    std::function<void(const QString& row)> afterYes;
    // The answer is typed into an input box ("y" and Enter), not given to a question.
    bool typedAnswer = false;

private:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == list && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
            askAndDelete();
            return true;
        }
        return QWidget::eventFilter(watched, e);
    }

    void askAndDelete() {
        const QListWidgetItem* current = list->currentItem();
        if (!current) return;
        const QString row = current->text();
        asked << row;
        if (!saidYes("Delete reading " + row + "?")) return;
        if (afterYes) afterYes(row);
        const QList<QListWidgetItem*> found = list->findItems(row, Qt::MatchExactly);
        if (!found.isEmpty()) delete found.first();
    }

    bool saidYes(const QString& question) {
        if (!typedAnswer)
            return prompts_.message(question, app::MsgButtons::YesNo, app::MsgIcon::Question, 2) == app::MsgResult::Yes;
        app::InputRequest request;
        request.prompt = question + " Type y.";
        return prompts_.input(request) == std::optional<QString>("y");
    }

    app::Prompts& prompts_;
};

struct TogetherWithTheAnswer {
    const char* name;
    bool byButton;        // the button clicked, else Delete on the list
    bool waitAfterYes;    // the code that asked lets events run before the row goes
    bool toldAfterYes;    // it says so in a message of its own, answered with Enter
    bool typedAnswer = false;  // the answer typed into an input box, with Enter
};
void PrintTo(const TogetherWithTheAnswer& c, std::ostream* out) { *out << c.name; }

class AnswerTakenFirst : public ::testing::TestWithParam<TogetherWithTheAnswer> {
protected:
    void SetUp() override {
        app::WindowSystemInput::install();
        window = std::make_unique<ReadingsWindow>(prompts);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->list->setFocus();
    }

    app::FormRegistry forms;
    app::WindowPrompts prompts{forms};
    std::unique_ptr<ReadingsWindow> window;
};

}  // namespace

// Delete (or the button), y, Delete, y, reaching the program at once on three
// readings: two questions, about the first reading and then the one shown
// after it went, and two readings gone.
TEST_P(AnswerTakenFirst, TheNextKeyActsOnceTheCodeThatAskedHasTheAnswer) {
    const TogetherWithTheAnswer c = GetParam();
    if (c.waitAfterYes) window->afterYes = [](const QString&) { app::WaitSeconds(0.05f); };
    if (c.toldAfterYes)
        window->afterYes = [this](const QString& row) {
            prompts.message("Reading " + row + " goes.", app::MsgButtons::OK, app::MsgIcon::Information);
        };
    window->typedAnswer = c.typedAnswer;
    QWindow* behind = window->windowHandle();
    for (int i = 0; i < 2; ++i) {
        if (c.byButton)
            clickQueuedOn(window->remove);
        else
            keyQueuedFor(behind, Qt::Key_Delete);
        keyQueuedFor(behind, Qt::Key_Y, "y");
        if (c.typedAnswer) keyQueuedFor(behind, Qt::Key_Return, "\r");
        if (c.toldAfterYes) keyQueuedFor(behind, Qt::Key_Return, "\r");
    }
    testing_support::UnansweredWindowGuard guard("Delete, y, Delete, y");
    ASSERT_TRUE(programLoopUntil([&] { return window->asked.size() >= 2 && !QApplication::activeModalWidget(); }))
        << "asked about: " << window->asked.join(", ").toStdString();
    EXPECT_EQ(window->asked, QStringList({"1", "2"}));
    EXPECT_EQ(window->rowsLeft(), QStringList({"3"}));
}

INSTANTIATE_TEST_SUITE_P(
    TogetherWithTheAnswer, AnswerTakenFirst,
    ::testing::Values(TogetherWithTheAnswer{"DeleteKey", false, false, false},
                      TogetherWithTheAnswer{"DeleteButton", true, false, false},
                      TogetherWithTheAnswer{"AWaitAfterTheAnswer", false, true, false},
                      TogetherWithTheAnswer{"AMessageAfterTheAnswer", false, false, true},
                      TogetherWithTheAnswer{"AnInputBox", false, false, false, true}),
    [](const ::testing::TestParamInfo<TogetherWithTheAnswer>& info) { return std::string(info.param.name); });

// A question asked before any loop of the program runs (as at start): once it
// is answered, the letters typed on with the answer reach the box behind it.
TEST(AnswerTakenFirstAtStart, KeysTypedWithTheAnswerGoOnOnceTheQuestionHasReturned) {
    app::WindowSystemInput::install();
    QWidget window;
    auto* name = new QLineEdit(&window);
    window.setGeometry(100, 100, 300, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    name->setFocus();
    app::FormRegistry forms;
    app::WindowPrompts prompts{forms};
    QWindow* behind = window.windowHandle();
    keyQueuedFor(behind, Qt::Key_Y, "y");
    keyQueuedFor(behind, Qt::Key_A, "a");
    keyQueuedFor(behind, Qt::Key_B, "b");
    testing_support::UnansweredWindowGuard guard("y, a, b");
    EXPECT_EQ(prompts.message("Go on?", app::MsgButtons::YesNo, app::MsgIcon::Question), app::MsgResult::Yes);
    EXPECT_TRUE(waitUntil([&] { return name->text() == "ab"; })) << "the box holds \"" << name->text().toStdString() << '"';
}

// The program waits a moment in a loop of its own (as it does between the
// instrument's replies, a Cancel button in use meanwhile), no box: a click on
// Cancel that comes as one such wait ends acts then, while the work goes on,
// and is not kept until the work is done.
TEST(AWaitOfTheProgramsOwn, TakesAClickThatComesAsItEnds) {
    app::WindowSystemInput::install();
    QWidget window;
    auto* cancel = new QPushButton("Cancel", &window);
    window.setGeometry(100, 100, 200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    bool cancelled = false;
    QObject::connect(cancel, &QPushButton::clicked, [&] { cancelled = true; });
    bool cancelledDuringTheWork = false;
    bool workDone = false;
    QTimer::singleShot(0, [&] {
        // The click waits in the window system's queue as the wait's end is
        // posted: the loop takes its end first, then the click.
        QEventLoop wait;
        clickQueuedOn(cancel);
        QMetaObject::invokeMethod(&wait, &QEventLoop::quit, Qt::QueuedConnection);
        wait.exec();
        // The rest of the work, waiting on as it does.
        cancelledDuringTheWork = waitUntil([&] { return cancelled; });
        workDone = true;
    });
    ASSERT_TRUE(programLoopUntil([&] { return workDone; }));
    EXPECT_TRUE(cancelledDuringTheWork) << "the click on Cancel was kept until the work was done";
}

// As a box hides, the window system makes up the pointer leaving it and
// coming into the window behind: no input of the person's, and nothing that
// came with the answer. The code that asked then waits a moment of its own
// (for the instrument, say), a Cancel in use meanwhile: a click on Cancel
// that comes during that wait acts then.
TEST(AnswerTakenFirstAsABoxHides, ThePointerComingAndGoingHoldsNoLaterClickBack) {
    app::WindowSystemInput::install();
    QWidget window;
    auto* cancel = new QPushButton("Cancel", &window);
    window.setGeometry(100, 100, 200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    bool cancelled = false;
    QObject::connect(cancel, &QPushButton::clicked, [&] { cancelled = true; });
    app::FormRegistry forms;
    app::WindowPrompts prompts{forms};
    bool answeredYes = false;
    bool cancelledDuringTheWait = false;
    bool workDone = false;
    QTimer::singleShot(0, [&] {
        QWindow* behind = window.windowHandle();
        // The answer's press alone: its release would be the person's too.
        QWindowSystemInterface::handleKeyEvent(behind, nextTime(), QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, "y");
        const QPoint inside = cancel->mapTo(&window, cancel->rect().center());
        QWindowSystemInterface::handleLeaveEvent(behind);
        QWindowSystemInterface::handleEnterEvent(behind, inside, window.mapToGlobal(inside));
        answeredYes = prompts.message("Go on?", app::MsgButtons::YesNo, app::MsgIcon::Question) == app::MsgResult::Yes;
        clickQueuedOn(cancel);
        QElapsedTimer clock;
        clock.start();
        while (!cancelled && clock.elapsed() < 5000) app::WaitSeconds(0.02f);
        cancelledDuringTheWait = cancelled;
        workDone = true;
    });
    testing_support::UnansweredWindowGuard guard("y");
    ASSERT_TRUE(programLoopUntil([&] { return workDone; }));
    EXPECT_TRUE(answeredYes);
    EXPECT_TRUE(cancelledDuringTheWait) << "the click on Cancel was kept until the work was done";
}
