// Enter presses the button a person has tabbed to, in the windows the running
// program shows: its dialogs and its child windows alike, the named default
// button of a dialog left for Enter pressed elsewhere.
#include "app/DatabaseConnection.h"
#include "app/frmMain.h"
#include "core/AppContext.h"
#include "patients/windows/PatientTableModel.h"
#include "patients/windows/frmSelectPatient.h"
#include "review/windows/MeasureList.h"
#include "tests/app/MainWithoutInstrument.h"
#include "tests/app/ModalWatch.h"
#include "tests/app/StartupFixture.h"
#include "tests/support/DatabaseFiles.h"
#include "tests/support/PersonClick.h"
#include "tests/support/PersonKeys.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>
#include <QTreeView>

#include <functional>

namespace {

// The cases share this fixture's one main window and database. Dialogs are handled by a ModalWatch
// set up before the action that shows them, and its steps run while the dialog is open.
class EnterOnFocusedButton : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        patients = useTwoPatientDatabase();
        ASSERT_TRUE(window.load());
        window.show();
        // Drops whatever start-up recorded, so the cases see only their own messages.
        script.clear();
    }
    void TearDown() override {
        // The window is a member and still exists during the base teardown, so its child windows
        // are closed before that begins.
        window.closeAllChildWindows();
        StartupTest::TearDown();
    }

    [[nodiscard]] bool clickToolbar(const char* key) {
        auto* bar = window.findChild<QToolBar*>("tlbToolBar");
        // An action has no place on screen; the tool bar's widget for it is what a mouse can hit.
        return testing_support::clickAsPerson(bar->widgetForAction(window.toolbarButton(key)));
    }
    // Runs the steps on the patient list that the toolbar command shows, then
    // leaves the list with Cancel when the steps have left it open.
    void onPatientList(const char* command, const std::function<void(QWidget*)>& steps) {
        // The watch must exist before the click, because the list is shown and dealt with while
        // the click is still being handled.
        ModalWatch list("frmSelectPatient", [&](QWidget* w) {
            steps(w);
            // Steps that press Open have already closed the list, and then there is no Cancel to
            // click. A list left open would hold up the toolbar click.
            if (w->isVisible()) clickButton(w, "cmdCancel");
        });
        ASSERT_TRUE(clickToolbar(command));
        EXPECT_EQ(list.shown, 1);
    }
    // Tabs to the button (backwards when told) and presses Enter there.
    static void enterOn(const char* button, bool backwards = false) {
        // If the button cannot be reached, the function returns here, so Enter is not pressed on
        // whatever else has the focus.
        ASSERT_TRUE(testing_support::tabTo(button, backwards));
        ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Return));
    }
    // Where the patient's row shows in the patient list's view.
    static QPoint patientRowPoint(QWidget* list, int patientId) {
        auto* patients = static_cast<frmSelectPatient*>(list);
        // The row is looked up by patient id, so the tests do not depend on how the list is
        // sorted.
        const int row = patients->listModel()->rowOfPatient(patientId);
        // visualRect gives viewport coordinates, which is why clicks and menu events for this
        // point go to the viewport and not to the view.
        return patients->listView()->visualRect(patients->listModel()->index(row, 0)).center();
    }
    static void clickPatientRow(QWidget* list, int patientId, Qt::MouseButton button = Qt::LeftButton) {
        QWidget* rows = static_cast<frmSelectPatient*>(list)->listView()->viewport();
        ASSERT_TRUE(testing_support::clickAsPerson(rows, patientRowPoint(list, patientId), button));
    }
    // The review window of the measured patient, opened from the patient list with the mouse.
    QWidget* openReview() {
        onPatientList("open", [this](QWidget* w) {
            clickPatientRow(w, patients.measured);
            clickButton(w, "cmdOpen");
        });
        // Lets pending events run, so that the review window is in place before the child windows
        // are counted.
        QApplication::processEvents();
        const auto subs = window.mdiArea()->subWindowList();
        // Null unless there is exactly one child window, so callers check the result before using
        // it.
        return subs.size() == 1 ? subs.front()->widget() : nullptr;
    }
    int patientCount() {
        // Counts in the database itself, so a patient added or merged away shows even if the list
        // was not refreshed.
        return testing_db::rowsOf(db::DBConnection(), "SELECT COUNT(*) AS n FROM Patients").field("n").toInt();
    }

    MainWithoutInstrument window;
    TwoPatients patients;
};

// The cases run in order on the same window and data. The one that adds a group stands last
// because its choice would carry over to later ones.
TEST_F(EnterOnFocusedButton, PressesTheButtonTabbedToInEveryWindowAndElsewhereTheDefaultButton) {
    const struct {
        const char* window;
        std::function<void()> steps;  // open the window, tab to a button, Enter, see what it did
    } cases[] = {
        {"About: System Info, not the default OK",
         [&] {
             ModalWatch about("frmAbout", [&](QWidget* box) {
                 enterOn("cmdSysInfo");
                 // Exactly one message is expected, which shows that Enter pressed the button
                 // once.
                 EXPECT_EQ(script.messages(), QStringList{"System Information is unavailable at this time."});
                 EXPECT_TRUE(box->isVisible()) << "the default OK was not pressed as well";
                 enterOn("cmdOK");
                 EXPECT_FALSE(box->isVisible());
             });
             ASSERT_TRUE(clickToolbar("about"));
             EXPECT_EQ(about.shown, 1);
         }},
        {"Options: Cancel",
         [&] {
             ModalWatch options("frmOptions", [](QWidget* dialog) {
                 enterOn("cmdCancel", true);
                 EXPECT_FALSE(dialog->isVisible());
             });
             ASSERT_TRUE(clickToolbar("tools"));
             EXPECT_EQ(options.shown, 1);
         }},
        {"Patient Selection: Open",
         [&] {
             onPatientList("open", [&](QWidget* w) {
                 // Selects the row that Open acts on; the patient id checked at the end must be
                 // this one.
                 clickPatientRow(w, patients.measured);
                 enterOn("cmdOpen");
             });
             QApplication::processEvents();
             ASSERT_EQ(window.mdiArea()->subWindowList().size(), 1);
             EXPECT_EQ(window.mdiArea()->subWindowList().front()->widget()->objectName(), "frmViewMeasurements");
             EXPECT_EQ(app::appContext().CurrentPatientID, patients.measured);
         }},
        {"patient editor: Cancel",
         [&] {
             onPatientList("measure", [](QWidget* w) {
                 // A second watch inside the first: the editor opens on top of the patient list,
                 // and both are modal.
                 ModalWatch editor("frmEdit", [](QWidget* dialog) {
                     enterOn("cmdCancel", true);
                     EXPECT_FALSE(dialog->isVisible());
                 });
                 auto* bar = w->findChild<QToolBar*>("tlbCtxMenu");
                 ASSERT_TRUE(testing_support::clickAsPerson(bar->widgetForAction(bar->findChild<QAction*>("newpatient"))));
                 EXPECT_EQ(editor.shown, 1);
                 // Cancel must close the editor alone. The list stays open and onPatientList then
                 // leaves it with its own Cancel.
                 EXPECT_TRUE(w->isVisible());
             });
             // The database starts with two patients, so any other count means that Cancel saved
             // something.
             EXPECT_EQ(patientCount(), 2) << "no patient added";
         }},
        {"Merge Patient to: Cancel",
         [&] {
             onPatientList("measure", [&](QWidget* w) {
                 ModalWatch merge("frmEditList", [](QWidget* dialog) {
                     // The title confirms that the dialog was opened for a merge.
                     EXPECT_EQ(dialog->windowTitle(), "Merge Patient to");
                     enterOn("cmdCancel");
                     EXPECT_FALSE(dialog->isVisible());
                 });
                 clickPatientRow(w, patients.unmeasured);
                 clickPatientRow(w, patients.unmeasured, Qt::RightButton);
                 // The menu event the platform follows a right click with.
                 QWidget* rows = static_cast<frmSelectPatient*>(w)->listView()->viewport();
                 const QPoint at = patientRowPoint(w, patients.unmeasured);
                 // The event carries the point twice: in viewport coordinates to find the row, and
                 // in screen coordinates to place the menu.
                 QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, rows->mapToGlobal(at));
                 // sendEvent delivers at once, so the menu can be checked on the next lines
                 // without running the event loop.
                 QApplication::sendEvent(rows, &menuEvent);
                 auto* menu = w->findChild<QMenu*>("mnuPopup");
                 ASSERT_TRUE(menu->isVisible());
                 QAction* item = w->findChild<QAction*>("mnuPopupMerge");
                 // A menu item is not a widget of its own, so the click goes to the menu at the
                 // item's rectangle.
                 ASSERT_TRUE(testing_support::clickAsPerson(menu, menu->actionGeometry(item).center()));
                 EXPECT_EQ(merge.shown, 1);
             });
             EXPECT_EQ(patientCount(), 2) << "nothing merged";
         }},
        {"print dialog: Cancel, not the default OK",
         [&] {
             // There must be an open review window for Print to act on.
             ASSERT_NE(openReview(), nullptr);
             ModalWatch print("frmPrint", [](QWidget* dialog) {
                 enterOn("cmdCancel");
                 EXPECT_FALSE(dialog->isVisible());
             });
             ASSERT_TRUE(clickToolbar("print"));
             EXPECT_EQ(print.shown, 1);
             // The default OK would have led to a print or a question for a file name, and either
             // would have been recorded here.
             EXPECT_TRUE(script.shown().isEmpty()) << "nothing printed, no file asked for";
         }},
        {"export wizard: Cancel",
         [&] {
             ModalWatch wizard("frmExport", [](QWidget* dialog) {
                 enterOn("cmdNav(1)", true);
                 EXPECT_FALSE(dialog->isVisible());
             });
             window.menuItem("mnuToolsExport")->trigger();
             EXPECT_EQ(wizard.shown, 1);
         }},
        {"review window (a child window): Close",
         [&] {
             QWidget* review = openReview();
             ASSERT_NE(review, nullptr);
             auto* list = review->findChild<MeasureList*>("lvwMeasurements");
             // The click puts the focus inside the child window, so tabbing starts there and not
             // in the main window.
             ASSERT_TRUE(testing_support::clickAsPerson(list->viewport(), list->rowRect(0).center()));
             enterOn("cmdClose");
             // Closed windows are deleted through deferred events, which a plain processEvents
             // call does not deliver; until then the window could still be listed.
             QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             EXPECT_TRUE(window.mdiArea()->subWindowList().isEmpty());
         }},
        {"input box: Enter in its text presses its default OK (last: the new group stays chosen)",
         [&] {
             // Has the input box really appear, so that keys can be typed into it, instead of the
             // script giving the answer.
             script.answerInputOnScreen(app::forms());
             onPatientList("open", [](QWidget* w) {
                 ModalWatch input("frmInput", [](QWidget* box) {
                     ASSERT_TRUE(testing_support::typeAsPerson("Ward 9"));
                     ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Return));
                     EXPECT_FALSE(box->isVisible());
                 });
                 // Insert goes to the widget with the focus, so the group box must have it first.
                 ASSERT_TRUE(testing_support::tabTo("cboGroups"));
                 ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Insert));  // a new group
                 EXPECT_EQ(input.shown, 1);
                 EXPECT_EQ(w->findChild<QComboBox*>("cboGroups")->currentText(), "Ward 9");
             });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        // Without this, the message from the About case would still be recorded when the print
        // case expects none.
        script.clear();
        c.steps();
        // Later cases count on an empty window area: openReview, for one, returns null if an
        // earlier child window is still there.
        window.closeAllChildWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A dialog left open would block the clicks of the cases that follow, so it is reported
        // under the case that left it.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

}  // namespace
