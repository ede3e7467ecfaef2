/*
 * Covers the closing of all child windows in a window area and the behaviour of two message boxes.
 * The closing tests fill an area with children that accept or ignore their close event, then look
 * at the returned flag and at what is still open. The message box tests find the controls by
 * object name, click them, and read the outcome from the tag, from a settings file or from what
 * the scripted prompts recorded.
 */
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
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace app;

namespace {

// A child window that refuses to close while told to.
class Child : public QWidget {
public:
    explicit Child(bool refuse) : refuse_(refuse) {}
    void closeEvent(QCloseEvent* e) override {
        // A sub window asks the widget inside it to close first, so ignoring the event here keeps
        // the whole sub window open.
        if (refuse_) e->ignore(); else e->accept();
    }

private:
    bool refuse_;
};

struct MainWithChildren {
    QMainWindow main;
    QMdiArea* area = new QMdiArea;
    // A QPointer turns null when its window is deleted, so the tests can still ask about a child
    // after it was closed.
    QList<QPointer<QMdiSubWindow>> children;

    explicit MainWithChildren(std::initializer_list<bool> refusals) {
        main.setCentralWidget(area);
        for (bool refuse : refusals) {
            QMdiSubWindow* sub = area->addSubWindow(new Child(refuse));
            sub->show();
            // Each new child is made active in turn, so the last one in the list is where the walk
            // begins.
            area->setActiveSubWindow(sub);
            children.append(sub);
        }
    }
    // Counts a child as closed whether it was deleted or merely hidden.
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
    EXPECT_TRUE(UnloadAllChildForms(w.area));
    QApplication::processEvents();
    EXPECT_EQ(w.open(), 0);
    EXPECT_TRUE(w.area->subWindowList().isEmpty());
    // With nothing to close nothing can refuse, so the answer is the same as after a complete
    // walk.
    EXPECT_TRUE(UnloadAllChildForms(w.area)) << "no child window at all";
    EXPECT_TRUE(UnloadAllChildForms(nullptr)) << "no window area at all";
}

TEST(UnloadAllChildForms, ARefusingChildStopsTheWalkAndKeepsWhatItClosed) {
    // Children R (refuses), Z and Y in creation order; Y is active and closes
    // first, the window area then makes R current, which refuses: Z is never reached.
    MainWithChildren w({true, false, false});
    w.main.show();
    // False means that a child is still open, not that nothing happened: Y is already closed and
    // is not brought back, so two of the three remain.
    EXPECT_FALSE(UnloadAllChildForms(w.area));
    QApplication::processEvents();
    EXPECT_TRUE(w.children[0] && w.children[0]->isVisible()) << "R refused";
    EXPECT_TRUE(w.children[1] && w.children[1]->isVisible()) << "Z is never reached";
    EXPECT_TRUE(!w.children[2] || !w.children[2]->isVisible()) << "Y stays closed";
    EXPECT_EQ(w.area->subWindowList().size(), 2);
}

// While a window outside the area is active, QMdiArea::activeSubWindow gives null. A walk that
// relied on it alone would find no child to start from, yet both must close.
TEST(UnloadAllChildForms, WorksWhileAnotherWindowIsActive) {
    MainWithChildren w({false, false});
    w.main.show();
    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::processEvents();
    EXPECT_TRUE(UnloadAllChildForms(w.area));
    EXPECT_TRUE(w.area->subWindowList().isEmpty());
}

// The close box leaves the same empty tag as Continue, so a caller can tell only Abort apart.
TEST(frmCAMsgBox, ContinueAbortAndTheCloseBox) {
    testing_support::ScriptedPrompts script;
    const struct { const char* button; QString tag; } cases[] = {
        {"cmdContinue", ""}, {"cmdAbort", "abort"}, {nullptr, ""}};
    FormRegistry registry;
    for (const auto& c : cases) {
        frmCAMsgBox box(registry, script);
        box.setWindowTitle("Veltrano");
        box.setMessage("WARNING: The patient's last name and date of birth already exist in the database.");
        // Queued before exec, because exec blocks until the box closes. With the box as context
        // the timer is dropped if the box goes first.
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
    testing_support::ScriptedPrompts script;
    FormRegistry registry;
    frmCAMsgBox box(registry, script);
    // Sixty copies of 16 characters make 960, more than the label can show.
    box.setMessage(QString("A long warning. ").repeated(60));
    box.show();
    // A QDialog closes on Escape by default, so this box has to hold that key back.
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_TRUE(box.isVisible());
    auto* label = box.findChild<QLabel*>("lblMsg");
    ASSERT_NE(label, nullptr);
    // The label keeps its designed height instead of growing with the text; the next check proves
    // that the text would need more.
    EXPECT_EQ(label->height(), TwipsToPixels(1215));
    EXPECT_GT(label->heightForWidth(label->width()), label->height()) << "the text runs past the label";
    // A pixel value of 0 is fully transparent, so this shows that the icon was really drawn at
    // that point.
    EXPECT_NE(box.findChild<QLabel*>("imgMsg")->pixmap().toImage().pixel(15, 14), 0u);
    box.grab().save(QDir(testing_support::testOutputDir()).filePath("continue-or-abort-box.png"));
}

TEST(frmDSAMsgBox, EachClickWritesTheTickIntoTheGivenKey) {
    testing_support::ScriptedPrompts script;
    QTemporaryDir dir;
    const QString file = dir.filePath("Settings.ini");
    FormRegistry registry;
    frmDSAMsgBox box(registry, script);
    box.setWindowTitle("Veltrano");
    box.setMessage("Pachymeter error.");
    // File, section and key together name the place to write to. They are set before the first
    // click, since each click writes at once.
    box.setSettingsFileName(file);
    box.setSectionName("Device");
    box.setKeyName("IgnorePachyErrors");
    box.show();
    auto* check = box.findChild<QCheckBox*>("chkDSA");
    ASSERT_NE(check, nullptr);
    EXPECT_FALSE(check->isChecked());
    EXPECT_FALSE(QFile::exists(file)) << "nothing is written before a click";
    auto stored = [&] {
        // A new IniFile for every reading, so the value comes from the file and not from an object
        // that read it earlier.
        IniFile ini;
        ini.setPath(file);
        ini.setSection("Device");
        ini.setKey("IgnorePachyErrors");
        return ini.Value();
    };
    // The box starts unticked, so the clicks store 1, 0, 1, and the fourth one below stores 0
    // again.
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

TEST(MessageBoxes, PlayTheirSoundWhenTheyBecomeActiveAndAreLoadedWhileTheyLive) {
    testing_support::ScriptedPrompts script;
    FormRegistry registry;
    // Factories rather than finished boxes: each box is registered only when its own turn comes.
    const struct { const char* name; std::function<std::unique_ptr<MessageBoxWindow>()> make; } boxes[] = {
        {"frmCAMsgBox", [&] { return std::make_unique<frmCAMsgBox>(registry, script); }},
        {"frmDSAMsgBox", [&] { return std::make_unique<frmDSAMsgBox>(registry, script); }}};
    for (const auto& b : boxes) {
        // Forgets what the previous box recorded, so the beep found below belongs to this one.
        script.clear();
        auto box = b.make();
        EXPECT_TRUE(registry.IsFormLoaded(b.name)) << b.name;
        QEvent activate(QEvent::WindowActivate);
        // The event is sent straight to the box, so the test does not depend on the window system
        // making it active.
        QApplication::sendEvent(box.get(), &activate);
        ASSERT_FALSE(script.shown().isEmpty()) << b.name;
        EXPECT_EQ(script.shown().back().kind, "beep") << b.name;
        // Destroyed here on purpose, as the destructor is what takes the name out of the registry.
        box.reset();
        EXPECT_FALSE(registry.IsFormLoaded(b.name)) << b.name;
    }
}
