// Window > Cascade on the real child windows: a quick session's signal windows
// beside the docked measuring panel, and the maximised statistics view.
#include "instrument/session/windows/frmViewSignal.h"
#include "app/DatabaseConnection.h"
#include "review/windows/frmViewMeasurements.h"
#include "tests/analysis/SyntheticReading.h"
#include "tests/app/MainWithoutInstrument.h"
#include "tests/app/QuickSession.h"
#include "tests/app/ShownMainWindow.h"
#include "tests/app/StartupFixture.h"
#include "tests/session/SessionFixture.h"
#include "tests/support/DatabaseFiles.h"
#include "widgets/frmPopup.h"

#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

std::string text(const QRect& r) {
    return QStringLiteral("(%1,%2) %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

void cascade(frmMain& main) {
    main.menuItem("mnuWindowCascade")->trigger();
    QCoreApplication::processEvents();
}

// The session's signal windows in the order they were made.
QList<frmViewSignal*> signalWindows(const frmMain& main) {
    QList<frmViewSignal*> out;
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList(QMdiArea::CreationOrder))
        if (auto* w = qobject_cast<frmViewSignal*>(sub)) out.append(w);
    return out;
}

void expectPlaces(const frmMain& main, const QList<QRect>& expected) {
    const QList<frmViewSignal*> windows = signalWindows(main);
    ASSERT_EQ(windows.size(), expected.size());
    const QRect panel(main.mdiArea()->viewport()->mapFrom(&main, main.measuringPanel()->geometry().topLeft()),
                      main.measuringPanel()->size());
    for (int i = 0; i < windows.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(text(windows[i]->geometry()), text(expected[i]));
        EXPECT_TRUE(windows[i]->isVisible());
        EXPECT_FALSE(windows[i]->geometry().intersects(panel)) << "under the measuring panel";
        EXPECT_TRUE(main.mdiArea()->viewport()->rect().contains(windows[i]->geometry()));
    }
    // Stacked in the order they were made: each caption shows above the next window.
    EXPECT_EQ(main.mdiArea()->subWindowList(QMdiArea::StackingOrder).last(), windows.last());
}

}  // namespace

// The main window of the offscreen screen is 784 x 542: its window area is
// 784 x 455, the panel 282 wide, each signal window 251 x 227, and a title
// bar with its frame 24 deep.
TEST_F(QuickSessionTest, CascadeKeepsTheSignalWindowsSizesBesideThePanelEachOneCaptionLower) {
    sim.actAsFitInstrument(81, session_tests::readingRecord("R"), 60);
    quickMeasure();
    ASSERT_NE(main.measuringPanel(), nullptr);
    ASSERT_EQ(main.mdiArea()->viewport()->size(), QSize(784, 455));
    ASSERT_TRUE(takeReading(1));
    ASSERT_TRUE(takeReading(2));
    cascade(main);
    expectPlaces(main, {QRect(282, 0, 251, 227), QRect(306, 24, 251, 227)});

    ASSERT_TRUE(takeReading(3));
    cascade(main);
    expectPlaces(main, {QRect(282, 0, 251, 227), QRect(306, 24, 251, 227), QRect(330, 48, 251, 227)});
    cascade(main);
    expectPlaces(main, {QRect(282, 0, 251, 227), QRect(306, 24, 251, 227), QRect(330, 48, 251, 227)});

    // Tiled three high, each window is too low for its graph (151 or 152 of
    // the 188 it needs): the cascade gives them the 449 x 329 they were made with.
    main.menuItem("mnuWindowTileHorz")->trigger();
    for (const frmViewSignal* w : signalWindows(main)) ASSERT_LE(w->height(), 152);
    cascade(main);
    expectPlaces(main, {QRect(282, 0, 449, 329), QRect(306, 24, 449, 329), QRect(330, 48, 449, 329)});
    EXPECT_TRUE(main.close());
}

// Tiled, the three signal windows share the 502 px beside the 282 px panel,
// one above the other and together the area's 455 px height.
TEST_F(QuickSessionTest, TileHorizontalStacksTheSignalWindowsBesideThePanel) {
    sim.actAsFitInstrument(81, session_tests::readingRecord("R"), 60);
    quickMeasure();
    ASSERT_NE(main.measuringPanel(), nullptr);
    ASSERT_EQ(main.mdiArea()->viewport()->size(), QSize(784, 455));
    for (int n = 1; n <= 3; ++n) ASSERT_TRUE(takeReading(n));
    main.menuItem("mnuWindowTileHorz")->trigger();
    QCoreApplication::processEvents();
    QList<QRect> tiles;
    for (const frmViewSignal* w : signalWindows(main)) tiles << w->geometry();
    std::sort(tiles.begin(), tiles.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
    ASSERT_EQ(tiles.size(), 3);
    EXPECT_EQ(text(tiles[0]), "(282,0) 502x151");
    EXPECT_EQ(text(tiles[1]), "(282,151) 502x152");
    EXPECT_EQ(text(tiles[2]), "(282,303) 502x152");
    EXPECT_TRUE(main.close());
}

// The view opens maximised; cascaded, it is a window of its designed size
// (617 x 516 inside a frame of 4 and a title bar of 24) at the area's corner,
// with every control of its options whole.
TEST_F(StartupTest, CascadeRestoresTheMaximisedStatisticsViewToItsDesignedSize) {
    MainWithoutInstrument window;
    ASSERT_TRUE(window.load());
    window.show();
    window.resize(790, 760);
    QCoreApplication::processEvents();
    window.menuItem("mnuViewStats")->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(window.mdiArea()->subWindowList().size(), 1);
    QMdiSubWindow* sub = window.mdiArea()->subWindowList().front();
    ASSERT_TRUE(sub->isMaximized());
    ASSERT_TRUE(window.mdiArea()->viewport()->height() >= 544) << window.mdiArea()->viewport()->height();
    cascade(window);
    EXPECT_FALSE(sub->isMaximized());
    EXPECT_EQ(text(sub->geometry()), text(QRect(0, 0, 625, 544)));
    QWidget* view = sub->widget();
    EXPECT_EQ(view->size(), QSize(617, 516));
    for (const char* name : {"cboGroups", "cboSex", "cboRaces", "cboGraph", "fraStats", "fraRange", "cmdClose",
                             "picGraph"}) {
        QWidget* control = view->findChild<QWidget*>(name);
        ASSERT_NE(control, nullptr) << name;
        const QRect place(control->mapTo(view, QPoint(0, 0)), control->size());
        EXPECT_TRUE(view->rect().contains(place)) << name;
        EXPECT_TRUE(control->isVisible()) << name;
    }
    const QWidget* close = view->findChild<QWidget*>("cmdClose");
    const QWidget* range = view->findChild<QGroupBox*>("fraRange");
    EXPECT_GT(close->mapTo(view, QPoint(0, 0)).y(), range->mapTo(view, QPoint(0, range->height())).y())
        << "Close below the range options";
    EXPECT_EQ(view->findChild<QWidget*>("picGraph")->width(), 467);
}

// The review window opens maximised and its stored measure's signal window
// over it; cascaded, the review window takes its own size (732 x 591 inside
// the frame) at the corner, and the signal window, one caption lower and in
// front, the 449 it was made wide with the height its contents need: the data
// panel (40 down, 257 high) and the Close strip (33) under a caption of 24 and
// over a frame of 4 want 358 rather than the 329 it was made with.
TEST_F(ShownMainWindowTest, CascadeGivesTheReviewWindowAndItsSignalWindowUsableSizes) {
    db::Database& db = db::DBConnection();
    testing_db::MeasureRow row;
    row.patientId = testing_db::addPatient(db, "Roe, Jane");
    const auto reading = testing_support::syntheticReading();
    row.pressure = testing_db::sampleList(reading.pressure);
    row.applanation = testing_db::sampleList(reading.applanation);
    testing_db::addMeasure(db, row);
    main->openReview(row.patientId, {});
    auto* review = main->mdiArea()->findChild<frmViewMeasurements*>();
    ASSERT_NE(review, nullptr);
    review->findChild<frmPopup*>()->item("mnuPlotSignal")->trigger();
    QCoreApplication::processEvents();
    const QList<QMdiSubWindow*> subs = main->mdiArea()->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(subs.size(), 2);
    ASSERT_NE(qobject_cast<frmViewSignal*>(subs[1]), nullptr);
    ASSERT_TRUE(main->mdiArea()->viewport()->height() >= 643) << main->mdiArea()->viewport()->height();
    cascade(*main);
    EXPECT_EQ(text(subs[0]->geometry()), text(QRect(0, 0, 740, 619)));
    EXPECT_EQ(text(subs[1]->geometry()), text(QRect(24, 24, 449, 358)));
    EXPECT_EQ(main->mdiArea()->subWindowList(QMdiArea::StackingOrder).last(), subs[1]);
    EXPECT_TRUE(subs[1]->findChild<QWidget*>("cmdClose")->isVisible());
}
