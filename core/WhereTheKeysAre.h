#pragma once

#include <QList>

#include <cstdint>
#include <functional>

class QObject;

namespace app {

// Where the X server sends the keys, for a program whose windows shown now
// are `shown` (their X windows), as the server's input focus and the window
// manager's active window (_NET_ACTIVE_WINDOW) tell.
enum class KeysAt {
    // One of those windows has them, and the window manager says one of them
    // is active (or says nothing).
    TheProgram,
    // A window of another program's has them, or the window manager says one
    // is active: the person went there. Also while a client holds the
    // keyboard (the window manager switching windows, a menu).
    AnotherProgram,
    // Neither: no window, the screen's root, a window of the window manager's
    // own, or a window of the program's hidden or gone. No key reaches any
    // program.
    NoProgram,
};
// Off X: TheProgram.
KeysAt WhereTheKeysAre(const QList<std::uint32_t>& shown);

// Calls `moved` each time the X server may have moved the keys: a window of
// the program's got them or lost them, or the window manager named another
// window active. Off X, never. It watches for as long as `context` lives.
void WatchTheKeys(QObject* context, std::function<void()> moved);

}  // namespace app
