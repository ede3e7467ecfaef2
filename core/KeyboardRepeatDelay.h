#pragma once

#include <chrono>

namespace app {

// How long the keyboard holds a key down before its first repeat, as the X
// server has it set now (a person's keyboard settings change it). Off X, or
// when the server does not tell, X's own default: 660 ms.
std::chrono::milliseconds KeyboardRepeatDelay();

}  // namespace app
