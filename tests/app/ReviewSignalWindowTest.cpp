/*
 * Drives the signal window that the review window opens for a stored measure. SetUp stores three
 * measures and opens the review on them; a test then selects a list row, triggers an entry of the
 * popup menu and reads the resulting window through shown(), while step() presses its Prev or Next
 * button. List rows and ids run in the same order, so row 1 is ids[1]. Besides stepping, the tests
 * cover closing by Esc and the state of Print after a step.
 */
#include "app/DatabaseConnection.h"
#include "app/frmMain.h"
#include "instrument/session/windows/frmViewSignal.h"
#include "review/windows/MeasureList.h"
#include "review/windows/frmViewMeasurements.h"
#include "tests/analysis/SyntheticReading.h"
#include "tests/app/ModalSteps.h"
#include "tests/app/ShownMainWindow.h"
#include "tests/support/DatabaseFiles.h"
#include "widgets/frmPopup.h"
#include "tests/support/EventWaits.h"
#include "tests/support/PersonClick.h"
#include "tests/support/PersonKeys.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// The main window with a patient of three stored measures, one a day, and the
// review window open on them.
class ReviewSignalWindow : public ShownMainWindowTest {
protected:
    void SetUp() override {
        ShownMainWindowTest::SetUp();
        db::Database& db = db::DBConnection();
        const int patient = testing_db::addPatient(db, "Roe, Jane");
        const auto reading = testing_support::syntheticReading();
        for (int day = 0; day < 3; ++day) {
            testing_db::MeasureRow row;
            row.patientId = patient;
            row.sessionDate = QDateTime(QDate(2024, 3, 4 + day), QTime(10, 0, 0));
            row.iopg = 14 + day;
            row.pressure = testing_db::sampleList(reading.pressure);
            row.applanation = testing_db::sampleList(reading.applanation);
            ids.push_back(testing_db::addMeasure(db, row));
        }
        main->openReview(patient, {});
        review = main->mdiArea()->findChild<frmViewMeasurements*>();
        // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so the tests
        // can use review without checking it.
        ASSERT_NE(review, nullptr);
        list = review->findChild<MeasureList*>("lvwMeasurements");
        popup = review->findChild<frmPopup*>();
        ASSERT_NE(popup, nullptr);
    }
    std::vector<frmViewSignal*> signalWindows() const {
        std::vector<frmViewSignal*> found;
        // The signal window is itself a QMdiSubWindow, so the cast is made on sub and not on the
        // widget it holds. Other child windows fail the cast and drop out.
        for (QMdiSubWindow* sub : main->mdiArea()->subWindowList())
            if (auto* w = qobject_cast<frmViewSignal*>(sub)) found.push_back(w);
        return found;
    }
    // The one signal window: the measure it shows and its step buttons' states.
    struct Shown {
        // The -1 values come back when there isn't exactly one signal window, and match no measure
        // or mode that a test expects.
        int measureId = -1;
        bool prev = false, next = false;
        int mode = -1;
    };
    Shown shown() const {
        const auto windows = signalWindows();
        EXPECT_EQ(windows.size(), 1u);
        if (windows.size() != 1) return {};
        frmViewSignal* w = windows.front();
        return {w->tag().toInt(), w->findChild<QPushButton*>("cmdPrev")->isEnabled(),
                w->findChild<QPushButton*>("cmdNext")->isEnabled(), w->GraphMode()};
    }
    // An ASSERT in here returns from step() alone, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void step(const char* button) {
        const auto windows = signalWindows();
        ASSERT_EQ(windows.size(), 1u);
        ASSERT_TRUE(testing_support::clickAsPerson(windows.front()->findChild<QPushButton*>(button)));
        QApplication::processEvents();
    }

    std::vector<int> ids;
    frmViewMeasurements* review = nullptr;
    MeasureList* list = nullptr;
    frmPopup* popup = nullptr;
};

TEST_F(ReviewSignalWindow, ThePlotPopupOpensOneWindowThatStepsOverTheCheckedMeasures) {
    // History: every row checked
    ASSERT_TRUE(testing_support::clickTab(review->findChild<QTabWidget*>("tbsGraph")->tabBar(), 1));
    QApplication::processEvents();
    // All three rows start out checked, so this click takes the check off row 0 and leaves ids[1]
    // and ids[2] to step over.
    ASSERT_TRUE(testing_support::clickAsPerson(list->viewport(), list->checkBoxRect(0).center()));
    ASSERT_EQ(review->model().checkedIDs(), (std::vector<std::int32_t>{ids[1], ids[2]}));
    list->setCurrentRow(1, false);
    // trigger() fires the action without the menu being shown. The measure opened is that of the
    // current row, hence the setCurrentRow call before it.
    popup->item("mnuPlotSignal")->trigger();
    QApplication::processEvents();
    Shown s = shown();
    EXPECT_EQ(s.measureId, ids[1]);
    EXPECT_FALSE(s.prev) << "first checked row";
    EXPECT_TRUE(s.next);
    EXPECT_EQ(s.mode, 0);

    ASSERT_NO_FATAL_FAILURE(step("cmdNext"));
    s = shown();
    EXPECT_EQ(s.measureId, ids[2]) << "the same window shows the next checked measure";
    EXPECT_TRUE(s.prev);
    EXPECT_FALSE(s.next) << "last checked row";
    EXPECT_EQ(list->currentRow(), 2);

    popup->item("mnuPlotDM")->trigger();  // a second open reuses the window, in the other mode
    QApplication::processEvents();
    EXPECT_EQ(shown().mode, 1);
    // The earlier step moved the list's current row to 2, so the reopened window still stands on
    // ids[2] and Prev leads back to ids[1].
    ASSERT_NO_FATAL_FAILURE(step("cmdPrev"));
    s = shown();
    EXPECT_EQ(s.measureId, ids[1]) << "the unchecked first row is passed over";
    EXPECT_EQ(s.mode, 1) << "stepping keeps the graph mode";
    EXPECT_EQ(list->currentRow(), 1);
}

TEST_F(ReviewSignalWindow, OpeningAnUncheckedRowChecksIt) {
    ASSERT_TRUE(testing_support::clickTab(review->findChild<QTabWidget*>("tbsGraph")->tabBar(), 1));
    QApplication::processEvents();
    ASSERT_TRUE(testing_support::clickAsPerson(list->viewport(), list->checkBoxRect(0).center()));
    list->setCurrentRow(0, false);
    // Row 0 is unchecked at this point and gets its check back by being opened. It is then the
    // first of three checked rows, so Prev is off and Next is on.
    popup->item("mnuPlotKCScore")->trigger();
    QApplication::processEvents();
    const Shown s = shown();
    EXPECT_EQ(s.measureId, ids[0]);
    EXPECT_EQ(s.mode, 2);
    EXPECT_TRUE(review->model().rows[0].Checked);
    EXPECT_FALSE(s.prev);
    EXPECT_TRUE(s.next);
}

}  // namespace

namespace {

TEST_F(ReviewSignalWindow, EscClosesTheStoredViewAndLeavesTheReviewWindow) {
    list->setCurrentRow(1, false);
    popup->item("mnuPlotSignal")->trigger();
    QApplication::processEvents();
    const auto windows = signalWindows();
    ASSERT_EQ(windows.size(), 1u);
    main->mdiArea()->setActiveSubWindow(windows.front());
    QWidget* focus = QApplication::focusWidget();
    // The key goes to the focused widget only if that lies inside the signal window; with the
    // focus elsewhere or nowhere, the window's content widget gets it.
    QTest::keyClick(focus && windows.front()->isAncestorOf(focus) ? focus : windows.front()->widget(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(signalWindows().empty());
    EXPECT_NE(main->mdiArea()->findChild<frmViewMeasurements*>(), nullptr);
}

// Stepping to another measure greys the toolbar's Print, which the review
// window put in use, and Ctrl+P with it.
TEST_F(ReviewSignalWindow, AStepGreysPrintAndCtrlPWithIt) {
    // History: every row checked
    ASSERT_TRUE(testing_support::clickTab(review->findChild<QTabWidget*>("tbsGraph")->tabBar(), 1));
    QApplication::processEvents();
    list->setCurrentRow(1, false);
    popup->item("mnuPlotSignal")->trigger();
    QApplication::processEvents();
    // Print has to be on before the step, or finding it greyed afterwards would prove nothing.
    ASSERT_TRUE(main->toolbarButton("print")->isEnabled());
    ASSERT_NO_FATAL_FAILURE(step("cmdNext"));
    ASSERT_EQ(shown().measureId, ids[2]);
    EXPECT_FALSE(main->toolbarButton("print")->isEnabled());
    // The shortcut needs its window to be active. Otherwise Ctrl+P would do nothing and the last
    // check would pass for the wrong reason.
    ASSERT_TRUE(testing_support::waitUntil([this] { return QApplication::activeWindow() == main.get(); }));
    ModalSteps modals;
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_P, Qt::ControlModifier));
    EXPECT_EQ(modals.shown.join(',').toStdString(), "") << "Ctrl+P printed while Print was greyed";
}

}  // namespace
