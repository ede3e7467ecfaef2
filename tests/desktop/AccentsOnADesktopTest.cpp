// The built program on a desktop with a German keyboard, accents typed with
// its dead keys (´ and ^): the accent goes on the letter typed after it, in
// the box that letter reaches, also when the keys reach the program together,
// as a machine hard at work hands them on after a stall; a box that takes no
// typing takes no letter with its accent, and an accent left waiting when the
// keys move to another box is dropped. Keys typed at once go 10 ms apart
// (each down 10 ms), the pace kept by the X server; the others one by one.
#include "database/engine/Database.h"
#include "tests/desktop/ProgramOnADesktop.h"
#include "tests/support/DatabaseFiles.h"

#include <cstdint>
#include <ostream>

namespace {

using namespace desktop_tests;

class AccentsOnADesktop : public ProgramWithOnePatient {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ProgramWithOnePatient::SetUp());
        ASSERT_TRUE(desktop_.useKeyboardLayout("de")) << desktop_.problem().toStdString();
    }

    // The patient list, opened with the keys from the main window ready, the
    // patient chosen with them.
    std::optional<ShownWindow> patientListWithThePatientChosen() {
        start();
        if (!mainReady().found()) return std::nullopt;
        const std::optional<ShownWindow> list = patientListByKeys();
        if (!list || !desktop_.client().pressKeys("Down")) return std::nullopt;
        return list;
    }

    // OK clicked on the patient editor of that title, shown with the keys;
    // the list, back with the keys, is closed with Esc, and the program too.
    void okOnTheEditor(const QString& title) {
        const std::optional<ShownWindow> editor = dialogShown(title);
        ASSERT_TRUE(editor) << "the editor did not show with the keys";
        desktop_.client().click(editorOK(*editor));
        ASSERT_TRUE(XDesktop::waitFor([&] { return !desktop_.client().dialog(title); })) << "the editor is still open";
        ASSERT_TRUE(dialogShown("Patient Selection")) << "the list did not come back with the keys";
        ASSERT_TRUE(desktop_.client().pressKeys("Escape"));
        ASSERT_NO_FATAL_FAILURE(closeWithKeys(mainWithTheKeys()));
    }

    QStringList patients() { return testing_db::firstColumnOf(databaseFile(), "SELECT Name FROM Patients ORDER BY PatientID"); }
};

struct TypedInTheEditor {
    const char* what;
    const char* opens;  // the key on the patient list that opens the editor
    const char* title;
    QStringList keys;
    QStringList patients;  // stored then
};

void PrintTo(const TypedInTheEditor& c, std::ostream* out) { *out << c.what; }

std::string nameOf(const ::testing::TestParamInfo<TypedInTheEditor>& info) { return info.param.what; }

class AccentsInTheEditor : public AccentsOnADesktop, public ::testing::WithParamInterface<TypedInTheEditor> {};

using AccentsAsTheEditorGetsTheKeys = AccentsInTheEditor;
using AccentsTypedAtOnceInTheEditor = AccentsInTheEditor;

}  // namespace

// The key that opens the editor goes down while the program is held, and the
// window manager is held before the program takes the key in: the editor is
// made and asks to be shown, and waits. Then the program is held, the window
// manager shows the editor and hands it the keys, the key is let go and the
// name typed; they reach the editor's window, and the program takes in at
// once that the editor has the keys and the keys typed there, while the list
// still had the keys when it last looked: what a busy machine does to keys
// typed 10 to 30 ms after the editor's key.
TEST_P(AccentsAsTheEditorGetsTheKeys, GoesOnItsLetter) {
    const std::optional<ShownWindow> list = patientListWithThePatientChosen();
    ASSERT_TRUE(list) << "no patient list with the patient chosen";
    const QString opens = QString::fromLatin1(GetParam().opens);
    ASSERT_NO_FATAL_FAILURE(heldWhile([&] {
        ASSERT_TRUE(desktop_.client().holdKeys(opens));
        desktop_.holdWindowManager(true);
    }));
    std::uint32_t editor = 0;
    ASSERT_TRUE(XDesktop::waitFor([&] { return (editor = desktop_.client().unframedWindow(GetParam().title)) != 0; }))
        << "the program made no editor";
    ASSERT_TRUE(desktop_.client().pinged(editor)) << "the program is not back in its events with the editor";
    ASSERT_NO_FATAL_FAILURE(holdTheProgram(true));
    desktop_.holdWindowManager(false);
    ASSERT_TRUE(XDesktop::waitFor([&] { return desktop_.client().keyboardFocus() == editor; }))
        << "the window manager did not hand the editor the keys";
    ASSERT_TRUE(desktop_.client().letGo(opens));
    ASSERT_TRUE(desktop_.client().pressAtPace(typedFast(GetParam().keys)));
    ASSERT_NO_FATAL_FAILURE(holdTheProgram(false));
    ASSERT_NO_FATAL_FAILURE(okOnTheEditor(GetParam().title));
    EXPECT_EQ(patients(), GetParam().patients);
}

INSTANTIATE_TEST_SUITE_P(
    OnAGermanKeyboard, AccentsAsTheEditorGetsTheKeys,
    ::testing::Values(
        // F2 edits the patient chosen; the last name, selected as the editor
        // opens, is typed over.
        TypedInTheEditor{"F2", "F2", "Edit", {"dead_acute", "Shift+e", "m", "i", "l"}, {"Émil, John"}},
        // Insert makes a new patient: both names are typed.
        TypedInTheEditor{"Insert", "Insert", "New Patient", {"dead_acute", "Shift+e", "m", "i", "l", "Tab", "a", "l"},
                         {"Roe, John", "Émil, Al"}}),
    nameOf);

// The keys typed into the new patient's editor, shown with the keys, while
// the program is held: each goes where the keys before it left the keys, the
// letter with its accent too.
TEST_P(AccentsTypedAtOnceInTheEditor, KeepTheirOrder) {
    const std::optional<ShownWindow> list = patientListWithThePatientChosen();
    ASSERT_TRUE(list) << "no patient list with the patient chosen";
    ASSERT_TRUE(desktop_.client().pressKeys(QString::fromLatin1(GetParam().opens)));
    ASSERT_TRUE(dialogShown(GetParam().title)) << "the editor did not show with the keys";
    ASSERT_NO_FATAL_FAILURE(heldWhile([&] { ASSERT_TRUE(desktop_.client().pressAtPace(typedFast(GetParam().keys))); }));
    ASSERT_NO_FATAL_FAILURE(okOnTheEditor(GetParam().title));
    EXPECT_EQ(patients(), GetParam().patients);
}

INSTANTIATE_TEST_SUITE_P(
    OnAGermanKeyboard, AccentsTypedAtOnceInTheEditor,
    ::testing::Values(
        // The letter with its accent after the one typed before it.
        TypedInTheEditor{"AfterALetter", "Insert", "New Patient", {"x", "dead_acute", "e", "Tab", "a", "l"},
                         {"Roe, John", "Xé, Al"}},
        // The accent typed after Tab goes on the first name's letter.
        TypedInTheEditor{"AfterTab", "Insert", "New Patient", {"r", "o", "e", "Tab", "dead_acute", "a", "l"},
                         {"Roe, John", "Roe, Ál"}}),
    nameOf);

// The review window of the patient's one measure, its Notes unfolded: an
// accent and a letter typed into Medications, which takes no typing, leave it
// empty, and its "..." opens the note's editor on that: End, a letter and
// Enter store that letter alone as the measure's medication.
TEST_F(AccentsOnADesktop, ANoteBoxThatTakesNoTypingTakesNoLetterWithItsAccent) {
    {
        testing_db::MeasureRow measure;
        measure.patientId = testing_db::firstColumnOf(databaseFile(), "SELECT PatientID FROM Patients").value(0).toInt();
        db::Database database;
        ASSERT_EQ(database.open(databaseFile(), db::OpenMode::Exclusive, QString()), 0);
        testing_db::addMeasure(database, measure);
        database.Close();
    }
    start();
    const ShownWindow main = mainReady();
    ASSERT_TRUE(main.found()) << "the main window never had the keys";
    ASSERT_TRUE(desktop_.client().pressKeys("Ctrl+O"));
    const std::optional<ShownWindow> list = dialogShown("Patient Selection");
    ASSERT_TRUE(list) << "Ctrl+O opened no patient list";
    ASSERT_TRUE(pressInTurn({"Down", "Return"}));
    ASSERT_TRUE(XDesktop::waitFor([&] { return !desktop_.client().isShown(list->id); })) << "Enter opened nothing";
    // The Notes panel stands at the foot of the left column, above New
    // Measure and Close; unfolded, Medications is its first box.
    const QPoint foot = main.inner.bottomLeft();
    desktop_.client().click(foot + QPoint(23, -71));
    desktop_.client().click(foot + QPoint(111, -200));
    ASSERT_TRUE(pressInTurn({"dead_acute", "e", "dead_circumflex", "o"}));
    desktop_.client().click(foot + QPoint(229, -200));
    ASSERT_TRUE(dialogShown("Edit Notes")) << "the note's \"...\" opened no editor";
    ASSERT_TRUE(pressInTurn({"End", "x", "Return"}));
    ASSERT_TRUE(XDesktop::waitFor([&] { return !desktop_.client().dialog("Edit Notes") && hasTheKeys(main); }))
        << "the note's editor is still open";
    ASSERT_NO_FATAL_FAILURE(closeWithKeys(main));
    EXPECT_EQ(testing_db::firstColumnOf(databaseFile(), "SELECT Meds FROM Measures"), QStringList({"x"}));
}

// An accent typed in the name box of the Options' Add new, which Cancel,
// clicked, closes; Add new, clicked again, and a name typed: the name stored
// is the one typed in the new box.
TEST_F(AccentsOnADesktop, AnAccentLeftWaitingInABoxCancelledIsDropped) {
    start();
    ASSERT_TRUE(mainReady().found()) << "the main window never had the keys";
    const std::optional<ShownWindow> options = optionsOnAddNew();
    ASSERT_TRUE(options) << "the options did not open on the Tables page";
    ASSERT_TRUE(pressInTurn({"space"}));
    const std::optional<ShownWindow> box = dialogShown("Edit a group name");
    ASSERT_TRUE(box) << "Add new opened no name box";
    ASSERT_TRUE(pressInTurn({"dead_acute"}));
    // Cancel, on the right at the foot of the box.
    desktop_.client().click(box->inner.topLeft() + QPoint(285, 72));
    ASSERT_TRUE(XDesktop::waitFor([&] { return !desktop_.client().dialog("Edit a group name") && hasTheKeys(*options); }))
        << "Cancel did not close the name box";
    // Add new, the first of the buttons beside the group list.
    desktop_.client().click(options->inner.topLeft() + QPoint(489, 83));
    ASSERT_TRUE(dialogShown("Edit a group name")) << "Add new opened no name box";
    ASSERT_TRUE(pressInTurn({"e", "x", "Return"}));
    ASSERT_TRUE(XDesktop::waitFor([&] { return !desktop_.client().dialog("Edit a group name") && hasTheKeys(*options); }))
        << "Enter did not close the name box";
    ASSERT_TRUE(desktop_.client().pressKeys("Escape"));  // each group was stored as it was added
    const ShownWindow main = mainReady();
    ASSERT_TRUE(main.found()) << "Esc did not leave the options";
    ASSERT_NO_FATAL_FAILURE(closeWithKeys(main));
    EXPECT_EQ(testing_db::firstColumnOf(databaseFile(), "SELECT [Group] FROM Groups ORDER BY GroupID"),
              QStringList({"All", "Default", "ex"}));
}

// An accent typed at the end of the new patient's last name, then a click on
// the first name: the letters typed there go in without it.
TEST_F(AccentsOnADesktop, AnAccentLeftWaitingWhenAClickMovesTheKeysIsDropped) {
    const std::optional<ShownWindow> list = patientListWithThePatientChosen();
    ASSERT_TRUE(list) << "no patient list with the patient chosen";
    ASSERT_TRUE(desktop_.client().pressKeys("Insert"));
    const std::optional<ShownWindow> editor = dialogShown("New Patient");
    ASSERT_TRUE(editor) << "Insert opened no editor";
    ASSERT_TRUE(pressInTurn({"r", "o", "e", "dead_acute"}));
    // The first name, in the second row (2640, 600 twips).
    desktop_.client().click(editor->inner.topLeft() + QPoint(176 + 152, 40 + 14));
    ASSERT_TRUE(pressInTurn({"a", "l"}));
    ASSERT_NO_FATAL_FAILURE(okOnTheEditor("New Patient"));
    EXPECT_EQ(patients(), QStringList({"Roe, John", "Roe, Al"}));
}
