/*
 * Shows one colour as the background of a sunken box and replaces it through the colour dialog on
 * a left click. An accepted choice goes through setColour, which keeps the stored number and the
 * painted background in step.
 */
#include "charting/windows/ColourSwatch.h"

#include "core/Prompts.h"
#include "charting/ChartText.h"

#include <QMouseEvent>

namespace charting {

ColourSwatch::ColourSwatch(app::Prompts& prompts, QWidget* parent) : QFrame(parent), prompts_(prompts) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
    setColour(0);
}

void ColourSwatch::setColour(std::int32_t colour) {
    // Only the low 24 bits are kept, so 0x010000FF becomes 0x000000FF, plain red.
    colour_ = colour & 0xFFFFFF;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ColourFromValue(colour_));
    setPalette(pal);
}

void ColourSwatch::mouseReleaseEvent(QMouseEvent* e) {
    // Releasing the button outside the box abandons the click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) chooseColour();
    QFrame::mouseReleaseEvent(e);
}

void ColourSwatch::chooseColour() {
    unsigned int chosen = static_cast<unsigned int>(colour_);
    if (prompts_.chooseColor(chosen, QStringLiteral("Color")))
        setColour(static_cast<std::int32_t>(chosen & 0xFFFFFF));
}

}  // namespace charting
