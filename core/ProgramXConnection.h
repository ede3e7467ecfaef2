#pragma once

struct xcb_connection_t;

namespace app {

// The program's own connection to its X server; none off X (the tests'
// offscreen windows, another window system).
xcb_connection_t* ProgramXConnection();

}  // namespace app
