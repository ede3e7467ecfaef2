#pragma once

namespace touchui {

// The interval of the touch pop-ups' timers: a key's flash before the keyboard
// closes after Enter, and the repeat of a held arrow of the date pop-up. 150 ms
// in the program; tests shorten it so they wait less.
int TimerInterval();
void setTimerInterval(int milliseconds);
inline constexpr int DefaultTimerInterval = 150;

}  // namespace touchui
