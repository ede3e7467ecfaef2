#pragma once

#include "widgets/ApplicationFilter.h"

namespace app {

// Enter (the main key or the keypad's) presses the push button (or a tool
// button outside a toolbar) that has the focus, once, in every window of the program: dialogs, MDI children and the
// measuring panel alike. The dialogs keep their buttons from becoming default
// on their own (a dialog would otherwise make its first such button the default
// for Enter pressed anywhere), so without this Enter on a focused button would
// do nothing there. Enter anywhere else keeps its meaning: a dialog's named
// default button, a new line in a multi-line box.
class FocusedButtonEnter : public ApplicationFilter<FocusedButtonEnter> {
protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    friend ApplicationFilter<FocusedButtonEnter>;
    using ApplicationFilter::ApplicationFilter;
};

}  // namespace app
