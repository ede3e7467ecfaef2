// The built program on a desktop, keys typed on at once as a box opens, every
// core of the machine hard at work: the box is shown before the window
// manager hands it the keys, and meanwhile the keys still go to the window
// behind it, which takes none while the box stands. They reach the box, in
// the order typed, as a person typing ahead expects (the editor writes the
// names with a capital). The keys go 10 ms apart
// (each down 10 ms), the pace kept by the X server.
#include "tests/desktop/ProgramOnADesktop.h"
#include "tests/support/BusyMachine.h"
#include "tests/support/DatabaseFiles.h"

#include <functional>

namespace {

using namespace desktop_tests;

class KeysTypedAheadOnADesktop : public ProgramWithOnePatient {
protected:
    // The patient list, opened with the keys from the main window ready.
    std::optional<ShownWindow> patientList() {
        start();
        const ShownWindow main = mainReady();
        return main.found() ? patientListByKeys() : std::nullopt;
    }

    // `open` opens the patient editor from the list and the keys are typed
    // at once, the machine busy; the editor is then left with them.
    void typeAheadIntoTheEditor(const std::function<void()>& open, const QStringList& keys) {
        {
            const testing_support::BusyMachine busy;
            open();
            ASSERT_TRUE(desktop_.client().pressAtPace(typedFast(keys)));
        }
        EXPECT_TRUE(XDesktop::waitFor([this] {
            return !desktop_.client().dialog("New Patient") && !desktop_.client().dialog("Edit") &&
                   desktop_.client().dialog("Patient Selection");
        })) << "the editor is still open";
        ASSERT_TRUE(dialogShown("Patient Selection")) << "the list did not come back with the keys";
        ASSERT_TRUE(desktop_.client().pressKeys("Escape"));
        ASSERT_NO_FATAL_FAILURE(closeWithKeys(mainWithTheKeys()));
    }

    // The keys open the editor from the list and type in it, all reaching
    // the program at once; once the editor shows with the keys, Shift+Tab
    // twice goes back past Cancel to OK, which Enter presses. (Typed at once
    // too, the editor would close before the window manager has shown it,
    // which openbox does not always follow: it may then hand the keys to no
    // window.)
    void typedWhileHeldThenOK(const QStringList& keys) {
        ASSERT_NO_FATAL_FAILURE(heldWhile([&] { ASSERT_TRUE(desktop_.client().pressAtPace(typedFast(keys))); }));
        ASSERT_TRUE(dialogShown("Edit")) << "the editor did not show with the keys";
        ASSERT_NO_FATAL_FAILURE(typeAheadIntoTheEditor([] {}, {"Shift+Tab", "Shift+Tab", "Return"}));
    }

    QStringList patients() { return testing_db::firstColumnOf(databaseFile(), "SELECT Name FROM Patients ORDER BY PatientID"); }
};

}  // namespace

// F2 edits the patient chosen on the list; the last name, selected as the
// editor opens, is typed over, and Shift+Tab twice goes back past Cancel to
// OK, which Enter presses.
TEST_F(KeysTypedAheadOnADesktop, F2AndANameTypedAtOnceRenameThePatient) {
    const std::optional<ShownWindow> list = patientList();
    ASSERT_TRUE(list) << "Ctrl+M opened no patient list";
    ASSERT_TRUE(desktop_.client().pressKeys("Down")) << "the patient chosen with the keys";
    ASSERT_NO_FATAL_FAILURE(typeAheadIntoTheEditor(
        [] {}, {"F2", "w", "o", "r", "d", "Shift+Tab", "Shift+Tab", "Return"}));
    EXPECT_EQ(patients(), QStringList({"Word, John"}));
}

// New Patient, the last of the list's toolbar, clicked; the names typed with
// Tab between them, and Shift+Tab three times back past the last name and
// Cancel to OK.
TEST_F(KeysTypedAheadOnADesktop, ANewPatientsNamesTypedAtOnceAreStoredWhole) {
    const std::optional<ShownWindow> list = patientList();
    ASSERT_TRUE(list) << "Ctrl+M opened no patient list";
    ASSERT_NO_FATAL_FAILURE(typeAheadIntoTheEditor(
        [&] { desktop_.client().click(list->inner.topLeft() + QPoint(521, 58)); },
        {"z", "e", "b", "r", "a", "Tab", "a", "l", "Shift+Tab", "Shift+Tab", "Shift+Tab", "Return"}));
    EXPECT_EQ(patients(), QStringList({"Roe, John", "Zebra, Al"}));
}

// The list's own menu, opened with the right button on the patient's row
// and shown, then its Edit chosen by its letter and the name typed on while
// the program was held for a moment: the keys after the letter reach the
// editor the item opened.
TEST_F(KeysTypedAheadOnADesktop, AMenuItemChosenByItsLetterGetsTheKeysTypedAfterIt) {
    const std::optional<ShownWindow> list = patientList();
    ASSERT_TRUE(list) << "Ctrl+M opened no patient list";
    const QPoint row = list->inner.topLeft() + QPoint(80, 112);
    // The menu covers the empty rows below the patient's once it shows.
    const QRect below(row + QPoint(20, 40), QSize(80, 80));
    const QImage empty = desktop_.client().grab(below);
    desktop_.client().rightClick(row);
    ASSERT_TRUE(XDesktop::waitFor([&] { return desktop_.client().grab(below) != empty; }))
        << "the right button opened no menu";
    ASSERT_NO_FATAL_FAILURE(typedWhileHeldThenOK({"e", "w", "o", "r", "d"}));
    EXPECT_EQ(patients(), QStringList({"Word, John"}));
}

// On a German keyboard, F2 and a last name that begins with an accent typed
// with a dead key, typed while the program was held for a moment: the accent
// goes on the letter typed after it.
TEST_F(KeysTypedAheadOnADesktop, OnAGermanKeyboardAnAccentTypedAtOnceGoesOnItsLetter) {
    ASSERT_TRUE(desktop_.useKeyboardLayout("de")) << desktop_.problem().toStdString();
    const std::optional<ShownWindow> list = patientList();
    ASSERT_TRUE(list) << "Ctrl+M opened no patient list";
    ASSERT_TRUE(desktop_.client().pressKeys("Down")) << "the patient chosen with the keys";
    ASSERT_NO_FATAL_FAILURE(typedWhileHeldThenOK({"F2", "dead_acute", "Shift+e", "m", "i", "l"}));
    EXPECT_EQ(patients(), QStringList({"Émil, John"}));
}
