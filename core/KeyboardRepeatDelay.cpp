#include "core/KeyboardRepeatDelay.h"

#include "core/ProgramXConnection.h"
#include "core/XProperties.h"

#include <xcb/xcb.h>
// The keyboard extension's C header names a field "explicit".
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

namespace app {

namespace {

constexpr std::chrono::milliseconds kXDefaultDelay{660};

}  // namespace

std::chrono::milliseconds KeyboardRepeatDelay() {
    xcb_connection_t* c = ProgramXConnection();
    if (!c) return kXDefaultDelay;
    // The toolkit has set up the keyboard extension on this connection already.
    const XReply<xcb_xkb_get_controls_reply_t> controls(
        xcb_xkb_get_controls_reply(c, xcb_xkb_get_controls(c, XCB_XKB_ID_USE_CORE_KBD), nullptr));
    if (!controls || controls->repeatDelay == 0) return kXDefaultDelay;
    return std::chrono::milliseconds(controls->repeatDelay);
}

}  // namespace app
