#pragma once

#include <QRect>
#include <QTabWidget>

// A tab strip whose pages are laid out to the area it gives them. That area
// is known from the strip's size alone, also while the strip is not on the
// screen yet and has not given the page its size.
class TabStrip : public QTabWidget {
    Q_OBJECT
public:
    explicit TabStrip(QWidget* parent = nullptr) : QTabWidget(parent) {}

    // The area under the tabs that the pages fill, in the strip's coordinates.
    QRect clientArea() const;
};
