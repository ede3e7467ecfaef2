// The review window as the main window shows it: a child window of the window
// area, opened by Open from the patient list.
#include "app/DatabaseConnection.h"
#include "app/frmMain.h"
#include "core/AppContext.h"
#include "core/Twips.h"
#include "review/windows/MeasureList.h"
#include "review/windows/TitleBar.h"
#include "review/windows/frmViewMeasurements.h"
#include "tests/analysis/SyntheticReading.h"
#include "tests/app/PatientListSteps.h"
#include "tests/app/ShownMainWindow.h"
#include "tests/support/DatabaseFiles.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>

#include <functional>

namespace {

class ReviewInMainWindow : public ShownMainWindowTest {
protected:
    // A patient with one session of one measure, the best of its session.
    int patientWithOneSession(const QString& name) {
        db::Database& db = db::DBConnection();
        const int patient = testing_db::addPatient(db, name);
        const auto reading = testing_support::syntheticReading();
        testing_db::MeasureRow row;
        row.patientId = patient;
        row.best = true;
        row.ws = 8;
        row.pressure = testing_db::sampleList(reading.pressure);
        row.applanation = testing_db::sampleList(reading.applanation);
        testing_db::addMeasure(db, row);
        return patient;
    }
    // Open on the toolbar, the patient chosen in the list: the review window shown.
    frmViewMeasurements* open(int patient) {
        ModalWatch list("frmSelectPatient", openPatientFromList(patient));
        auto* bar = main->findChild<QToolBar*>("tlbToolBar");
        QTest::mouseClick(bar->widgetForAction(main->toolbarButton("open")), Qt::LeftButton);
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

// Clicks the item of the measures list's popup menu once it shows.
void clickPopupItemSoon(const QString& caption) {
    QTimer::singleShot(50, [caption] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* item : menu->actions())
            if (item->text() == caption) QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    });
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
             clickPopupItemSoon("Delete Session");
             QTest::mouseClick(list->viewport(), Qt::RightButton, {}, list->rowRect(0).center());
         }},
        {"Delete key on the last best value",
         [](frmViewMeasurements*, MeasureList* list) {
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(0).center());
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
        r.take(review, review->findChild<MeasureList*>("lvwMeasurements"));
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
