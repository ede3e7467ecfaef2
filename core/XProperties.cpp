/*
 * Asks the X server for atoms and window properties and waits for each reply, which an XReply
 * frees on every way out. A missing reply gives an empty result.
 */
#include "core/XProperties.h"

#include <cstring>
#include <xcb/xcb.h>

namespace app {

std::uint32_t XAtom(xcb_connection_t* c, const char* name) {
    const XReply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::vector<std::uint32_t> XValues(xcb_connection_t* c, std::uint32_t window, std::uint32_t property,
                                   std::uint32_t type) {
    // The limit counts 32-bit units, so at most 4096 values come back.
    const XReply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 4096), nullptr));
    if (!r || r->format != 32) return {};
    const auto* first = static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
    // The length is in bytes: 12 bytes make 3 values.
    return {first, first + xcb_get_property_value_length(r.get()) / 4};
}

std::uint32_t XRoot(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

}  // namespace app
