/*
 * Asks the style where the pages go, given the strip's own options and size.
 */
#include "review/windows/TabStrip.h"

#include <QStyle>
#include <QStyleOptionTabWidgetFrame>

QRect TabStrip::clientArea() const {
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this);
}
