#pragma once

#include <QString>

class QMdiArea;

namespace app {

// Closes every child window of the main window, the active one first. A child
// whose own close handling refuses stops the walk: the result is false, that
// child stays open and the ones closed before it stay closed. True also when
// there was no child window.
bool UnloadAllChildForms();
bool UnloadAllChildForms(QMdiArea* area);

// Puts a text into a panel (counted from 1) of the main window's status bar. The
// bar is hidden for the whole run, so nobody sees the texts; a panel the bar
// does not have is left alone.
void SetStatusText(const QString& text, int panel);
// The text of a status-bar panel, "" when there is none.
QString StatusText(int panel);

// The floating one-line status message, above every window, repainted at once
// so that it is seen while the caller goes on working. A second call changes the
// text and width in place.
void ShowStatusMessage(const QString& text);
void HideStatusMessage();

// The busy window with its moving bar, captioned with the program's title.
void ShowProgressMessage(const QString& text);
void HideProgressMessage();

}  // namespace app
