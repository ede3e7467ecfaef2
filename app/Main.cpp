#include "app/Main.h"

#include "core/AppContext.h"
#include "core/FontStandIns.h"
#include "core/FormRegistry.h"
#include "core/Paths.h"
#include "core/Prompts.h"
#include "app/RegistryMigration.h"
#include "app/DataFolders.h"
#include "app/SingleInstance.h"
#include "app/MainLoop.h"
#include "app/TouchInput.h"
#include "app/frmMain.h"
#include "app/frmSplash.h"
#include "input/Accents.h"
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
}  // namespace

void UseWritableDataFolders(Prompts& prompts) {
    const QString shared = appContext().SharedDataFolder;
    const FolderProblem problem = SharedFolderProblem(shared);
    const QString machine = MachineSharedDataFolder();
    if (problem.isEmpty()) {
        // The practice's folder exists but this user is not let in: say so
        // rather than keep a database of this user's own without a word.
        const FolderProblem refused = SharedFolderProblem(machine);
        if (FolderExists(machine) && !refused.isEmpty())
            prompts.message(SharedFolderFallbackText(machine, refused, shared), MsgButtons::OK,
                            MsgIcon::Exclamation);
        return;
    }
    const QString own = appContext().UserDataFolder;
    prompts.message(SharedFolderFallbackText(shared, problem, own), MsgButtons::OK, MsgIcon::Exclamation);
    appContext().SharedDataFolder = own;
}

std::optional<int> BecomeRunningInstance(SingleInstance& instance, const QString& userFolder, Prompts& prompts) {
    // The lock and the socket live in the folder: without it the program cannot
    // keep to one instance, nor keep this user's preferences.
    if (const FolderProblem problem = SharedFolderProblem(userFolder); !problem.isEmpty()) {
        prompts.message(NoDataFolderText(userFolder, problem), MsgButtons::OK, MsgIcon::Critical);
        return 1;
    }
    if (!instance.becomeRunningInstance()) return 0;  // the other instance comes forward instead
    return std::nullopt;
}

int Main(int argc, char** argv) {
    Accents::chooseBeforeTheApplication();
    QApplication application(argc, argv);
    QApplication::setApplicationName(ApplicationTitle);
    InstallFontStandIns();

    // A second start only brings the running instance to the front.
    SingleInstance instance(DataFolderPaths().user);
    if (instance.activatePreviousInstance()) return 0;
    CreateDataFolders();
    InstalledPrompts installed;
    if (const std::optional<int> end = BecomeRunningInstance(instance, appContext().UserDataFolder, prompts()))
        return *end;
    MigrateRegistrySettings();

    appContext().bNoPachymeter = true;
    UseWritableDataFolders(prompts());
    ShareFilesWithGroupOf(appContext().SharedDataFolder);
    InstallTouchPopups(appContext(), forms());

    QPointer<frmSplash> splash = new frmSplash;
    splash->show();
    splash->repaint();

    frmMain mainWindow;
    QObject::connect(&instance, &SingleInstance::activateRequested, &mainWindow,
                     &frmMain::activateFromOtherInstance);
    return RunMainWindow(mainWindow, [&splash] {
        if (splash && forms().IsFormLoaded(QStringLiteral("frmSplash"))) splash->timer()->start();
    });
}

}  // namespace app
