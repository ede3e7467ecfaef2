// A test answers a program's messages as a person does: its key goes to the
// message that has the keys, and a message nobody answers fails the test,
// naming it, instead of holding the test until CTest stops it.
#include "tests/support/PersonKeys.h"
#include "tests/support/UnansweredWindowGuard.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// A window whose default button counts the Enters that reach it.
struct WindowBehind {
    WindowBehind() {
        window.setObjectName("frmBehind");
        auto* layout = new QVBoxLayout(&window);
        auto* go = new QPushButton("Go");
        go->setObjectName("cmdGo");
        go->setDefault(true);
        layout->addWidget(go);
        QObject::connect(go, &QPushButton::clicked, [this] { ++presses; });
        window.show();
        QApplication::setActiveWindow(&window);
        go->setFocus();
    }
    QWidget window;
    int presses = 0;
};

QMessageBox* message(const QString& text, QWidget* over) {
    auto* box = new QMessageBox(QMessageBox::Critical, "Veltrano", text, QMessageBox::Ok, over);
    box->setAttribute(Qt::WA_DeleteOnClose);
    return box;
}

// Every failure the statement gives, in order, as ADD_FAILURE words it.
std::vector<std::string> failuresOf(const std::function<void()>& statement) {
    testing::TestPartResultArray results;
    {
        const testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        statement();
    }
    std::vector<std::string> messages;
    for (int i = 0; i < results.size(); ++i) messages.emplace_back(results.GetTestPartResult(i).message());
    return messages;
}

}  // namespace

// A message comes over another while the first waits for its answer, and is
// answered; the offscreen platform then leaves no window active, where a
// window manager gives the keys to the message left on top: Enter answers it.
TEST(AnsweringMessages, AKeyReachesTheMessageLeftOnTopWhenTheOneOverItCloses) {
    WindowBehind behind;
    QMessageBox first(QMessageBox::Critical, "Veltrano", "ERROR: While accessing the serial port.", QMessageBox::Ok,
                      &behind.window);
    QMessageBox second(QMessageBox::Critical, "Veltrano", "Error while accessing the serial port.",
                       QMessageBox::Ok, &behind.window);
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] { EXPECT_TRUE(testing_support::pressAsPerson(Qt::Key_Return)); });
        second.exec();
        const bool pressed = testing_support::pressAsPerson(Qt::Key_Return);
        EXPECT_TRUE(pressed);
        if (!pressed) first.done(0);  // the test goes on to its checks
    });
    first.exec();
    EXPECT_EQ(second.clickedButton(), second.button(QMessageBox::Ok));
    EXPECT_EQ(first.clickedButton(), first.button(QMessageBox::Ok));
    EXPECT_EQ(behind.presses, 0);
}

// A key meant for a message goes to it once it has the keys; for a message
// closed before that, the test is told so, and the key goes nowhere else.
TEST(AnsweringMessages, AKeyForAMessageWaitsForItToHaveTheKeys) {
    const struct {
        const char* what;
        bool closedFirst;
    } cases[] = {{"the message shown", false}, {"the message closed first", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WindowBehind behind;
        QMessageBox* box = message("ERROR: Veltrano not responding.", &behind.window);
        bool answered = false;
        QObject::connect(box, &QMessageBox::buttonClicked, [&answered] { answered = true; });
        box->open();
        if (c.closedFirst) {
            box->close();
            bool pressed = true;
            EXPECT_NONFATAL_FAILURE(pressed = testing_support::pressAsPersonIn(box, Qt::Key_Return),
                                    "closed before it had the keys");
            EXPECT_FALSE(pressed);
        } else {
            EXPECT_TRUE(testing_support::pressAsPersonIn(box, Qt::Key_Return));
            EXPECT_TRUE(answered);
        }
        EXPECT_EQ(behind.presses, 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A click whose messages nobody answers: once the guard has passed, each is
// named in a failure and closed, and the click comes back.
TEST(AnsweringMessages, MessagesNobodyAnswersFailTheTestAndAreClosed) {
    WindowBehind behind;
    auto* go = behind.window.findChild<QPushButton*>("cmdGo");
    int shown = 0;
    QObject::connect(go, &QPushButton::clicked, [&] {
        for (const char* text : {"Do you wish to save this data?", "No measurement taken."}) {
            QMessageBox box(QMessageBox::Question, "Veltrano", text, QMessageBox::Yes | QMessageBox::No, go);
            ++shown;
            box.exec();
        }
    });
    const std::vector<std::string> failures = failuresOf([&] {
        const testing_support::UnansweredWindowGuard guard("the click on cmdGo", std::chrono::milliseconds(100));
        QTest::mouseClick(go, Qt::LeftButton);
    });
    EXPECT_EQ(shown, 2);
    const std::string told = "Failed\nthe click on cmdGo has not come back after 100 ms: QMessageBox saying ";
    const std::vector<std::string> expected = {
        told + "\"Do you wish to save this data?\" waits for an answer nobody gives; it is closed",
        told + "\"No measurement taken.\" waits for an answer nobody gives; it is closed",
    };
    EXPECT_EQ(failures, expected);
}
