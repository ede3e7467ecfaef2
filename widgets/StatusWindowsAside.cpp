/*
 * Hides the status windows on construction and shows the same ones again on destruction.
 */
#include "widgets/StatusWindowsAside.h"

#include "widgets/AppServices.h"
#include "widgets/frmMessage.h"
#include "widgets/frmProgressMsg.h"

#include <QApplication>

namespace app {

StatusWindowsAside::StatusWindowsAside() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // A window that is already hidden is not recorded, so the destructor will not bring it up.
        if (!w->isVisible() || !(qobject_cast<frmMessage*>(w) || qobject_cast<frmProgressMsg*>(w))) continue;
        w->hide();
        hidden_.append(w);
    }
}

StatusWindowsAside::~StatusWindowsAside() {
    for (const QPointer<QWidget>& w : hidden_)
        if (w) ShowOnTopNow(w, false);
}

}  // namespace app
