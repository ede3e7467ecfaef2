#include "core/AppContext.h"
#include "core/SettingsCatalog.h"
#include "app/frmMain.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EventWaits.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/SettingsTestFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>

namespace {

class FirstStartPlacement : public SettingsFolderTest {
protected:
    void SetUp() override {
        SettingsFolderTest::SetUp();
        QDir().mkpath(app::appContext().UserDataFolder);
        // Start-up asks for missing practice names; this test is about the placement.
        app::WriteSetting(app::appContext(), app::settings::DoctorName, "Dr. Test");
        app::WriteSetting(app::appContext(), app::settings::PracticeName, "Test Practice");
    }
    testing_support::ScriptedPrompts script;
};

}  // namespace

// No placement is stored yet: the main window takes the whole screen, and its
// frame, title bar included, stays on it.
TEST_F(FirstStartPlacement, TheMainWindowsWholeFrameIsOnA1280x1024Screen) {
    if (!testing_support::IsTestRerun()) {
        // This process's screen is fixed when it starts: the check runs in a
        // new start of this test program on the practice screen.
        const testing_support::RerunResult rerun = testing_support::RerunTestOnScreen({1280, 1024});
        EXPECT_EQ(rerun.status, 0) << rerun.output.toStdString();
        return;
    }

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_EQ(screen, QRect(0, 0, 1280, 1024));
    frmMain window;
    window.load();
    window.show();
    // The frame is known once the window is shown; the window is then fitted into
    // the stored outer size.
    testing_support::waitUntil([&] { return window.frameGeometry() == screen; });
    const QRect frame = window.frameGeometry();
    EXPECT_NE(frame, window.geometry()) << "the platform drew no frame: nothing was checked";
    EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width()
                                        << "x" << frame.height();
    EXPECT_EQ(frame, screen) << "a first start covers the screen";
    window.close();
}
