/*
 * Keeps one interval in milliseconds for the whole program; zero or a negative value brings back
 * the default.
 */
#include "touchui/TouchTiming.h"

namespace touchui {

namespace {
int& interval() {
    static int value = DefaultTimerInterval;
    return value;
}
}  // namespace

int TimerInterval() { return interval(); }
void setTimerInterval(int milliseconds) { interval() = milliseconds > 0 ? milliseconds : DefaultTimerInterval; }

}  // namespace touchui
