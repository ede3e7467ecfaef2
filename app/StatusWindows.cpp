/*
 * Sends status texts to labels in the status bar and to two floating windows. Showing a text looks
 * its window up by name in the registry and creates it only when none is found, so repeated texts
 * reuse one window. Hiding does nothing when the window is not loaded.
 */
#include "app/StatusWindows.h"

#include "core/FormRegistry.h"
#include "widgets/frmMessage.h"
#include "widgets/frmProgressMsg.h"

#include <QLabel>
#include <QStatusBar>

namespace app {

StatusWindows::StatusWindows(FormRegistry& forms, QStatusBar* bar) : forms_(forms), bar_(bar) {}

template <typename Window>
Window* StatusWindows::loadedOrNew(const QString& name) {
    if (auto* window = forms_.find<Window>(name)) return window;
    auto* window = new Window;
    forms_.add(window);
    return window;
}

template <typename Window>
void StatusWindows::unload(const QString& name) {
    if (auto* window = forms_.find<Window>(name)) {
        // Closing a widget normally just hides it; the delete makes the next text start with a new
        // window.
        window->close();
        delete window;
    }
}

void StatusWindows::SetStatusText(const QString& text, int panel) {
    // Also null once the status bar has been destroyed, since bar_ is a QPointer.
    if (!bar_) return;
    if (auto* label = bar_->findChild<QLabel*>(QStringLiteral("Panels(%1)").arg(panel))) label->setText(text);
}

void StatusWindows::ShowStatusMessage(const QString& text) {
    loadedOrNew<frmMessage>(QStringLiteral("frmMessage"))->ShowText(text);
}

void StatusWindows::HideStatusMessage() { unload<frmMessage>(QStringLiteral("frmMessage")); }

void StatusWindows::ShowProgressMessage(const QString& text) {
    loadedOrNew<frmProgressMsg>(QStringLiteral("frmProgressMsg"))->ShowText(text);
}

void StatusWindows::HideProgressMessage() { unload<frmProgressMsg>(QStringLiteral("frmProgressMsg")); }

}  // namespace app
