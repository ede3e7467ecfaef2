#include "core/AppContext.h"
#include "core/SettingsCatalog.h"
#include "app/frmMain.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/SettingsTestFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

namespace {

// Set in the child process that runs the check on a screen of its own.
constexpr char ChildFlag[] = "VELTRANO_PLACEMENT_CHILD";

// The offscreen platform gives its windows a frame and takes the screens from a
// file: a 1280 x 1024 screen, as a practice computer's.
QByteArray screenConfig() {
    return R"({"screens": [{"name": "practice", "x": 0, "y": 0, "width": 1280, "height": 1024,
               "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
}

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
    if (!qEnvironmentVariableIsSet(ChildFlag)) {
        // This process's screen is fixed when it starts: the check runs in a
        // copy of this test program that starts on the practice screen.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QFile config(dir.filePath("screens.json"));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(screenConfig());
        config.close();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(ChildFlag, "1");
        env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName());
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=FirstStartPlacement.TheMainWindowsWholeFrameIsOnA1280x1024Screen"});
        ASSERT_TRUE(child.waitForFinished(120000));
        const QByteArray output = child.readAll();
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
        return;
    }

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_EQ(screen, QRect(0, 0, 1280, 1024));
    frmMain window;
    window.load();
    window.show();
    // The frame is known once the window is shown; the window is then fitted into
    // the stored outer size.
    QElapsedTimer clock;
    clock.start();
    while (window.frameGeometry() != screen && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const QRect frame = window.frameGeometry();
    EXPECT_NE(frame, window.geometry()) << "the platform drew no frame: nothing was checked";
    EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width()
                                        << "x" << frame.height();
    EXPECT_EQ(frame, screen) << "a first start covers the screen";
    window.close();
}
