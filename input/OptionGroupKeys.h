#pragma once

#include "widgets/ApplicationFilter.h"

namespace app {

// The keys in every group of option buttons of the program (the radio buttons
// of one parent that choose one of them), as on the desktop the program was
// first made for. Tab and Shift+Tab enter a group on its chosen button, or on
// its first button in use when none is chosen, and the next press leaves it.
// In the group the arrows go round its buttons in use, Down and Right to the
// next, Up and Left to the one before, the first again after the last, and
// choose the button they reach as a click on it does: its handlers run.
class OptionGroupKeys : public ApplicationFilter<OptionGroupKeys> {
protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    friend ApplicationFilter<OptionGroupKeys>;
    using ApplicationFilter::ApplicationFilter;
};

}  // namespace app
