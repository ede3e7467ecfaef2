#include "app/Main.h"

#include "core/AppContext.h"
#include "core/FormRegistry.h"
#include "app/RegistryMigration.h"
#include "app/DataFolders.h"
#include "app/SingleInstance.h"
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
    InstallTouchPopups(appContext(), forms());

    QPointer<frmSplash> splash = new frmSplash;
    splash->show();
    splash->repaint();

    frmMain mainWindow;
    QObject::connect(&instance, &SingleInstance::activateRequested, &mainWindow,
                     &frmMain::activateFromOtherInstance);
    if (!mainWindow.load()) return 0;
    mainWindow.show();
    if (splash && forms().IsFormLoaded(QStringLiteral("frmSplash"))) splash->timer()->start();
    return QApplication::exec();
}

}  // namespace app
