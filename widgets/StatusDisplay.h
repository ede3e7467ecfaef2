#pragma once

#include <QString>

namespace widgets {

// What a window tells the user outside its own controls while it works: the
// panels of the main window's status bar, the floating one-line status message
// and the busy window. The main window implements it and hands it to every
// window that uses it.
class StatusDisplay {
public:
    virtual ~StatusDisplay() = default;

    // Puts a text into a panel (counted from 1) of the main window's status
    // bar. The bar is hidden for the whole run, so nobody sees the texts; a
    // panel the bar does not have is left alone.
    virtual void SetStatusText(const QString& text, int panel) = 0;

    // The floating status message, above every window and on the screen before
    // the call returns, so that it is seen while the caller goes on working. A
    // second call changes the text and width in place; hiding unloads it.
    virtual void ShowStatusMessage(const QString& text) = 0;
    virtual void HideStatusMessage() = 0;

    // The busy window with its moving bar, captioned with the program's title,
    // shown and changed the same way.
    virtual void ShowProgressMessage(const QString& text) = 0;
    virtual void HideProgressMessage() = 0;
};

}  // namespace widgets
