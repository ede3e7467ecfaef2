/*
 * Runs the program from start to exit code. The single-instance checks come first, so a second
 * start leaves before any settings are migrated or windows built; then come the prompts, the
 * splash, and the main window's load and event loop.
 */
#include "app/mainwindow/Main.h"

#include "app/core/AppContext.h"
#include "app/core/FormRegistry.h"
#include "app/core/RegistryMigration.h"
#include "app/mainwindow/DataFolders.h"
#include "app/mainwindow/SingleInstance.h"
#include "app/mainwindow/frmMain.h"
#include "app/mainwindow/frmSplash.h"
#include "app/windows/WindowPrompts.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace app {

namespace {
// Restores the prompts service on every way out of Main.
struct InstalledPrompts {
    WindowPrompts windows;
    InstalledPrompts() { setPrompts(&windows); }
    ~InstalledPrompts() { setPrompts(nullptr); }
};
}  // namespace

int Main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(ApplicationTitle);

    // A second start only brings the running instance to the front.
    SingleInstance instance(DataFolderPaths().user);
    if (instance.activatePreviousInstance()) return 0;
    CreateDataFolders();
    if (!instance.becomeRunningInstance()) return 0;
    MigrateRegistrySettings();

    appContext().bNoPachymeter = true;
    InstalledPrompts prompts;

    // Closing the splash during load() deletes it later on, hence the guarded pointer. The
    // registry check below also catches one that is closed but not yet deleted.
    QPointer<frmSplash> splash = new frmSplash;
    splash->show();
    splash->repaint();

    frmMain mainWindow;
    QObject::connect(&instance, &SingleInstance::activateRequested, &mainWindow,
                     &frmMain::activateFromOtherInstance);
    // A load that fails ends the program with exit code 0, without entering the event loop.
    if (!mainWindow.load()) return 0;
    mainWindow.show();
    if (splash && forms().IsFormLoaded(QStringLiteral("frmSplash"))) splash->timer()->start();
    return QApplication::exec();
}

}  // namespace app
