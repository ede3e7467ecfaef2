#include "core/FormRegistry.h"
#include "core/Twips.h"
#include "widgets/AppServices.h"
#include "widgets/frmCAMsgBox.h"
#include "widgets/frmDSAMsgBox.h"
#include "core/IniFile.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace app;

namespace {

// A child window that refuses to close while told to.
class Child : public QWidget {
public:
    explicit Child(bool refuse) : refuse_(refuse) {}
    void closeEvent(QCloseEvent* e) override {
        if (refuse_) e->ignore(); else e->accept();
    }

private:
    bool refuse_;
};

struct MainWithChildren {
    QMainWindow main;
    QMdiArea* area = new QMdiArea;
    QList<QPointer<QMdiSubWindow>> children;

    explicit MainWithChildren(std::initializer_list<bool> refusals) {
        main.setObjectName("frmMain");
        main.setCentralWidget(area);
        forms().add(&main);
        for (bool refuse : refusals) {
            QMdiSubWindow* sub = area->addSubWindow(new Child(refuse));
            sub->show();
            area->setActiveSubWindow(sub);
            children.append(sub);
        }
    }
    int open() const {
        int n = 0;
        for (const auto& c : children) n += (c && c->isVisible()) ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST(UnloadAllChildForms, ClosesEveryChildFromTheActiveOne) {
    MainWithChildren w({false, false, false});
    w.main.show();
    EXPECT_TRUE(UnloadAllChildForms());
    QApplication::processEvents();
    EXPECT_EQ(w.open(), 0);
    EXPECT_TRUE(w.area->subWindowList().isEmpty());
    EXPECT_TRUE(UnloadAllChildForms()) << "no child window at all";
}

TEST(UnloadAllChildForms, ARefusingChildStopsTheWalkAndKeepsWhatItClosed) {
    // Children R (refuses), Z and Y in creation order; Y is active and closes
    // first, the window area then makes R current, which refuses: Z is never reached.
    MainWithChildren w({true, false, false});
    w.main.show();
    EXPECT_FALSE(UnloadAllChildForms());
    QApplication::processEvents();
    EXPECT_TRUE(w.children[0] && w.children[0]->isVisible()) << "R refused";
    EXPECT_TRUE(w.children[1] && w.children[1]->isVisible()) << "Z is never reached";
    EXPECT_TRUE(!w.children[2] || !w.children[2]->isVisible()) << "Y stays closed";
    EXPECT_EQ(w.area->subWindowList().size(), 2);
}

TEST(UnloadAllChildForms, WorksWhileAnotherWindowIsActive) {
    MainWithChildren w({false, false});
    w.main.show();
    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::processEvents();
    EXPECT_TRUE(UnloadAllChildForms());
    EXPECT_TRUE(w.area->subWindowList().isEmpty());
}

TEST(frmCAMsgBox, ContinueAbortAndTheCloseBox) {
    testing_support::ScriptedPrompts script;
    const struct { const char* button; QString tag; } cases[] = {
        {"cmdContinue", ""}, {"cmdAbort", "abort"}, {nullptr, ""}};
    for (const auto& c : cases) {
        frmCAMsgBox box;
        box.setWindowTitle("Veltrano");
        box.setMessage("WARNING: The patient's last name and date of birth already exist in the database.");
        QTimer::singleShot(0, &box, [&] {
            if (c.button) QTest::mouseClick(box.findChild<QPushButton*>(c.button), Qt::LeftButton);
            else box.close();
        });
        box.exec();
        EXPECT_FALSE(box.isVisible());
        EXPECT_EQ(box.tag(), c.tag) << (c.button ? c.button : "close box");
    }
}

TEST(frmCAMsgBox, EscDoesNotLeaveAndLongMessagesAreCut) {
    frmCAMsgBox box;
    box.setMessage(QString("A long warning. ").repeated(60));
    box.show();
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_TRUE(box.isVisible());
    auto* label = box.findChild<QLabel*>("lblMsg");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->height(), TwipsToPixels(1215));
    EXPECT_GT(label->heightForWidth(label->width()), label->height()) << "the text runs past the label";
    EXPECT_NE(box.findChild<QLabel*>("imgMsg")->pixmap().toImage().pixel(15, 14), 0u);
    box.grab().save(QDir(testing_support::testOutputDir()).filePath("continue-or-abort-box.png"));
}

TEST(StatusMessage, WidensToTheTextAndChangesInPlace) {
    ShowStatusMessage("Creating a new empty database...");
    auto* window = forms().find<QWidget>("frmMessage");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    auto* label = window->findChild<QLabel*>("lblMsg");
    EXPECT_EQ(label->text(), "Creating a new empty database...");
    EXPECT_EQ(window->width(), label->width() + TwipsToPixels(480));
    const int shortWidth = window->width();

    ShowStatusMessage("Filling tables with their default values... and a much longer line of text");
    EXPECT_EQ(forms().find<QWidget>("frmMessage"), window) << "the same window, changed in place";
    EXPECT_GT(window->width(), shortWidth);
    EXPECT_EQ(window->width() - label->width(), TwipsToPixels(480));

    HideStatusMessage();
    EXPECT_FALSE(forms().IsFormLoaded("frmMessage"));
    HideStatusMessage();  // nothing shown: nothing happens
    EXPECT_FALSE(forms().IsFormLoaded("frmMessage"));
}

TEST(ProgressMessage, CaptionTextAndABarThatFillsAndStartsAgain) {
    ShowProgressMessage("Backing up database...");
    auto* window = forms().find<QWidget>("frmProgressMsg");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Veltrano");
    EXPECT_EQ(window->findChild<QLabel*>("lblMsg")->text(), "Backing up database...");
    auto* bar = window->findChild<QProgressBar*>("prgBar");
    auto* timer = window->findChild<QTimer*>("tmrProgress");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 100);
    EXPECT_TRUE(timer->isActive());
    // Drive the ticks by hand: 0, 1, ... 10, then back to 0. Showing the window
    // runs events, so on a loaded machine the timer may already have ticked:
    // start the count from an empty bar.
    timer->stop();
    bar->setValue(0);
    QList<int> seen;
    for (int tick = 0; tick < 12; ++tick) {
        seen.append(bar->value());
        QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
    }
    EXPECT_EQ(seen, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0}));

    ShowProgressMessage("Updating database...");
    EXPECT_EQ(forms().find<QWidget>("frmProgressMsg"), window);
    EXPECT_EQ(window->findChild<QLabel*>("lblMsg")->text(), "Updating database...");
    HideProgressMessage();
    EXPECT_FALSE(forms().IsFormLoaded("frmProgressMsg"));
}

TEST(ProgressMessage, TheBarMovesWhileEventsRun) {
    ShowProgressMessage("Backing up database...");
    auto* bar = forms().find<QWidget>("frmProgressMsg")->findChild<QProgressBar*>("prgBar");
    QTest::qWait(450);
    EXPECT_GE(bar->value(), 2);
    HideProgressMessage();
}

TEST(StatusText, GoesIntoTheNamedPanelOfTheHiddenBar) {
    QMainWindow main;
    main.setObjectName("frmMain");
    forms().add(&main);
    auto* bar = new QStatusBar;
    bar->setObjectName("staStatusBar");
    auto* panel = new QLabel;
    panel->setObjectName("Panels(2)");
    bar->addWidget(panel);
    main.setStatusBar(bar);
    SetStatusText("Loading...", 2);
    EXPECT_EQ(panel->text(), "Loading...");
    EXPECT_EQ(StatusText(2), "Loading...");
    SetStatusText("ignored", 12);
    EXPECT_EQ(StatusText(12), "");
}

TEST(frmDSAMsgBox, EachClickWritesTheTickIntoTheGivenKey) {
    testing_support::ScriptedPrompts script;
    QTemporaryDir dir;
    const QString file = dir.filePath("Settings.ini");
    frmDSAMsgBox box;
    box.setWindowTitle("Veltrano");
    box.setMessage("Pachymeter error.");
    box.setSettingsFileName(file);
    box.setSectionName("Device");
    box.setKeyName("IgnorePachyErrors");
    box.show();
    auto* check = box.findChild<QCheckBox*>("chkDSA");
    ASSERT_NE(check, nullptr);
    EXPECT_FALSE(check->isChecked());
    EXPECT_FALSE(QFile::exists(file)) << "nothing is written before a click";
    auto stored = [&] {
        IniFile ini;
        ini.setPath(file);
        ini.setSection("Device");
        ini.setKey("IgnorePachyErrors");
        return ini.Value();
    };
    for (const char* expected : {"1", "0", "1"}) {
        QTest::mouseClick(check, Qt::LeftButton);
        EXPECT_EQ(stored(), expected);
    }
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_EQ(stored(), "0");
    // No button is the default: Enter on the check box leaves the box open.
    check->setFocus();
    QTest::keyClick(check, Qt::Key_Return);
    EXPECT_TRUE(box.isVisible());
    QTest::mouseClick(box.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
}

TEST(MessageBoxes, PlayTheirSoundWhenTheyBecomeActive) {
    testing_support::ScriptedPrompts script;
    frmCAMsgBox box;
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&box, &activate);
    ASSERT_FALSE(script.shown().isEmpty());
    EXPECT_EQ(script.shown().back().kind, "beep");
}

TEST(BusyWindow, ItsTextIsOnTheScreenBeforeTheLongWorkStarts) {
    // No event loop runs between the call and the check, as in the backup
    // that follows it: the window must be mapped and painted by then.
    app::ShowProgressMessage("Backing up database...");
    auto* window = app::forms().find<QWidget>("frmProgressMsg");
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->windowHandle(), nullptr);
    EXPECT_TRUE(window->windowHandle()->isExposed()) << "on the screen before the call returns";
    app::HideProgressMessage();
    QApplication::processEvents();
}
