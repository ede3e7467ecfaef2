#pragma once

#include <QString>
#include <Qt>

class QWidget;
class QWindow;

namespace testing_support {

// Types the text as a person at the keyboard does: each key goes through the
// window system to the window that has the focus at that moment, found anew
// for every key, which hands it to its shortcuts, then to the control holding
// its keys (or to the window itself when none does); so a key that moves the
// focus sends the next one elsewhere. A test never picks the widget; it clicks
// or tabs there first. Fails the test, and stops, when no window has the
// focus. True when every key was sent.
bool typeAsPerson(const QString& text);

// The window-system window a key pressed now goes to: the one with the focus,
// or the active window's (a closed popup leaves the offscreen platform with no
// focus window, where a window manager gives the keys back to the active
// window); nothing when no window has the keys.
QWindow* keyWindow();

// Presses one key (Tab, Return, an arrow, Esc…), with its modifiers, the same way.
bool pressAsPerson(Qt::Key key, Qt::KeyboardModifiers modifiers = {});

// Presses the key once that window has the keys, as a person waits for a
// message to come up before answering it: a window just shown gets them a
// moment later, when the window system has activated it, and until then the
// key would reach the window behind it. Fails the test, pressing nothing, when
// the window closes first or still lacks the keys after the hang guard.
bool pressAsPersonIn(const QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = {});

// Presses Tab (Shift+Tab when backwards) until the control of that name has the
// focus, as a person tabs to a button; false, and the test fails, when a whole
// round of the window never brings it.
bool tabTo(const QString& name, bool backwards = false);

// The widget that has the keyboard focus now, for a test to check where keys go.
QString focusedName();

}  // namespace testing_support
