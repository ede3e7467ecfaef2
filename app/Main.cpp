#include "app/Main.h"

#include "core/AppContext.h"
#include "core/FontStandIns.h"
#include "core/FormRegistry.h"
#include "core/Paths.h"
#include "core/Prompts.h"
#include "app/RegistryMigration.h"
#include "app/DataFolders.h"
#include "app/SingleInstance.h"
#include "app/SystemEnd.h"
#include "app/TouchInput.h"
#include "app/frmMain.h"
#include "app/frmSplash.h"
#include "widgets/WindowPrompts.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace app {

namespace {
// Restores the prompts service on every way out of Main.
struct InstalledPrompts {
    WindowPrompts windows{forms()};
    InstalledPrompts() { setPrompts(&windows); }
    ~InstalledPrompts() { setPrompts(nullptr); }
};
// A shared data folder this user cannot write in is named with the reason, and
// this user's own folder takes its place; without a usable folder the program ends.
bool UsableDataFolders() {
    const QString shared = appContext().SharedDataFolder;
    const QString problem = SharedFolderProblem(shared);
    const QString machine = MachineSharedDataFolder();
    if (problem.isEmpty()) {
        // The practice's folder exists but this user is not let in: say so
        // rather than keep a database of this user's own without a word.
        const QString refused = SharedFolderProblem(machine);
        if (FolderExists(machine) && !refused.isEmpty())
            prompts().message(SharedFolderFallbackText(machine, refused, shared), MsgButtons::OK,
                              MsgIcon::Exclamation);
        return true;
    }
    const QString own = appContext().UserDataFolder;
    const QString ownProblem = SharedFolderProblem(own);
    if (!ownProblem.isEmpty()) {
        prompts().message(NoDataFolderText(own, ownProblem), MsgButtons::OK, MsgIcon::Critical);
        return false;
    }
    prompts().message(SharedFolderFallbackText(shared, problem, own), MsgButtons::OK, MsgIcon::Exclamation);
    appContext().SharedDataFolder = own;
    return true;
}
}  // namespace

int Main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(ApplicationTitle);
    InstallFontStandIns();

    // A second start only brings the running instance to the front.
    SingleInstance instance(DataFolderPaths().user);
    if (instance.activatePreviousInstance()) return 0;
    CreateDataFolders();
    if (!instance.becomeRunningInstance()) return 0;
    MigrateRegistrySettings();

    appContext().bNoPachymeter = true;
    InstalledPrompts prompts;
    if (!UsableDataFolders()) return 1;
    ShareFilesWithGroupOf(appContext().SharedDataFolder);
    InstallTouchPopups(appContext(), forms());

    QPointer<frmSplash> splash = new frmSplash;
    splash->show();
    splash->repaint();

    frmMain mainWindow;
    QObject::connect(&instance, &SingleInstance::activateRequested, &mainWindow,
                     &frmMain::activateFromOtherInstance);
    // Logging out or shutting down ends the program like its own exit, without the quit question.
    SystemEnd systemEnd;
    QObject::connect(&systemEnd, &SystemEnd::endRequested, &mainWindow, &frmMain::quit);
    if (!mainWindow.load()) return 1;  // start-up said why
    mainWindow.show();
    if (splash && forms().IsFormLoaded(QStringLiteral("frmSplash"))) splash->timer()->start();
    return QApplication::exec();
}

}  // namespace app
