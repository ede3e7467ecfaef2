#pragma once

#include "widgets/StatusDisplay.h"

#include <QPointer>

class QLabel;
class QStatusBar;

namespace app {

class FormRegistry;

// The main window's status display: the panels of its status bar, and the
// floating status message (frmMessage) and the busy window (frmProgressMsg),
// each loaded into the window registry when first shown and unloaded when
// hidden.
class StatusWindows : public widgets::StatusDisplay {
public:
    // bar: the status bar whose "Panels(n)" labels take the texts (none: the
    // texts go nowhere).
    StatusWindows(FormRegistry& forms, QStatusBar* bar);

    void SetStatusText(const QString& text, int panel) override;
    void ShowStatusMessage(const QString& text) override;
    void HideStatusMessage() override;
    void ShowProgressMessage(const QString& text) override;
    void HideProgressMessage() override;

private:
    template <typename Window>
    Window* loadedOrNew(const QString& name);
    template <typename Window>
    void unload(const QString& name);

    FormRegistry& forms_;
    QPointer<QStatusBar> bar_;
};

}  // namespace app
