#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

struct xcb_connection_t;

namespace app {

// A reply of the X server's, freed as xcb asks.
struct FreeXReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using XReply = std::unique_ptr<T, FreeXReply>;

// The atom of that name on the connection's server; none when it does not answer.
std::uint32_t XAtom(xcb_connection_t* connection, const char* name);

// The 32-bit values a window's property of that type holds; none when it
// holds none (or the window is gone).
std::vector<std::uint32_t> XValues(xcb_connection_t* connection, std::uint32_t window, std::uint32_t property,
                                   std::uint32_t type);

// The root window of the connection's first screen: the one an X desktop of
// one monitor, or of several joined, has.
std::uint32_t XRoot(xcb_connection_t* connection);

}  // namespace app
