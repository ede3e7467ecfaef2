#include "app/mainwindow/Main.h"

#include "app/core/AppContext.h"
#include "app/mainwindow/frmMain.h"
#include "app/windows/WindowPrompts.h"

#include <QApplication>

namespace app {

int Main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(ApplicationTitle);
    WindowPrompts windowPrompts;
    setPrompts(&windowPrompts);
    appContext().bNoPachymeter = true;

    frmMain mainWindow;
    mainWindow.show();
    const int code = QApplication::exec();
    setPrompts(nullptr);
    return code;
}

}  // namespace app
