#pragma once

// The built program on a desktop of its own: an X server at the size of a
// practice screen with openbox drawing the window frames, worked with the
// pointer and the keyboard only, its folders under a folder of the test's.
#include "tests/support/SimulatorThread.h"
#include "tests/support/TestWindowManager.h"
#include "tests/support/XDesktop.h"

#include <QProcess>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>

namespace desktop_tests {

using testing_support::ShownWindow;
using testing_support::XDesktop;

std::string text(const QRect& r);

// Whether the window is framed at that outer place: its frame there, and its
// own area inside the frame (while the window manager frames it, the two may
// for a moment disagree).
bool framedAt(const ShownWindow& w, const QRect& outer);

// The keys typed fast, as a person typing ahead does: each down 10 ms, the
// next 10 ms after it is let go.
QList<testing_support::PacedPress> typedFast(const QStringList& keys);

// What "Preferences.ini" [Main] holds of the placement.
struct StoredPlacement {
    QString left, top, width, height, state;
    bool operator==(const StoredPlacement&) const = default;
};
void PrintTo(const StoredPlacement& p, std::ostream* out);

// A place in pixels as the placement stores it, in twips.
StoredPlacement storedFor(const QRect& outer, int state);

class ProgramOnADesktop : public ::testing::Test {
protected:
    explicit ProgramOnADesktop(QSize screen, XDesktop::WindowManager manager = XDesktop::WindowManager::Openbox,
                               std::chrono::milliseconds repeatDelay = {})
        : desktop_(screen, manager, repeatDelay), screen_(QPoint(0, 0), screen) {}
    void SetUp() override;
    void TearDown() override;

    QRect screen() const { return screen_; }
    QString sharedFolder() const { return folder_.filePath("shared/Tavistel/VTNK7"); }
    QString userFolder() const { return folder_.filePath("user/Tavistel/VTNK7"); }
    QString preferences() const { return userFolder() + "/Preferences.ini"; }

    void setting(const QString& section, const QString& key, const QString& value);
    void preference(const QString& section, const QString& key, const QString& value);
    void storePlacement(const StoredPlacement& p);
    StoredPlacement storedPlacement() const;

    // Starts the program with an instrument that answers its start-up
    // handshake, so that no message stands before the main window, and then
    // as `instrument` sets it up to answer.
    void start(const std::function<void(testing_support::InstrumentSimulator&)>& instrument = {});
    // Starts it with an instrument that takes readings of the right eye.
    void startWithAFitInstrument();
    // The database file in the shared folder, where the program looks first.
    QString databaseFile() const { return sharedFolder() + "/vtn.mdb"; }
    // Makes that file anew, holding these patients, the file the program opens.
    void databaseWith(const QStringList& patients);
    // Gives the patient of that name that number in the file.
    void numberThePatient(const char* name, const char* number);
    // The commands the instrument has received so far, in order.
    QList<QByteArray> instrumentCommands() { return instrument_ ? instrument_->commandsSoFar() : QList<QByteArray>{}; }
    // The readings the instrument has been asked for so far.
    qsizetype readingsAsked();
    // Waits until the instrument is asked for the head rest after the command
    // given: what the measuring panel does once it is done with it. Whether it was.
    bool headrestAskedAfter(const QByteArray& command);
    // Waits until the one main window bears that title; whether it did.
    bool titled(const QString& title);
    // Waits until a measuring panel just opened has tested the instrument,
    // under its floating message, and is in use; whether it was.
    bool panelTestedTheInstrument();
    // Waits for the program to end by itself.
    void waitForTheEnd();

    // The program's main window once `done` holds for it (or as last seen,
    // when it never did).
    ShownWindow mainWindowWhen(const std::function<bool(const ShownWindow&)>& done);
    // Whether the window is the active one, with the keys.
    bool hasTheKeys(const ShownWindow& w);
    // The main window once it has the keys (or as last seen, when it never had).
    ShownWindow mainWithTheKeys();
    // The main window with the keys and its toolbar shown: start-up is over
    // (a backup of the file at start shows a window of its own first).
    ShownWindow mainReady();
    // The program's dialog of that title once it shows with the keys, or nothing.
    std::optional<ShownWindow> dialogShown(const QString& title);
    // The patient list, opened with Ctrl+M from the window with the keys.
    std::optional<ShownWindow> patientListByKeys();
    // The options, opened from the main window's toolbar with the keys, on
    // their Tables page with the keys on the groups' Add new.
    std::optional<ShownWindow> optionsOnAddNew();

    // Where a person takes the window by its title bar.
    static QPoint titleBar(const ShownWindow& w);
    // Where the main window's toolbar shows the button with that picture
    // (1 measure, 2 open, 3 print, 4 export, 5 demonstration puff, 6 options).
    std::optional<QPoint> toolbarButton(const ShownWindow& main, int picture);
    // Whether that button shows brighter, as under the pointer: the program
    // has taken in every key and pointer move that came before the pointer
    // reached it.
    bool toolbarButtonHot(const ShownWindow& main, int picture);
    // Where the measuring panel shows Done: at the foot of the panel, on the
    // left of the window's area below the toolbar.
    static QPoint panelDone(const ShownWindow& main) { return {main.inner.left() + 68, main.inner.bottom() - 28}; }
    // Where the measuring panel shows 1X, as it shows on a 1024 by 768
    // screen under the toolbar: at 360, 5550 twips in the panel.
    static QRect panelOneMeasure(const ShownWindow& main) {
        return {main.inner.topLeft() + QPoint(24, 417), QSize(49, 49)};
    }
    // Where the measuring panel shows the right eye's reading n (1 the
    // first), its list at 0, 360 twips in the results page at 120, 0.
    static QPoint panelRightReading(const ShownWindow& main, int n) {
        return main.inner.topLeft() + QPoint(40, 71 + 20 + 8 + (n - 1) * 18);
    }
    // Where a message with one button shows it: OK, at its foot on the right.
    static QPoint messageOK(const ShownWindow& message) { return message.inner.bottomRight() - QPoint(50, 22); }
    // Where the patient editor shows OK (3480, 4920 twips), over the patient
    // list's rows once the editor is gone.
    static QPoint editorOK(const ShownWindow& editor) { return editor.inner.topLeft() + QPoint(232 + 60, 328 + 16); }
    // Whether a control there is drawn in use: its caption in black, not grey.
    bool drawnInUse(const QRect& control);
    // Presses the chords one after another ("Tab", "Return", "Ctrl+M").
    bool pressInTurn(std::initializer_list<const char*> chords);
    // The program stopped while `meanwhile` runs and let run again, as a
    // machine hard at work holds a program for a moment: what a person does
    // meanwhile waits for it and reaches it all at once.
    void heldWhile(const std::function<void()>& meanwhile);
    // The program stopped, or let run again, at a moment the test chooses.
    void holdTheProgram(bool held);
    // Rests the pointer on a toolbar button in use (Options, or About while a
    // session is open) and waits until it brightens: the program has taken in
    // every key before, and no box stands in front of the main window.
    // Whether it did.
    bool caughtUp(const ShownWindow& main, int picture = 6);

    // The program has taken in all that reached it before now, the window
    // manager's answers to what it asked meanwhile included, and done what it
    // does on them; the window manager has then handled whatever the program
    // asked of it. Each step is told by the program's answer to a ping of its
    // window (also minimised): a program that acts on an answer on its loop's
    // next turn has done so before it answers a second ping. Whether it
    // answered every ping.
    bool settledWithTheWindowManager(const ShownWindow& main);

    // A reading taken with a click on 1X in a session that has tested the
    // instrument, the panel done with it: 1X drawn in use again.
    void takeAReadingWith1X(const ShownWindow& main);
    // The messages shown after those in `seen`, each answered with Enter as it
    // comes, until the program has taken in everything: the pointer resting
    // on About brightens it once no box stands in front of the main window
    // and every key and click before has been handled. How many there were.
    int furtherMessages(const ShownWindow& main, QSet<std::uint32_t> seen);

    // The patient's session, opened with nothing measured yet: it tests the
    // instrument, Esc cancels it and the program is closed.
    void cancelTheSessionOf(const char* patient);

    // A click on the title bar to be sure the window has the focus, then
    // Alt+F4; the program ends through its shutdown.
    void closeWithKeys(const ShownWindow& w);

    // A window that ended maximised opens maximised, its frame on the screen;
    // a double click on the title bar gives it back its last normal place.
    // beforeTheRestore runs just before the double click.
    void restoreFromMaximised(const std::function<void()>& beforeTheRestore = {});

    // On a desktop set up without openbox: a window manager of the tests' own
    // manages it from now on, framing windows with these frames.
    void useTestWindowManager(const testing_support::TestWindowManager::Frames& frames, bool announcesFrameRequests);

    XDesktop desktop_;
    std::optional<testing_support::TestWindowManager> testWindowManager_;
    QRect screen_;
    QTemporaryDir folder_;
    QProcess program_;
    std::optional<testing_support::SimulatorThread> instrument_;
    QByteArray output_;  // what the program's earlier starts wrote
};

// The program on a 1024 by 768 screen and a file holding one patient, "Roe, John".
class ProgramWithOnePatient : public ProgramOnADesktop {
protected:
    ProgramWithOnePatient() : ProgramOnADesktop(QSize(1024, 768)) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ProgramOnADesktop::SetUp());
        ASSERT_NO_FATAL_FAILURE(databaseWith({QStringLiteral("Roe, John")}));
    }
};

}  // namespace desktop_tests
