// The program's dialogs as the window manager frames them, reached as a
// person reaches them with the pointer and the keys: what each lets a person
// do with its frame, and that minimising one takes nothing off the screen.
#include "database/engine/Database.h"
#include "tests/desktop/ProgramOnADesktop.h"
#include "tests/support/DatabaseFiles.h"

#include <map>
#include <sstream>

namespace {

using namespace desktop_tests;

// What a dialog's frame offers: what the program asks of any window manager
// (no minimise, no maximise, a close box only where the dialog has one), what
// openbox then lets a person do (a fixed size: no maximise, no resize), and
// whether the dialog, minimised by the button openbox draws on every frame,
// is back on the screen with the keys, every window behind it back too.
struct Offer {
    bool asksMinimise = false, asksMaximise = false, asksClose = false;
    bool maximises = false, resizes = false;
    bool comesBack = true;
    bool operator==(const Offer&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Offer& o) {
    const auto yes = [](bool b) { return b ? "yes" : "no"; };
    return out << "asks minimise " << yes(o.asksMinimise) << ", maximise " << yes(o.asksMaximise) << ", close "
               << yes(o.asksClose) << "; maximises " << yes(o.maximises) << ", resizes " << yes(o.resizes)
               << "; back after minimise " << yes(o.comesBack);
}

std::string table(const std::map<std::string, Offer>& offers) {
    std::ostringstream out;
    for (const auto& [title, offer] : offers) out << "\n  " << title << ": " << offer;
    return out.str();
}

class DialogsOnADesktop : public ProgramOnADesktop {
protected:
    DialogsOnADesktop() : ProgramOnADesktop(QSize(1024, 768)) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ProgramOnADesktop::SetUp());
        // No practice names: start-up asks for them.
        setting("Practice Info", "Doctor Name", "");
        setting("Practice Info", "Practice Name", "");
        // A patient with a measure, for the review window and its print dialog.
        const QString file = sharedFolder() + "/vtn.mdb";
        db::Database database;
        ASSERT_NO_FATAL_FAILURE(testing_db::createSeeded(file, database));
        testing_db::MeasureRow row;
        row.patientId = testing_db::addPatient(database, "Roe, John");
        row.ws = 7;
        row.best = true;
        testing_db::addMeasure(database, row);
        database.Close();
        setting("Main", "DBFileName", file);
        preference("Main", "PrinterName", "PDF file");
    }

    // The dialog of that title once it shows with the keys: what its frame
    // offers, noted under the title.
    std::optional<ShownWindow> look(const QString& title) {
        const std::optional<ShownWindow> dialog = dialogShown(title);
        if (!dialog) {
            ADD_FAILURE() << "no dialog \"" << title.toStdString() << "\" with the keys";
            return std::nullopt;
        }
        const testing_support::WindowActions actions = desktop_.client().actionsOf(dialog->id);
        Offer& offer = offers_[title.toStdString()];
        offer.asksMinimise = actions.asked.contains("MINIMIZE") || actions.asked.contains("ALL");
        offer.asksMaximise = actions.asked.contains("MAXIMIZE") || actions.asked.contains("ALL");
        offer.asksClose = actions.asked.contains("CLOSE") || actions.asked.contains("ALL");
        offer.maximises = actions.allowed.contains("MAXIMIZE_HORZ") || actions.allowed.contains("MAXIMIZE_VERT");
        offer.resizes = actions.allowed.contains("RESIZE");
        offer.comesBack = minimiseComesBack(title, *dialog);
        return dialog;
    }

    // Clicks the frame's minimise button, then waits for the dialog to be on
    // the screen with the keys again, and the main window with it when it
    // was shown.
    bool minimiseComesBack(const QString& title, const ShownWindow& dialog) {
        const QList<QRect> buttons = desktop_.client().titleBarButtons(dialog.id);
        // The title's label is the widest part of the title bar; openbox's
        // usual layout puts minimise, maximise and close right of it.
        const auto label = std::max_element(buttons.begin(), buttons.end(),
                                            [](const QRect& a, const QRect& b) { return a.width() < b.width(); });
        if (label == buttons.end() || std::next(label) == buttons.end()) {
            ADD_FAILURE() << "no minimise button on the frame";
            return false;
        }
        const QList<ShownWindow> mains = desktop_.client().mainWindows("Veltrano");
        desktop_.client().click(std::next(label)->center());
        // Back means as a person sees it: the frame where it was (no longer
        // drawn growing back), the keys going to the dialog.
        const auto back = [&] {
            auto& x = desktop_.client();
            return x.isShown(dialog.id) && x.frameAround(dialog.id) == dialog.frame &&
                   x.activeWindow() == dialog.id && x.keyboardFocus() == dialog.id &&
                   std::all_of(mains.begin(), mains.end(), [&](const ShownWindow& w) { return x.isShown(w.id); });
        };
        if (XDesktop::waitFor(back)) return true;
        // Told at once as well as in the table: each dialog that stays gone
        // takes the hang guard, and CTest may stop the test before the table.
        ADD_FAILURE() << "\"" << title.toStdString() << "\" not back after minimise";
        // Gone: brought back as a taskbar would, so that the test goes on to
        // the next dialog.
        desktop_.client().activate(dialog.id);
        XDesktop::waitFor(back);
        return false;
    }

    // Clicks the toolbar button with that picture once it shows, enabled.
    void clickToolbar(const ShownWindow& main, int picture) {
        std::optional<QPoint> button;
        XDesktop::waitFor([&] { return (button = toolbarButton(main, picture)).has_value(); });
        ASSERT_TRUE(button) << "no toolbar button with picture " << picture;
        desktop_.client().click(*button);
    }

    // Presses the keys once the window has them; the window goes.
    void pressAway(const ShownWindow& window, const QString& keys) {
        ASSERT_TRUE(XDesktop::waitFor([&] { return desktop_.client().keyboardFocus() == window.id; }))
            << "the window never had the keys";
        ASSERT_TRUE(desktop_.client().pressKeys(keys));
        ASSERT_TRUE(XDesktop::waitFor([&] { return !desktop_.client().isShown(window.id); }))
            << keys.toStdString() << " did not close the window";
    }

    std::map<std::string, Offer> offers_;
};

}  // namespace

TEST_F(DialogsOnADesktop, NoDialogCanBeMinimisedAndOnlyTheResizableOneMaximised) {
    start();
    // Start-up asks for the practice names; Esc cancels and start-up goes on.
    const std::optional<ShownWindow> practice = look("Practice Info");
    ASSERT_TRUE(practice);
    ASSERT_NO_FATAL_FAILURE(pressAway(*practice, "Escape"));
    const ShownWindow main = mainWindowWhen([](const ShownWindow&) { return true; });
    ASSERT_TRUE(main.found());

    ASSERT_NO_FATAL_FAILURE(clickToolbar(main, 6));
    const std::optional<ShownWindow> options = look("Options");
    ASSERT_TRUE(options);
    // "Show pop-up keyboard" on the General page, so that the birth date opens
    // its pop-up: the box's tick at 480, 1815 twips in the window.
    desktop_.client().click(options->inner.topLeft() + QPoint(32 + 7, 121 + 10));
    ASSERT_NO_FATAL_FAILURE(pressAway(*options, "Escape"));

    ASSERT_NO_FATAL_FAILURE(clickToolbar(main, 4));
    const std::optional<ShownWindow> exportWizard = look("EXPORT - Select the patient(s) to export:");
    ASSERT_TRUE(exportWizard);
    ASSERT_NO_FATAL_FAILURE(pressAway(*exportWizard, "Escape"));

    ASSERT_NO_FATAL_FAILURE(clickToolbar(main, 2));
    const std::optional<ShownWindow> patients = look("Patient Selection");
    ASSERT_TRUE(patients);
    // Into the list below its one row, then Insert: a new patient.
    desktop_.client().click(patients->inner.topLeft() + QPoint(300, 300));
    ASSERT_TRUE(desktop_.client().pressKeys("Insert"));
    const std::optional<ShownWindow> editor = look("New Patient");
    ASSERT_TRUE(editor);
    // The birth date, in the fifth row: its pop-up.
    desktop_.client().click(editor->inner.topLeft() + QPoint(328, 150));
    const std::optional<ShownWindow> datePopup = look("Keyboard");
    ASSERT_TRUE(datePopup);
    ASSERT_NO_FATAL_FAILURE(pressAway(*datePopup, "Escape"));
    ASSERT_NO_FATAL_FAILURE(pressAway(*editor, "Escape"));

    // The patient's row, then Open: the review window, whose measures print.
    ASSERT_TRUE(dialogShown("Patient Selection"));
    desktop_.client().click(patients->inner.topLeft() + QPoint(60, 110));
    desktop_.client().click(patients->inner.topLeft() + QPoint(500, 475));
    ASSERT_TRUE(XDesktop::waitFor([&] { return !desktop_.client().isShown(patients->id); }));
    // Print as soon as it shows: a click that comes while the review window
    // still draws waits until it is drawn (tests/app's EventsDuringDraw).
    ASSERT_NO_FATAL_FAILURE(clickToolbar(main, 3));
    const std::optional<ShownWindow> print = look("Print");
    ASSERT_TRUE(print);
    ASSERT_TRUE(desktop_.client().pressKeys("Return"));
    const std::optional<ShownWindow> pdfName = look("Print to PDF file");
    ASSERT_TRUE(pdfName);
    ASSERT_NO_FATAL_FAILURE(pressAway(*pdfName, "Escape"));
    const std::optional<ShownWindow> printAgain = dialogShown("Print");
    ASSERT_TRUE(printAgain) << "the print dialog waits for another OK";
    ASSERT_NO_FATAL_FAILURE(pressAway(*printAgain, "Escape"));

    const Offer fixedWithoutCloseBox{};
    Offer fixedWithCloseBox;
    fixedWithCloseBox.asksClose = true;
    Offer platformSaveDialog;
    platformSaveDialog.asksClose = true;
    platformSaveDialog.maximises = true;
    platformSaveDialog.resizes = true;
    const std::map<std::string, Offer> expected{
        {"Practice Info", fixedWithoutCloseBox},
        {"Options", fixedWithoutCloseBox},
        {"EXPORT - Select the patient(s) to export:", fixedWithoutCloseBox},
        {"Patient Selection", fixedWithoutCloseBox},
        {"New Patient", fixedWithoutCloseBox},
        {"Keyboard", fixedWithCloseBox},
        {"Print", fixedWithoutCloseBox},
        {"Print to PDF file", platformSaveDialog}};
    EXPECT_EQ(table(offers_), table(expected));
    closeWithKeys(main);
}
