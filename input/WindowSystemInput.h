#pragma once

namespace app {

// The one door through which the window system's events reach the toolkit,
// for the rules that must see a person's input before the toolkit picks the
// window and control it goes to (InputSteps.h).
//
// Each key first goes to the window the person sees with the keys
// (KeyRouting.h).
namespace WindowSystemInput {

// Opens the door, once for the run.
void install();

}  // namespace WindowSystemInput

}  // namespace app
