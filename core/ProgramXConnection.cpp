/*
 * Asks Qt for its X11 interface and gives null without an application object or off X.
 */
#include "core/ProgramXConnection.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

namespace app {

xcb_connection_t* ProgramXConnection() {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

}  // namespace app
