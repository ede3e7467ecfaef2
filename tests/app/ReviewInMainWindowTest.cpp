// The review window as the main window shows it: a child window of the window
// area, opened by Open from the patient list.
#include "app/DatabaseConnection.h"
#include "app/frmMain.h"
#include "core/AppContext.h"
#include "core/Twips.h"
#include "review/windows/MeasureList.h"
#include "review/windows/TitleBar.h"
#include "review/windows/frmViewMeasurements.h"
#include "tests/app/ReviewOpening.h"
#include "tests/app/ShownMainWindow.h"
#include "tests/review/HistoryGaugeText.h"
#include "tests/review/OutOfScaleNote.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/DatabaseFiles.h"
#include "tests/support/EventWaits.h"
#include "tests/support/PersonClick.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>

#include <functional>

namespace {

class ReviewInMainWindow : public ShownMainWindowTest {
protected:
    // Open on the toolbar, the patient chosen in the list: the review window shown.
    frmViewMeasurements* open(int patient) {
        if (!openOnToolbar(*main, patient)) return nullptr;
        QApplication::processEvents();
        return main->mdiArea()->findChild<frmViewMeasurements*>();
    }
    // The child windows of the window area by the name of what they hold; a
    // frame that holds nothing is "(empty)".
    QStringList childWindows() const {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList names;
        for (QMdiSubWindow* sub : main->mdiArea()->subWindowList())
            names << (sub->widget() ? sub->widget()->objectName() : QStringLiteral("(empty)"));
        return names;
    }
};

// Clicks the item of the measures list's popup menu, once it shows: true then.
std::function<bool()> clickPopupItem(const QString& caption) {
    return [caption] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return false;
        for (QAction* item : menu->actions())
            if (item->text() == caption && !testing_support::clickAsPerson(menu, menu->actionGeometry(item).center()))
                menu->close();  // the refused press failed the test; the menu goes so that it ends
        return true;
    };
}

}  // namespace

TEST_F(ReviewInMainWindow, EveryRoadOutOfTheWindowTakesItsChildWindowAlong) {
    const struct {
        const char* road;
        std::function<void(frmViewMeasurements*, MeasureList*)> take;
    } roads[] = {
        {"Close", [](frmViewMeasurements* w, MeasureList*) { clickButton(w, "cmdClose"); }},
        {"Esc", [](frmViewMeasurements*, MeasureList* list) { QTest::keyClick(list, Qt::Key_Escape); }},
        {"Delete Session of the last session",
         [](frmViewMeasurements*, MeasureList* list) {
             testing_support::OnceDuringWaits choose(clickPopupItem("Delete Session"));
             ASSERT_TRUE(testing_support::clickAsPerson(list->viewport(), list->rowRect(0).center(), Qt::RightButton));
             ASSERT_TRUE(testing_support::waitUntil([&] { return choose.done(); }));
         }},
        {"Delete key on the last best value",
         [](frmViewMeasurements*, MeasureList* list) {
             ASSERT_TRUE(testing_support::clickAsPerson(list->viewport(), list->rowRect(0).center()));
             QTest::keyClick(list, Qt::Key_Delete);
         }},
    };
    int n = 0;
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        const int patient = patientWithOneSession(QStringLiteral("Doe, Jane%1").arg(++n));
        frmViewMeasurements* review = open(patient);
        ASSERT_NE(review, nullptr);
        ASSERT_EQ(childWindows(), QStringList{"frmViewMeasurements"});
        script.clear();
        script.answer(app::MsgResult::Yes);
        ASSERT_NO_FATAL_FAILURE(r.take(review, review->findChild<MeasureList*>("lvwMeasurements")));
        EXPECT_EQ(childWindows(), QStringList());
        EXPECT_EQ(app::appContext().CurrentPatientID, 0);
        EXPECT_FALSE(main->toolbarButton("print")->isEnabled());
    }
}

TEST_F(ReviewInMainWindow, TheResultsPageFillsTheTabAreaWhenTheWindowFirstShows) {
    frmViewMeasurements* review = open(patientWithOneSession("Doe, Jane"));
    ASSERT_NE(review, nullptr);
    auto* tabs = review->findChild<QTabWidget*>("tbsGraph");
    ASSERT_EQ(tabs->currentIndex(), 0) << "no tab was chosen";
    QWidget* page = review->findChild<QWidget*>("picGraph(0)");
    QWidget* area = page->parentWidget();  // what the tab strip gives its pages
    // The window is maximised in the main window: more room than the page's design size.
    ASSERT_GT(area->width(), app::TwipsToPixels(7335));
    ASSERT_GT(area->height(), app::TwipsToPixels(5175));
    EXPECT_EQ(page->geometry(), area->rect());
    // What the page shows spans it: the chart and its value panel across, the
    // plot options at its bottom.
    auto* chart = review->findChild<QWidget*>("picSignal");
    auto* values = review->findChild<QWidget*>("picSignalData");
    auto* options = review->findChild<TitleBar*>("tbSignals");
    EXPECT_EQ(chart->width(), page->width());
    EXPECT_EQ(values->width(), page->width());
    EXPECT_EQ(options->width(), page->width());
    EXPECT_NEAR(options->geometry().bottom(), page->height() - 1, 1);
    EXPECT_NEAR(values->geometry().bottom(), options->y() - 1, 5) << "the value panel sits on the plot options";
}

namespace {

// The review window on the practice computers' screens: the panels open
// folded, and a click on a panel's button unfolds it inside its page or column.
class ReviewPanelsOnScreen : public ReviewInMainWindow, public ::testing::WithParamInterface<QSize> {
protected:
    // True in the new start of this program on the screen of the test's size,
    // whose data folders lie in a folder of its own; elsewhere the test has run
    // there and its outcome is taken.
    bool onPracticeScreen() {
        if (testing_support::IsTestRerun()) return true;
        QTemporaryDir folders;
        const testing_support::RerunResult rerun = testing_support::RerunTestOnScreen(GetParam(), folders.path());
        EXPECT_EQ(rerun.status, 0) << rerun.output.toStdString();
        return false;
    }
    frmViewMeasurements* openShown(double iop = 0) {
        EXPECT_EQ(QGuiApplication::primaryScreen()->size(), GetParam());
        frmViewMeasurements* review = open(patientWithOneSession("Doe, Jane", iop));
        QApplication::processEvents();
        return review;
    }
    [[nodiscard]] static bool chooseTab(frmViewMeasurements* review, int index) {
        const bool pressed = testing_support::clickTab(review->findChild<QTabWidget*>("tbsGraph")->tabBar(), index);
        QApplication::processEvents();
        return pressed;
    }
    static bool pressFold(TitleBar* bar) {
        const bool pressed = testing_support::clickAsPerson(bar->findChild<QWidget*>("cmdExpand"));
        QApplication::processEvents();
        return pressed;
    }
};

// Where a control lies in a widget that holds it.
QRect placeIn(const QWidget* control, const QWidget* holder) {
    return QRect(control->mapTo(holder, QPoint(0, 0)), control->size());
}

}  // namespace

TEST_P(ReviewPanelsOnScreen, EachPanelUnfoldsToItsDesignHeightAndWhatItHoldsCanBePressed) {
    if (!onPracticeScreen()) return;
    frmViewMeasurements* review = openShown();
    ASSERT_NE(review, nullptr);
    const struct {
        const char* panel;
        int tab;
        int heightTwips;
        const char* holder;
        std::vector<const char*> held;
    } panels[] = {
        {"tbNotes", 0, 3090, "picSide", {"txtAppointments(0)", "cmdEditAppointments(3)"}},
        {"tbSignals", 0, 900, "picGraph(0)", {"opSignalAnalysis(0)", "opSignalAnalysis(1)", "opSignalAnalysis(2)"}},
        {"tbPlot", 1, 2280, "picGraph(1)", {"cboPlot", "opEye(0)", "opEye(2)"}},
    };
    for (const auto& p : panels) {
        SCOPED_TRACE(p.panel);
        ASSERT_TRUE(chooseTab(review, p.tab));
        auto* bar = review->findChild<TitleBar*>(p.panel);
        auto* holder = review->findChild<QWidget*>(p.holder);
        ASSERT_FALSE(bar->Expanded()) << "the panels open folded";
        EXPECT_EQ(bar->height(), app::TwipsToPixels(450));
        ASSERT_TRUE(pressFold(bar));
        EXPECT_TRUE(bar->Expanded());
        EXPECT_EQ(bar->height(), app::TwipsToPixels(p.heightTwips));
        EXPECT_TRUE(holder->rect().contains(placeIn(bar, holder))) << "the unfolded panel stays inside its holder";
        for (const char* name : p.held) {
            auto* control = review->findChild<QWidget*>(name);
            ASSERT_NE(control, nullptr) << name;
            EXPECT_TRUE(holder->rect().contains(placeIn(control, holder))) << name;
            EXPECT_EQ(testing_support::outOfReach(control).toStdString(), "") << name;
        }
        ASSERT_TRUE(pressFold(bar));
        EXPECT_FALSE(bar->Expanded());
        EXPECT_EQ(bar->height(), app::TwipsToPixels(450)) << "a second click folds it again";
    }
}

// The chart gives the unfolded options their room, and the views are chosen
// with the options there.
TEST_P(ReviewPanelsOnScreen, TheResultsPageMakesRoomForItsPlotOptionsInEveryView) {
    if (!onPracticeScreen()) return;
    frmViewMeasurements* review = openShown();
    ASSERT_NE(review, nullptr);
    auto* bar = review->findChild<TitleBar*>("tbSignals");
    auto* chart = review->findChild<QWidget*>("picSignal");
    auto* overlayData = review->findChild<QWidget*>("picOverlayData");
    const int unfolding = app::TwipsToPixels(900) - app::TwipsToPixels(450);
    const int foldedChart = chart->height();
    ASSERT_TRUE(pressFold(bar));
    EXPECT_EQ(chart->height(), foldedChart - unfolding) << "Waveform view";
    ASSERT_TRUE(testing_support::clickAsPerson(review->findChild<QWidget*>("opSignalAnalysis(1)")));
    QApplication::processEvents();
    EXPECT_TRUE(overlayData->isVisible()) << "the Overlay view shows its data panel";
    EXPECT_EQ(testing_support::outOfReach(overlayData).toStdString(), "");
    EXPECT_LT(placeIn(overlayData, review).bottom(), placeIn(bar, review).top()) << "the data panel sits above the options";
    ASSERT_TRUE(testing_support::clickAsPerson(review->findChild<QWidget*>("opSignalAnalysis(2)")));
    QApplication::processEvents();
    const int unfoldedSequential = chart->height();
    ASSERT_TRUE(pressFold(bar));
    EXPECT_EQ(chart->height(), unfoldedSequential + unfolding) << "Sequential view, folded";
    ASSERT_TRUE(pressFold(bar));
    EXPECT_EQ(chart->height(), unfoldedSequential) << "Sequential view, unfolded again";
    for (const char* name : {"opSignalAnalysis(0)", "opSignalAnalysis(1)", "opSignalAnalysis(2)"})
        EXPECT_EQ(testing_support::outOfReach(review->findChild<QWidget*>(name)).toStdString(), "") << name;
}

// The History page's small WS gauge prints its numbers at 7 points on either
// screen, for the measure under the pointer and with none.
TEST_P(ReviewPanelsOnScreen, TheHistoryGaugesNumbersStandAtTheirPointSize) {
    if (!onPracticeScreen()) return;
    frmViewMeasurements* review = openShown();
    ASSERT_NE(review, nullptr);
    ASSERT_TRUE(chooseTab(review, 1));
    ASSERT_EQ(review->MarkerPositions().size(), 1u);
    const auto& marker = review->MarkerPositions()[0];
    QTest::mouseMove(review->findChild<QWidget*>("picHistory"), QPoint(qRound(marker.X), qRound(marker.Y)));
    auto* gauge = review->findChild<QWidget*>("picHistorySignal");
    const QString screen = QStringLiteral("%1x%2").arg(GetParam().width()).arg(GetParam().height());
    const QImage measured = gauge->grab().toImage();
    measured.save(QDir(testing_support::testOutputDir()).filePath("history-ws-gauge-measure-" + screen + ".png"));
    {
        SCOPED_TRACE("the measure under the pointer");
        review_tests::ExpectGaugeNumbersAtSevenPoints(measured, true);
    }
    ASSERT_TRUE(pressFold(review->findChild<TitleBar*>("tbPlot")));
    ASSERT_TRUE(testing_support::clickAsPerson(review->findChild<QWidget*>("opEye(0)")));  // empties the read-out
    QApplication::processEvents();
    const QImage empty = gauge->grab().toImage();
    empty.save(QDir(testing_support::testOutputDir()).filePath("history-ws-gauge-empty-" + screen + ".png"));
    SCOPED_TRACE("no measure");
    review_tests::ExpectGaugeNumbersAtSevenPoints(empty, false);
}

// A measure above the trend's scale: the note telling so leaves the axis
// numbers and titles readable on either screen.
TEST_P(ReviewPanelsOnScreen, TheOutOfScaleNoteCoversNothingTheTrendDraws) {
    if (!onPracticeScreen()) return;
    frmViewMeasurements* review = openShown(75);
    ASSERT_NE(review, nullptr);
    ASSERT_TRUE(chooseTab(review, 1));
    const QString screen = QStringLiteral("%1x%2").arg(GetParam().width()).arg(GetParam().height());
    review_tests::ExpectOutOfScaleNoteClearOfTheGraph(*review, "history-out-of-scale-" + screen + ".png");
}

INSTANTIATE_TEST_SUITE_P(PracticeScreens, ReviewPanelsOnScreen,
                         ::testing::Values(QSize(1280, 1024), QSize(1024, 768)), testing_support::ScreenSizeName);
