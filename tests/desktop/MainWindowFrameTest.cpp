// The built program on a desktop of its own: an X server at the size of a
// practice screen with openbox drawing the window frames, worked with the
// pointer and the keyboard only. The main window's frame is seen here as a
// person sees it, on a first start and over several starts.
#include "core/IniFile.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/SimulatorThread.h"
#include "tests/support/XDesktop.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <iostream>
#include <optional>

namespace {

using namespace std::chrono_literals;
using testing_support::ShownWindow;
using testing_support::XDesktop;

std::string text(const QRect& r) {
    return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()).toStdString();
}

// Whether the window is framed at that outer place: its frame there, and its
// own area inside the frame (while the window manager frames it, the two may
// for a moment disagree).
bool framedAt(const ShownWindow& w, const QRect& outer) {
    return w.frame == outer && outer.contains(w.inner) && w.inner != outer;
}

// What "Preferences.ini" [Main] holds of the placement.
struct StoredPlacement {
    QString left, top, width, height, state;
    bool operator==(const StoredPlacement&) const = default;
};

void PrintTo(const StoredPlacement& p, std::ostream* out) {
    *out << "Left=" << p.left.toStdString() << " Top=" << p.top.toStdString() << " Width=" << p.width.toStdString()
         << " Height=" << p.height.toStdString() << " WindowState=" << p.state.toStdString();
}

// A place in pixels as the placement stores it, in twips.
StoredPlacement storedFor(const QRect& outer, int state) {
    const auto twips = [](int pixels) { return QString::number(pixels * 15); };
    return {twips(outer.x()), twips(outer.y()), twips(outer.width()), twips(outer.height()), QString::number(state)};
}

class MainWindowOnADesktop : public ::testing::TestWithParam<QSize> {
protected:
    void SetUp() override {
        ASSERT_TRUE(desktop_.ready()) << desktop_.problem().toStdString();
        ASSERT_EQ(desktop_.client().screen(), screen());
        ASSERT_TRUE(folder_.isValid());
        QDir().mkpath(sharedFolder());
        QDir().mkpath(userFolder());
        // Start-up asks for missing practice names; these tests are about the frame.
        setting("Practice Info", "Doctor Name", "Dr. Test");
        setting("Practice Info", "Practice Name", "Test Practice");
        // The instrument answers on COM1 alone: every other port is a plain file.
        QFile notAPort(folder_.filePath("not-a-port"));
        ASSERT_TRUE(notAPort.open(QIODevice::WriteOnly));
        for (int port = 2; port <= 16; ++port) setting("Device", QStringLiteral("COM%1").arg(port), notAPort.fileName());
    }

    void TearDown() override {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished();
        }
        if (HasFailure()) std::cerr << "The program wrote:\n" << output_.toStdString() << program_.readAll().toStdString();
    }

    QRect screen() const { return QRect(QPoint(0, 0), GetParam()); }
    QString sharedFolder() const { return folder_.filePath("shared/Tavistel/VTNK7"); }
    QString userFolder() const { return folder_.filePath("user/Tavistel/VTNK7"); }
    QString preferences() const { return userFolder() + "/Preferences.ini"; }

    void setting(const QString& section, const QString& key, const QString& value) {
        ASSERT_TRUE(app::WriteIniValue(sharedFolder() + "/Settings.ini", section, key, value));
    }
    void storePlacement(const StoredPlacement& p) {
        const std::pair<const char*, QString> keys[] = {
            {"Left", p.left}, {"Top", p.top}, {"Width", p.width}, {"Height", p.height}, {"WindowState", p.state}};
        for (const auto& [key, value] : keys) ASSERT_TRUE(app::WriteIniValue(preferences(), "Main", key, value));
    }
    StoredPlacement storedPlacement() const {
        const auto read = [this](const char* key) { return app::ReadIniValue(preferences(), "Main", key); };
        return {read("Left"), read("Top"), read("Width"), read("Height"), read("WindowState")};
    }

    // Starts the program with an instrument that answers its start-up
    // handshake, so that no message stands before the main window.
    void start() {
        instrument_.reset();
        instrument_.emplace([](testing_support::InstrumentSimulator& s) {
            s.actAsHandshakingInstrument("UnitCode: 1\r");
        });
        ASSERT_FALSE(instrument_->devicePath().isEmpty());
        setting("Device", "COM1", instrument_->devicePath());
        QProcessEnvironment env = desktop_.environment();
        env.insert("HOME", folder_.filePath("home"));
        env.insert("XDG_RUNTIME_DIR", folder_.filePath("run"));
        QDir().mkpath(folder_.filePath("home"));
        QDir().mkpath(folder_.filePath("run"));
        QFile::setPermissions(folder_.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        program_.setProcessEnvironment(env);
        program_.setProcessChannelMode(QProcess::MergedChannels);
        testing_support::EndWithThisProcess(program_);
        output_ += program_.readAll();
        program_.start(QStringLiteral(VELTRANO_IN_FOLDER), {folder_.path()});
        ASSERT_TRUE(program_.waitForStarted()) << program_.errorString().toStdString();
    }

    // The program's main window once `done` holds for it (or as last seen,
    // when it never did).
    ShownWindow mainWindowWhen(const std::function<bool(const ShownWindow&)>& done) {
        ShownWindow last;
        XDesktop::waitFor([&] {
            const QList<ShownWindow> shown = desktop_.client().mainWindows("Veltrano");
            last = shown.size() == 1 ? shown.first() : ShownWindow{};
            return program_.state() == QProcess::NotRunning || (last.found() && done(last));
        }, 30s);
        return last;
    }

    // Where a person takes the window by its title bar.
    static QPoint titleBar(const ShownWindow& w) {
        return {w.frame.center().x(), (w.frame.top() + w.inner.top()) / 2};
    }

    // A click on the title bar to be sure the window has the focus, then
    // Alt+F4; the program ends through its shutdown.
    void closeWithKeys(const ShownWindow& w) {
        desktop_.client().click(titleBar(w));
        ASSERT_TRUE(desktop_.client().pressKeys("Alt+F4"));
        XDesktop::waitFor([this] { return program_.state() == QProcess::NotRunning; }, 30s);
        ASSERT_EQ(program_.state(), QProcess::NotRunning) << "Alt+F4 did not end the program";
        EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program_.exitCode(), 0);
    }

    XDesktop desktop_{GetParam()};
    QTemporaryDir folder_;
    QProcess program_;
    std::optional<testing_support::SimulatorThread> instrument_;
    QByteArray output_;  // what the program's earlier starts wrote
};

}  // namespace

// Nothing stored yet: the window covers the screen with its whole frame, title
// bar and bottom edge included, and that outer place is what is saved.
TEST_P(MainWindowOnADesktop, AFirstStartCoversTheScreenWithTheWholeFrame) {
    start();
    const ShownWindow w = mainWindowWhen([this](const ShownWindow& w) { return framedAt(w, screen()); });
    ASSERT_TRUE(w.found()) << "no main window";
    EXPECT_TRUE(framedAt(w, screen())) << "frame " << text(w.frame) << ", inner area " << text(w.inner);
    EXPECT_FALSE(w.maximised) << "a first start is in the normal state";

    closeWithKeys(w);
    EXPECT_EQ(storedPlacement(), storedFor(screen(), 0));
}

// The window opens at its stored place; a person makes it smaller by its
// corner and moves it by its title bar, then ends the program: each later start
// shows it exactly there, and the stored placement never drifts.
TEST_P(MainWindowOnADesktop, APlacementTheUserLeftComesBackTheSameAtEveryStart) {
    const QRect stored(screen().width() / 8, screen().height() / 10, screen().width() * 3 / 4,
                       screen().height() * 3 / 4);
    storePlacement(storedFor(stored, 0));
    start();
    const ShownWindow first = mainWindowWhen([&](const ShownWindow& w) { return framedAt(w, stored); });
    ASSERT_TRUE(first.found());
    EXPECT_EQ(text(first.frame), text(stored)) << "the stored place is the frame's";

    const QRect smaller = first.frame.adjusted(0, 0, -100, -80);
    const QPoint corner = first.frame.bottomRight() - QPoint(2, 2);
    desktop_.client().drag(corner, corner - QPoint(100, 80));
    const ShownWindow resized = mainWindowWhen([&](const ShownWindow& w) { return framedAt(w, smaller); });
    ASSERT_EQ(text(resized.frame), text(smaller)) << "dragging the corner";
    const QRect moved = smaller.translated(-60, -40);
    desktop_.client().drag(titleBar(resized), titleBar(resized) - QPoint(60, 40));
    const ShownWindow left = mainWindowWhen([&](const ShownWindow& w) { return framedAt(w, moved); });
    ASSERT_EQ(text(left.frame), text(moved)) << "dragging the title bar";
    closeWithKeys(left);
    const StoredPlacement saved = storedPlacement();
    EXPECT_EQ(saved, storedFor(moved, 0));

    for (int restart = 1; restart <= 3; ++restart) {
        SCOPED_TRACE("start " + std::to_string(restart + 1));
        start();
        const ShownWindow again =
            mainWindowWhen([&](const ShownWindow& w) { return framedAt(w, left.frame) && w.inner == left.inner; });
        ASSERT_TRUE(again.found());
        EXPECT_EQ(text(again.frame), text(left.frame));
        EXPECT_EQ(text(again.inner), text(left.inner));
        closeWithKeys(again);
        EXPECT_EQ(storedPlacement(), saved);
    }
}

// A window that ended maximised opens maximised, its frame on the screen; a
// double click on the title bar gives it back its last normal place.
TEST_P(MainWindowOnADesktop, AWindowThatEndedMaximisedRestoresToItsLastNormalPlace) {
    const QRect normal(screen().width() / 8, screen().height() / 10, screen().width() / 2, screen().height() / 2);
    storePlacement(storedFor(normal, 2));
    start();
    const ShownWindow maximised = mainWindowWhen([](const ShownWindow& w) { return w.maximised; });
    ASSERT_TRUE(maximised.maximised);
    EXPECT_EQ(text(maximised.frame), text(screen()));

    desktop_.client().doubleClick(titleBar(maximised));
    const ShownWindow restored =
        mainWindowWhen([&](const ShownWindow& w) { return !w.maximised && framedAt(w, normal); });
    EXPECT_FALSE(restored.maximised);
    EXPECT_EQ(text(restored.frame), text(normal)) << "the inner area is " << text(restored.inner);
    closeWithKeys(restored);
    EXPECT_EQ(storedPlacement(), storedFor(normal, 0));
}

INSTANTIATE_TEST_SUITE_P(PracticeScreens, MainWindowOnADesktop, ::testing::Values(QSize(1024, 768), QSize(1280, 1024)),
                         testing_support::ScreenSizeName);
