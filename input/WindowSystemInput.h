#pragma once

namespace app {

// The one door through which the window system's events reach the toolkit,
// for the rules that must see a person's input before the toolkit picks the
// window and control it goes to (InputSteps.h).
//
// A key that reaches a window behind a box the program opened (a modal dialog
// or message) goes to the box instead, which then has the keys: the window
// manager may not have handed it the keys yet, as a person types on while it
// opens, and the window behind takes no keys while the box stands.
namespace WindowSystemInput {

// Opens the door, once for the run.
void install();

}  // namespace WindowSystemInput

}  // namespace app
