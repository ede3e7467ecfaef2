/*
 * Holds one replaceable routine for each pop-up and calls it on request.
 */
#include "widgets/TouchPopups.h"

namespace app {

namespace {
UpDownOpener& upDown() {
    static UpDownOpener installed;
    return installed;
}
DateOpener& date() {
    static DateOpener installed;
    return installed;
}
}  // namespace

void setUpDownPopup(UpDownOpener opener) { upDown() = std::move(opener); }
void setDatePopup(DateOpener opener) { date() = std::move(opener); }

void OpenUpDownPopup(QWidget* spinControl) {
    // Calling an empty std::function throws, so a request with no routine installed ends here.
    if (upDown()) upDown()(spinControl);
}

void OpenDatePopup(DateField* field) {
    if (date()) date()(field);
}

}  // namespace app
