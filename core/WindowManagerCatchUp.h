#pragma once

#include <functional>

class QObject;

namespace app {

// Runs `then` from the event loop once the X window manager has caught up
// with all that reached it so far: the program's windows shown and
// withdrawn, the keys handed from one window to another. A window manager
// handles what reaches it in turn; it tells it has come this far by answering
// a frame request for a window of the program's that is never shown. One that
// does not say it answers frame requests, or does not answer within its
// time, is given that moment instead; off X, `then` runs on the loop's next
// turn. Nothing runs once `context` is gone.
void AfterTheWindowManager(QObject* context, std::function<void()> then);

}  // namespace app
