#pragma once

#include "widgets/ApplicationFilter.h"

namespace app {

// A window offers a minimise button or it does not, and while a modal dialog
// is open nothing behind it may go: a window manager that minimises such a
// window all the same (one that draws a minimise button on every frame, and
// minimises a dialog's owner with it) sees it come back at once, the modal
// dialog in front with the keys. Without a taskbar nothing else would bring
// it back, and the windows left behind would refuse every click. A window
// with a minimise button of its own, with no modal dialog open, still goes.
class MinimiseRefusal : public ApplicationFilter<MinimiseRefusal> {
protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    friend ApplicationFilter<MinimiseRefusal>;
    using ApplicationFilter::ApplicationFilter;
};

}  // namespace app
