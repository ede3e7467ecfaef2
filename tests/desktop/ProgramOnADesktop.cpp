/*
 * Runs the built program on an X desktop of its own and tells tests what a person would see there.
 * A test writes settings and a database into a temporary folder, then start() attaches a fresh
 * simulated instrument and launches the program on that folder. After that, keys and clicks go in
 * through the X client, and results are read from window lists, pixels grabbed off the screen, the
 * instrument's command log and the stored settings. Waiting is done by looking again until a
 * condition holds, and many waits also stop when the program has ended, so callers check what they
 * got back.
 */
#include "tests/desktop/ProgramOnADesktop.h"

#include "core/IniFile.h"
#include "database/engine/Database.h"
#include "database/engine/Statement.h"
#include "resources/ToolbarPictures.h"
#include "tests/session/ReadingRecord.h"
#include "tests/support/DatabaseFiles.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EventWaits.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <iostream>

#include <signal.h>

namespace desktop_tests {

// Size first, then place: a rectangle of 800 by 600 at (10, 20) gives "800x600+10+20". Tests
// compare these strings rather than the rectangles so that a failure prints readable numbers.
std::string text(const QRect& r) {
    return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()).toStdString();
}

QList<testing_support::PacedPress> typedFast(const QStringList& keys) {
    using std::chrono::milliseconds;
    QList<testing_support::PacedPress> presses;
    // The list is still empty while the first entry is built, so the first key gets 0 ms and each
    // later one 10 ms as its first time.
    for (const QString& key : keys) presses.append({key, milliseconds(presses.isEmpty() ? 0 : 10), milliseconds(10)});
    return presses;
}

// The inner area must differ from the outer place: a window not yet framed has both the same, and
// would otherwise pass as framed.
bool framedAt(const ShownWindow& w, const QRect& outer) {
    return w.frame == outer && outer.contains(w.inner) && w.inner != outer;
}

void PrintTo(const StoredPlacement& p, std::ostream* out) {
    *out << "Left=" << p.left.toStdString() << " Top=" << p.top.toStdString() << " Width=" << p.width.toStdString()
         << " Height=" << p.height.toStdString() << " WindowState=" << p.state.toStdString();
}

StoredPlacement storedFor(const QRect& outer, int state) {
    // Placements are stored in twips at 15 to the pixel, so a window 1024 by 768 is stored as
    // 15360 by 11520.
    const auto twips = [](int pixels) { return QString::number(pixels * 15); };
    return {twips(outer.x()), twips(outer.y()), twips(outer.width()), twips(outer.height()), QString::number(state)};
}

// The desktop and the folder are checked first, since everything after them writes into the
// folder. COM1 is left out here because start() writes it anew with the device path of each
// instrument.
void ProgramOnADesktop::SetUp() {
    ASSERT_TRUE(desktop_.ready()) << desktop_.problem().toStdString();
    ASSERT_EQ(desktop_.client().screen(), screen_);
    ASSERT_TRUE(folder_.isValid());
    QDir().mkpath(sharedFolder());
    QDir().mkpath(userFolder());
    // Start-up asks for missing practice names; a test that wants the question
    // takes the names away.
    setting("Practice Info", "Doctor Name", "Dr. Test");
    setting("Practice Info", "Practice Name", "Test Practice");
    // The instrument answers on COM1 alone: every other port is a plain file.
    QFile notAPort(folder_.filePath("not-a-port"));
    // Opening for writing creates the file, so that the ports 2 to 16 name something that exists.
    ASSERT_TRUE(notAPort.open(QIODevice::WriteOnly));
    for (int port = 2; port <= 16; ++port) setting("Device", QStringLiteral("COM%1").arg(port), notAPort.fileName());
}

// The order matters: the screen is grabbed while the program's windows are still on it, and the
// program is ended before its remaining output is read.
void ProgramOnADesktop::TearDown() {
    // What the screen showed when the test failed, for a person to look at.
    if (HasFailure() && desktop_.ready()) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        QString name = QStringLiteral("desktop-%1.%2.png").arg(test->test_suite_name(), test->name());
        // Parameterised tests have a slash in their names, as in
        // PracticeScreens/MainWindowOnADesktop, which would be taken for a folder in the path.
        name.replace('/', '-');
        const QString path = testing_support::testOutputDir() + '/' + name;
        if (desktop_.client().grab(screen()).save(path)) std::cerr << "The screen: " << path.toStdString() << "\n";
    }
    // A program that ended by itself says how.
    if (HasFailure() && program_.state() == QProcess::NotRunning) {
        if (program_.exitStatus() == QProcess::CrashExit)
            std::cerr << "The program was not running: it had crashed\n";
        else
            std::cerr << "The program was not running: exit code " << program_.exitCode() << "\n";
    }
    if (program_.state() != QProcess::NotRunning) {
        program_.kill();
        program_.waitForFinished();
    }
    // output_ holds what earlier starts wrote, collected by start(); readAll() adds what the last
    // one wrote.
    if (HasFailure()) std::cerr << "The program wrote:\n" << output_.toStdString() << program_.readAll().toStdString();
    if (HasFailure() && instrument_) {
        QStringList conversation;
        instrument_->onInstrument([&](testing_support::InstrumentSimulator& s) { conversation = s.log(); });
        std::cerr << "The instrument heard and answered (ms since it was set up):\n"
                  << conversation.join('\n').toStdString() << "\n";
    }
}

void ProgramOnADesktop::useTestWindowManager(const testing_support::TestWindowManager::Frames& frames,
                                             bool announcesFrameRequests) {
    testWindowManager_.emplace(desktop_.display(), frames, announcesFrameRequests);
    ASSERT_TRUE(testWindowManager_->ready()) << "the tests' window manager does not manage the display";
}

// A failed assertion here ends this helper alone; a caller that must stop as well has to wrap the
// call in ASSERT_NO_FATAL_FAILURE.
void ProgramOnADesktop::setting(const QString& section, const QString& key, const QString& value) {
    ASSERT_TRUE(app::WriteIniValue(sharedFolder() + "/Settings.ini", section, key, value));
}

void ProgramOnADesktop::preference(const QString& section, const QString& key, const QString& value) {
    ASSERT_TRUE(app::WriteIniValue(preferences(), section, key, value));
}

// The values go in as the strings given, without conversion, so a test can store numbers that are
// no whole pixels and compare them unchanged with storedPlacement().
void ProgramOnADesktop::storePlacement(const StoredPlacement& p) {
    const std::pair<const char*, QString> keys[] = {
        {"Left", p.left}, {"Top", p.top}, {"Width", p.width}, {"Height", p.height}, {"WindowState", p.state}};
    for (const auto& [key, value] : keys) preference("Main", key, value);
}

StoredPlacement ProgramOnADesktop::storedPlacement() const {
    const auto read = [this](const char* key) { return app::ReadIniValue(preferences(), "Main", key); };
    return {read("Left"), read("Top"), read("Width"), read("Height"), read("WindowState")};
}

// May be called again after the program has ended, for a later start on the same folder. Settings,
// preferences and the database have to be in place before the call.
void ProgramOnADesktop::start(const std::function<void(testing_support::InstrumentSimulator&)>& instrument) {
    instrument_.reset();
    instrument_.emplace([instrument](testing_support::InstrumentSimulator& s) {
        // The handshake is set up first, so the caller's function adds to an instrument that
        // already answers, or changes it.
        s.actAsHandshakingInstrument("UnitCode: 1\r");
        if (instrument) instrument(s);
    });
    ASSERT_FALSE(instrument_->devicePath().isEmpty());
    // Written before the program is launched, as each simulated instrument brings its own device
    // path.
    setting("Device", "COM1", instrument_->devicePath());
    QProcessEnvironment env = desktop_.environment();
    // A home and a runtime folder inside the temporary folder keep the program away from the files
    // of whoever runs the tests.
    env.insert("HOME", folder_.filePath("home"));
    env.insert("XDG_RUNTIME_DIR", folder_.filePath("run"));
    QDir().mkpath(folder_.filePath("home"));
    QDir().mkpath(folder_.filePath("run"));
    // The runtime folder has to belong to its owner alone; Qt complains about one that others can
    // enter.
    QFile::setPermissions(folder_.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    program_.setProcessEnvironment(env);
    // With the channels merged, one readAll() brings the error output too, in the order it was
    // written.
    program_.setProcessChannelMode(QProcess::MergedChannels);
    testing_support::EndWithThisProcess(program_);
    if (program_.isOpen()) output_ += program_.readAll();  // what an earlier start wrote
    program_.start(QStringLiteral(VELTRANO_IN_FOLDER), {folder_.path()});
    ASSERT_TRUE(program_.waitForStarted(int(testing_support::kHangGuard.count())))
        << program_.errorString().toStdString();
}

void ProgramOnADesktop::startWithAFitInstrument() {
    start([](testing_support::InstrumentSimulator& s) {
        s.actAsFitInstrument(81, session_tests::readingRecord("R"), 100);
    });
}

// The database is closed before the setting names it, so the program finds a finished file that
// nobody here holds open.
void ProgramOnADesktop::databaseWith(const QStringList& patients) {
    db::Database database;
    ASSERT_NO_FATAL_FAILURE(testing_db::createSeeded(databaseFile(), database));
    for (const QString& name : patients) testing_db::addPatient(database, name);
    database.Close();
    setting("Main", "DBFileName", databaseFile());
}

// Opens the file for exclusive use and closes it again, so it belongs between databaseWith() and
// start(). Bound values count from 1: the number first, then the name.
void ProgramOnADesktop::numberThePatient(const char* name, const char* number) {
    db::Database database;
    ASSERT_EQ(database.open(databaseFile(), db::OpenMode::Exclusive, QString()), 0);
    db::Statement numbered(database, QStringLiteral("UPDATE Patients SET ID = ? WHERE Name = ?"));
    numbered.bind(1, QString::fromUtf8(number));
    numbered.bind(2, QString::fromUtf8(name));
    ASSERT_EQ(numbered.run(), 0);
    database.Close();
}

// Counts whole commands, so "remotemeasnohome" is not counted a second time as "remotemeas". The
// count runs over everything the instrument's list holds, so a test after one more reading
// compares before and after.
qsizetype ProgramOnADesktop::readingsAsked() {
    const QList<QByteArray> commands = instrumentCommands();
    return commands.count("remotemeas") + commands.count("remotemeasnohome");
}

// Looks from the last time the command was sent: "status, headrest, status" is not enough until
// another "headrest" follows. A command that was never sent gives false once the time is up.
bool ProgramOnADesktop::headrestAskedAfter(const QByteArray& command) {
    return XDesktop::waitFor([&] {
        const QList<QByteArray> commands = instrumentCommands();
        const qsizetype at = commands.lastIndexOf(command);
        return at >= 0 && commands.indexOf("headrest", at) > at;
    });
}

// Exactly one such window must show; two of them fail as none does.
bool ProgramOnADesktop::titled(const QString& title) {
    return XDesktop::waitFor([&] { return desktop_.client().mainWindows(title).size() == 1; });
}

// The instrument's side is awaited first: before the test has begun there may be no tool window
// either, and the second wait would pass too early.
bool ProgramOnADesktop::panelTestedTheInstrument() {
    return headrestAskedAfter("status") &&
           XDesktop::waitFor([this] { return desktop_.client().toolWindows().isEmpty(); });
}

void ProgramOnADesktop::waitForTheEnd() {
    XDesktop::waitFor([this] { return program_.state() == QProcess::NotRunning; });
    ASSERT_EQ(program_.state(), QProcess::NotRunning) << "the program did not end";
}

// The active window is what the window manager announces and the focus is where the X server sends
// keys. The two can differ for a moment during a hand-over, and keys sent then could go astray.
bool ProgramOnADesktop::hasTheKeys(const ShownWindow& w) {
    return desktop_.client().activeWindow() == w.id && desktop_.client().keyboardFocus() == w.id;
}

ShownWindow ProgramOnADesktop::mainWithTheKeys() {
    return mainWindowWhen([this](const ShownWindow& w) { return hasTheKeys(w); });
}

// Having the keys does not mean the window has been painted; finding a toolbar picture on the
// screen shows that it has.
ShownWindow ProgramOnADesktop::mainReady() {
    return mainWindowWhen([this](const ShownWindow& w) { return hasTheKeys(w) && toolbarButton(w, 1).has_value(); });
}

// Gives back what the last look saw, whether or not the condition was met, so callers test found()
// and then the property they waited for. None or several main windows count as an empty result.
ShownWindow ProgramOnADesktop::mainWindowWhen(const std::function<bool(const ShownWindow&)>& done) {
    ShownWindow last;
    XDesktop::waitFor([&] {
        const QList<ShownWindow> shown = desktop_.client().mainWindows("Veltrano");
        last = shown.size() == 1 ? shown.first() : ShownWindow{};
        return program_.state() == QProcess::NotRunning || (last.found() && done(last));
    });
    return last;
}

// Stops early if the program ends. The result is that of the last look, so a dialog that showed
// without getting the keys is returned too when the time runs out.
std::optional<ShownWindow> ProgramOnADesktop::dialogShown(const QString& title) {
    std::optional<ShownWindow> shown;
    XDesktop::waitFor([&] {
        shown = desktop_.client().dialog(title);
        return program_.state() == QProcess::NotRunning || (shown && hasTheKeys(*shown));
    });
    return shown;
}

std::optional<ShownWindow> ProgramOnADesktop::patientListByKeys() {
    if (!desktop_.client().pressKeys("Ctrl+M")) return std::nullopt;
    return dialogShown("Patient Selection");
}

// F10 enters the toolbar at Measure and four steps to the right reach Options, one short of About.
std::optional<ShownWindow> ProgramOnADesktop::optionsOnAddNew() {
    if (!pressInTurn({"F10", "Right", "Right", "Right", "Right", "Return"})) return std::nullopt;
    const std::optional<ShownWindow> options = dialogShown("Options");
    if (!options) return std::nullopt;
    // Ctrl+Tab turns the pages: General, Practice Info, Tables. A click on
    // the group list puts the keys there; Tab goes on to Add new beside it.
    if (!pressInTurn({"Ctrl+Tab", "Ctrl+Tab"})) return std::nullopt;
    // The offset is measured from the dialog's inner corner and depends on the layout of the
    // Tables page; if the group list moves, this has to follow.
    desktop_.client().click(options->inner.topLeft() + QPoint(300, 250));
    if (!pressInTurn({"Tab"})) return std::nullopt;
    return options;
}

// Halfway between the frame's top and the inner area's top: with the frame at 0 and a title bar of
// 24, the point is 12 down.
QPoint ProgramOnADesktop::titleBar(const ShownWindow& w) {
    return {w.frame.center().x(), (w.frame.top() + w.inner.top()) / 2};
}

namespace {

// Whether the picture shows at that place of the screen: every pixel the
// picture covers whole, within a little of its colour.
bool showsAt(const QImage& screen, const QImage& picture, QPoint at) {
    // Allowed per colour channel: 100 against 124 still matches, 100 against 125 does not.
    constexpr int Tolerance = 24;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            // Pixels that are partly or wholly see-through take on the toolbar's background, so
            // they say nothing about the picture.
            if (qAlpha(p) != 255) continue;
            const QRgb s = screen.pixel(at.x() + x, at.y() + y);
            if (std::abs(qRed(p) - qRed(s)) > Tolerance || std::abs(qGreen(p) - qGreen(s)) > Tolerance ||
                std::abs(qBlue(p) - qBlue(s)) > Tolerance)
                return false;
        }
    return true;
}

// Where the toolbar shows the picture in one of the looks asked for.
std::optional<QPoint> pictureOnToolbar(XDesktop& desktop, const ShownWindow& main, int picture,
                                       std::initializer_list<bool> looks) {
    // The toolbar is the top of the window's own area: the menus are hidden.
    const QRect strip(main.inner.topLeft(), QSize(main.inner.width(), 60));
    // Positions found in the grab count from the strip's corner, which is added back for the
    // result. With the strip at (4, 24), a 32 by 32 picture found at (10, 6) gives (29, 45), its
    // centre on the screen.
    const QImage shown = desktop.client().grab(strip);
    if (shown.isNull()) return std::nullopt;
    for (bool hot : looks) {
        const QImage sought = resources::ToolbarImage(picture, hot).convertToFormat(QImage::Format_ARGB32);
        // These bounds keep the picture wholly inside the grab, which showsAt() relies on as it
        // does not check its coordinates.
        for (int y = 0; y + sought.height() <= shown.height(); ++y)
            for (int x = 0; x + sought.width() <= shown.width(); ++x)
                if (showsAt(shown, sought, {x, y}))
                    return strip.topLeft() + QPoint(x, y) + sought.rect().center();
    }
    return std::nullopt;
}

}  // namespace

std::optional<QPoint> ProgramOnADesktop::toolbarButton(const ShownWindow& main, int picture) {
    // The picture as drawn, or brighter under the pointer.
    return pictureOnToolbar(desktop_, main, picture, {false, true});
}

// Tells the bright look from the plain one only as long as the two pictures differ by more than
// the tolerance in at least one opaque pixel.
bool ProgramOnADesktop::toolbarButtonHot(const ShownWindow& main, int picture) {
    return pictureOnToolbar(desktop_, main, picture, {true}).has_value();
}

// A caption in use has dark pixels, one out of use is greyed. A single pixel with all three
// channels under 100 decides, so the rectangle must hold nothing else that is dark. A grab that
// fails has no pixels and reads as out of use.
bool ProgramOnADesktop::drawnInUse(const QRect& control) {
    const QImage shown = desktop_.client().grab(control);
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb p = shown.pixel(x, y);
            if (qRed(p) < 100 && qGreen(p) < 100 && qBlue(p) < 100) return true;
        }
    return false;
}

// Stops at the first chord that cannot be pressed; those before it have been sent already.
bool ProgramOnADesktop::pressInTurn(std::initializer_list<const char*> chords) {
    for (const char* chord : chords)
        if (!desktop_.client().pressKeys(QString::fromLatin1(chord))) return false;
    return true;
}

void ProgramOnADesktop::heldWhile(const std::function<void()>& meanwhile) {
    ASSERT_NO_FATAL_FAILURE(holdTheProgram(true));
    // Called without a check of its own: a fatal failure inside marks the test but still returns
    // here, so the program is let run again and not left stopped.
    meanwhile();
    ASSERT_NO_FATAL_FAILURE(holdTheProgram(false));
}

void ProgramOnADesktop::holdTheProgram(bool held) {
    const qint64 pid = program_.processId();
    // processId() is 0 when nothing runs, and kill() with 0 would stop the whole process group of
    // the tests.
    ASSERT_GT(pid, 0) << "the program is not running";
    ASSERT_EQ(::kill(pid_t(pid), held ? SIGSTOP : SIGCONT), 0);
}

// The move of the pointer queues up behind the input sent before it, so a button that brightens
// shows that the earlier input has been handled. This proves something only if the pointer was not
// on the button already.
bool ProgramOnADesktop::caughtUp(const ShownWindow& main, int picture) {
    const std::optional<QPoint> button = toolbarButton(main, picture);
    if (!button) return false;
    desktop_.client().pointAt(*button);
    return XDesktop::waitFor([&] { return program_.state() == QProcess::NotRunning || toolbarButtonHot(main, picture); }) &&
           program_.state() != QProcess::NotRunning;
}

// Goes back and forth twice, because what the window manager does may make the program ask for
// something more, which the window manager then has to handle as well.
bool ProgramOnADesktop::settledWithTheWindowManager(const ShownWindow& main) {
    testing_support::XClient& x = desktop_.client();
    if (!x.pinged(main.id)) return false;
    x.windowManagerCaughtUp();
    if (!x.pinged(main.id) || !x.pinged(main.id)) return false;
    x.windowManagerCaughtUp();
    return true;
}

void ProgramOnADesktop::takeAReadingWith1X(const ShownWindow& main) {
    desktop_.client().click(panelOneMeasure(main).center());
    ASSERT_TRUE(headrestAskedAfter("remotemeas")) << "the click on 1X took no reading";
    // 1X is drawn in use once the panel is done with the head rest after the reading.
    ASSERT_TRUE(XDesktop::waitFor([&] { return drawnInUse(panelOneMeasure(main)); })) << "the reading never ended";
}

// Answers each new message with Enter and returns how many there were, or -1 without an About
// button. Messages in seen are not counted: with the fault's own id passed in, a fault told once
// gives 0; with an empty set it gives 1.
int ProgramOnADesktop::furtherMessages(const ShownWindow& main, QSet<std::uint32_t> seen) {
    const std::optional<QPoint> about = toolbarButton(main, 7);
    EXPECT_TRUE(about) << "no About on the toolbar";
    if (!about) return -1;
    const qsizetype before = seen.size();
    int nudge = 0;
    const bool caughtUp = XDesktop::waitFor([&] {
        // Ends the wait as a success, so that an ended program is reported as such below and not
        // as a button that never brightened.
        if (program_.state() == QProcess::NotRunning) return true;
        if (const std::optional<ShownWindow> box = desktop_.client().dialog("Veltrano")) {
            if (hasTheKeys(*box) && !seen.contains(box->id)) {
                // Remembered before Enter is sent, so a box that is slow to close gets no second
                // Enter, which could land in the window behind it.
                seen.insert(box->id);
                EXPECT_TRUE(desktop_.client().pressKeys("Return"));
            }
            // While any such box shows, the end is not reached; one listed in seen is not
            // answered, just waited for.
            return false;
        }
        // A move of the pointer each look, so that the button hears of it
        // also once a box over it has gone.
        desktop_.client().pointAt(*about + QPoint(++nudge % 2, 0));
        return toolbarButtonHot(main, 7);
    });
    EXPECT_TRUE(caughtUp) << "About never brightened";
    EXPECT_EQ(program_.state(), QProcess::Running) << "the program ended";
    return int(seen.size() - before);
}

// Meant for a session without readings, which Esc closes at once. The main window is then awaited
// with its toolbar drawn before the program is closed.
void ProgramOnADesktop::cancelTheSessionOf(const char* patient) {
    ASSERT_TRUE(titled(QStringLiteral("Veltrano - Measuring ") + QLatin1String(patient)))
        << "no session opened for " << patient;
    ASSERT_TRUE(panelTestedTheInstrument()) << "the panel never tested the instrument";
    ASSERT_TRUE(desktop_.client().pressKeys("Escape"));  // the session's Cancel, with no readings
    const ShownWindow main = mainReady();
    ASSERT_TRUE(main.found()) << "Esc did not cancel the session";
    ASSERT_NO_FATAL_FAILURE(closeWithKeys(main));
}

void ProgramOnADesktop::closeWithKeys(const ShownWindow& w) {
    // The click makes sure the window has the keys, so that Alt+F4 goes to it. With ConfirmExit at
    // 1 the quit question would come up instead of the end awaited here.
    desktop_.client().click(titleBar(w));
    ASSERT_TRUE(desktop_.client().pressKeys("Alt+F4"));
    XDesktop::waitFor([this] { return program_.state() == QProcess::NotRunning; });
    ASSERT_EQ(program_.state(), QProcess::NotRunning) << "Alt+F4 did not end the program";
    EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program_.exitCode(), 0);
}

void ProgramOnADesktop::restoreFromMaximised(const std::function<void()>& beforeTheRestore) {
    // On a screen of 1024 by 768 this is 512 by 384 at (128, 76), stored as 1920, 1140, 7680 and
    // 5760. State 2 stands for maximised, 0 for normal.
    const QRect normal(screen().width() / 8, screen().height() / 10, screen().width() / 2, screen().height() / 2);
    storePlacement(storedFor(normal, 2));
    start();
    const ShownWindow maximised = mainWindowWhen([](const ShownWindow& w) { return w.maximised; });
    ASSERT_TRUE(maximised.maximised);
    EXPECT_EQ(text(maximised.frame), text(screen()));

    // Runs once the window is seen maximised, so what it sets up meets the restore and not the
    // start.
    if (beforeTheRestore) beforeTheRestore();
    desktop_.client().doubleClick(titleBar(maximised));
    const ShownWindow restored =
        mainWindowWhen([&](const ShownWindow& w) { return !w.maximised && framedAt(w, normal); });
    EXPECT_FALSE(restored.maximised);
    EXPECT_EQ(text(restored.frame), text(normal)) << "the inner area is " << text(restored.inner);
    closeWithKeys(restored);
    // The state is back to 0 and the place is the one stored at the beginning, so the trip through
    // maximised has not shifted it.
    EXPECT_EQ(storedPlacement(), storedFor(normal, 0));
}

}  // namespace desktop_tests
