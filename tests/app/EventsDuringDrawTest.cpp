// Windows that let pending events run before they draw (the review window's
// pages settling, the statistics view's first showing, the Open command
// between the windows it closes and the review window it opens): an event
// waiting there may close the window, or the main window and its database
// with it. The close then happens, and nothing more is drawn or read.
#include "app/DatabaseConnection.h"
#include "app/frmMain.h"
#include "core/AppContext.h"
#include "core/FormRegistry.h"
#include "review/windows/frmViewMeasurements.h"
#include "tests/app/ReviewOpening.h"
#include "tests/app/ShownMainWindow.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EventWaits.h"
#include "tests/support/PersonClick.h"
#include "tests/support/QueuedPointer.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QWindow>

#include <functional>
#include <optional>
#include <utility>

namespace {

// Runs `act` once, when the object of that name first gets an event of that
// type: the last step before a window lets pending events run. What `act`
// posts then is dispatched by that run.
class AtEvent : public QObject {
public:
    AtEvent(const char* objectName, QEvent::Type type, std::function<void(QObject*)> act)
        : objectName_(QString::fromLatin1(objectName)), type_(type), act_(std::move(act)) {
        qApp->installEventFilter(this);
    }
    ~AtEvent() override { qApp->removeEventFilter(this); }
    bool fired() const { return !act_; }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (act_ && e->type() == type_ && watched->objectName() == objectName_) std::exchange(act_, {})(watched);
        return false;
    }

private:
    QString objectName_;
    QEvent::Type type_;
    std::function<void(QObject*)> act_;
};

// What closes a window while its events run: the window manager's close
// request on the main window (Alt+F4, its close box), or a close of the
// window's own frame in the window area.
enum class Closer { MainWindowByWindowManager, OwnFrame };

const char* nameOf(Closer closer) {
    return closer == Closer::MainWindowByWindowManager ? "AltF4OnTheMainWindow" : "ItsOwnFrameClosed";
}

void PrintTo(Closer closer, std::ostream* out) { *out << nameOf(closer); }

class EventsDuringDraw : public ShownMainWindowTest {
protected:
    void open(int patient) { ASSERT_TRUE(openOnToolbar(*main, patient)); }
    // Queues the close that the case names, for the next run of events.
    void queueClose(Closer closer, QWidget* window) {
        if (closer == Closer::MainWindowByWindowManager)
            QCoreApplication::postEvent(main->windowHandle(), new QCloseEvent);
        else
            QMetaObject::invokeMethod(window->parentWidget(), &QWidget::close, Qt::QueuedConnection);
    }
    // The child windows of the window area by the name of what they hold,
    // once the closed ones are gone.
    QStringList childWindows() const {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList names;
        for (QMdiSubWindow* sub : main->mdiArea()->subWindowList())
            names << (sub->widget() ? sub->widget()->objectName() : QStringLiteral("(empty)"));
        return names;
    }
    // The close asked for happened, and nothing was read or said after it.
    void expectClosedBy(Closer closer) {
        EXPECT_EQ(script.messages().join(" | ").toStdString(), "") << "nothing is said after the close";
        EXPECT_EQ(childWindows(), QStringList());
        if (closer == Closer::MainWindowByWindowManager) {
            EXPECT_FALSE(main->isVisible());
            EXPECT_FALSE(db::DBConnection().isOpen()) << "the main window's shutdown ran";
        } else {
            EXPECT_TRUE(main->isVisible()) << "the main window stays";
            EXPECT_TRUE(db::DBConnection().isOpen());
        }
    }
};

// The review window's page is laid out, then events run, then it draws: the
// Results page as the window first shows, the History page on its tab.
struct PageCase {
    const char* page;
    int tab;
    Closer closer;
};

void PrintTo(const PageCase& c, std::ostream* out) { *out << c.page << ", " << nameOf(c.closer); }

class ReviewPageSettling : public EventsDuringDraw, public ::testing::WithParamInterface<PageCase> {};

// The statistics view lets events run once it shows, then reads its values.
class StatisticsFirstShowing : public EventsDuringDraw, public ::testing::WithParamInterface<Closer> {};

}  // namespace

TEST_P(ReviewPageSettling, AWindowClosedMeanwhileDrawsNothingMore) {
    const PageCase& c = GetParam();
    const int patient = patientWithOneSession(QStringLiteral("Doe, Jane"));
    QPointer<frmViewMeasurements> review;
    const auto closeIt = [&](QObject* watched) {
        while (watched && !(review = qobject_cast<frmViewMeasurements*>(watched))) watched = watched->parent();
        queueClose(c.closer, review);
    };
    if (c.tab == 0) {
        AtEvent beforeLayout("frmViewMeasurements", QEvent::Resize, closeIt);
        ASSERT_NO_FATAL_FAILURE(open(patient));
        ASSERT_TRUE(beforeLayout.fired());
    } else {
        ASSERT_NO_FATAL_FAILURE(open(patient));
        auto* shown = main->mdiArea()->findChild<frmViewMeasurements*>();
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(script.messages().join(" | ").toStdString(), "");
        AtEvent beforeLayout("picGraph(1)", QEvent::Show, closeIt);
        ASSERT_TRUE(testing_support::clickTab(shown->findChild<QTabWidget*>("tbsGraph")->tabBar(), 1));
        ASSERT_TRUE(beforeLayout.fired());
    }
    expectClosedBy(c.closer);
    EXPECT_TRUE(review.isNull()) << "the closed window is deleted";
    EXPECT_FALSE(main->toolbarButton("print")->isEnabled()) << "Print went with the review window";
    EXPECT_EQ(app::appContext().CurrentPatientID, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ReviewPageSettling,
    ::testing::Values(PageCase{"ResultsOnOpening", 0, Closer::MainWindowByWindowManager},
                      PageCase{"ResultsOnOpening", 0, Closer::OwnFrame},
                      PageCase{"HistoryOnItsTab", 1, Closer::MainWindowByWindowManager},
                      PageCase{"HistoryOnItsTab", 1, Closer::OwnFrame}),
    [](const ::testing::TestParamInfo<PageCase>& info) {
        return std::string(info.param.page) + "_" + nameOf(info.param.closer);
    });

// Open closes the child windows and lets events run before it opens the
// review window: Alt+F4 waiting there ends the program, and Open opens
// nothing on the closed database.
TEST_F(EventsDuringDraw, AltF4WhileOpenClosesTheChildWindowsEndsTheProgramWithoutOpening) {
    ASSERT_NO_FATAL_FAILURE(open(patientWithOneSession(QStringLiteral("Doe, Jane"))));
    ASSERT_EQ(childWindows(), QStringList{"frmViewMeasurements"});
    const int next = patientWithOneSession(QStringLiteral("Roe, John"));
    AtEvent closing("frmViewMeasurements", QEvent::Close,
                    [this](QObject*) { queueClose(Closer::MainWindowByWindowManager, nullptr); });
    ASSERT_NO_FATAL_FAILURE(open(next));
    ASSERT_TRUE(closing.fired());
    expectClosedBy(Closer::MainWindowByWindowManager);
    EXPECT_FALSE(app::forms().IsFormLoaded("frmViewMeasurements"));
}

// A read after the close shows only when the view's own frame is closed: Alt+F4
// closes the database along with the view, and a closed database gives the
// read no rows and says nothing. So the Alt+F4 case checks that the shutdown
// runs through the view's first showing without a word.
TEST_P(StatisticsFirstShowing, AViewClosedMeanwhileReadsNothing) {
    patientWithOneSession(QStringLiteral("Doe, Jane"));
    QPointer<QLabel> average;
    AtEvent beforeReading("frmViewStatistics", QEvent::Show, [&](QObject* view) {
        average = view->findChild<QLabel*>("lblAvg");
        queueClose(GetParam(), static_cast<QWidget*>(view));
    });
    main->menuItem("mnuViewStats")->trigger();
    ASSERT_TRUE(beforeReading.fired());
    ASSERT_FALSE(average.isNull());
    EXPECT_EQ(average->text().toStdString(), "") << "the closed view read the measures";
    EXPECT_FALSE(main->menuItem("mnuViewStats")->isChecked());
    expectClosedBy(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Closers, StatisticsFirstShowing,
                         ::testing::Values(Closer::MainWindowByWindowManager, Closer::OwnFrame),
                         [](const ::testing::TestParamInfo<Closer>& info) { return std::string(nameOf(info.param)); });

// The print dialog hides and lets events run before it prints what it has
// read: Alt+F4 waiting there closes the program, and the report still prints.
TEST_F(EventsDuringDraw, AltF4AsThePrintDialogGoesLetsTheReportPrintAndEndsTheProgram) {
    ASSERT_NO_FATAL_FAILURE(open(patientWithOneSession(QStringLiteral("Doe, Jane"))));
    const QString pdf = dir_.filePath("report.pdf");
    script.answerPath(pdf);
    AtEvent hidden("frmPrint", QEvent::Hide,
                   [this](QObject*) { queueClose(Closer::MainWindowByWindowManager, nullptr); });
    ModalWatch print("frmPrint", [](QWidget* dialog) { clickButton(dialog, "cmdOK"); });
    auto* bar = main->findChild<QToolBar*>("tlbToolBar");
    ASSERT_TRUE(testing_support::clickAsPerson(bar->widgetForAction(main->toolbarButton("print"))));
    ASSERT_EQ(print.shown, 1);
    ASSERT_TRUE(hidden.fired());
    EXPECT_GT(QFileInfo(pdf).size(), 0) << "the report printed";
    expectClosedBy(Closer::MainWindowByWindowManager);
}

namespace {

// A person's click that comes while the review window's page settles, on a
// page whose report prints the measures the page draws.
struct ClickCase {
    const char* page;
    const char* shownBeforeLayout;  // a part of the page that shows just before it settles
    std::function<bool(frmViewMeasurements&)> choose;
};

void PrintTo(const ClickCase& c, std::ostream* out) { *out << c.page; }

const ClickCase ClickCases[] = {
    {"HistoryOnItsTab", "picGraph(1)",
     [](frmViewMeasurements& w) { return testing_support::clickTab(w.findChild<QTabWidget*>("tbsGraph")->tabBar(), 1); }},
    {"OverlayView", "picOverlayData",
     [](frmViewMeasurements& w) {
         // The views are chosen in the plot options, a panel that opens folded.
         QWidget* unfold = w.findChild<QWidget*>("tbSignals")->findChild<QWidget*>("cmdExpand");
         return testing_support::clickAsPerson(unfold) &&
                testing_support::clickAsPerson(w.findChild<QWidget*>("opSignalAnalysis(1)"));
     }},
};

class ClickWhilePageSettles : public EventsDuringDraw, public ::testing::WithParamInterface<ClickCase> {};

}  // namespace

// Print pressed while the page settles waits until the page is drawn: the
// print dialog then has the measures the page shows, not those of the page
// before.
TEST_P(ClickWhilePageSettles, PrintWaitsUntilThePageIsDrawn) {
    if (!testing_support::IsTestRerun()) {
        QTemporaryDir folder;  // the new start's own: this start holds its database
        const testing_support::RerunResult rerun = testing_support::RerunWithQueuedPointer(folder.path());
        EXPECT_EQ(rerun.status, 0) << rerun.output.toStdString();
        return;
    }
    testing_support::QueuedPointer pointer;
    ASSERT_TRUE(pointer.ready());
    ASSERT_NO_FATAL_FAILURE(open(patientWithOneSession(QStringLiteral("Doe, Jane"))));
    auto* review = main->mdiArea()->findChild<frmViewMeasurements*>();
    ASSERT_NE(review, nullptr);
    QWidget* print = main->findChild<QToolBar*>("tlbToolBar")->widgetForAction(main->toolbarButton("print"));
    std::optional<size_t> printedMeasures;
    ModalWatch dialog("frmPrint", [&](QWidget* shown) {
        printedMeasures = review->reportData().CheckedMeasures.size();
        clickButton(shown, "cmdCancel");
    });
    AtEvent beforeLayout(GetParam().shownBeforeLayout, QEvent::Show,
                         [&](QObject*) { pointer.click(print->mapToGlobal(print->rect().center())); });
    ASSERT_TRUE(GetParam().choose(*review));
    ASSERT_TRUE(beforeLayout.fired());
    EXPECT_EQ(dialog.shown, 0) << "the print dialog came while the page was settling";
    ASSERT_TRUE(testing_support::waitUntil([&] { return dialog.shown > 0; })) << "Print was lost";
    EXPECT_EQ(dialog.shown, 1);
    EXPECT_EQ(printedMeasures, std::optional<size_t>(1)) << "the page's one measure";
}

INSTANTIATE_TEST_SUITE_P(Pages, ClickWhilePageSettles, ::testing::ValuesIn(ClickCases),
                         [](const ::testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.page); });
