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

    // Ctrl+Tab and Ctrl+Shift+Tab turn to the next and the previous page,
    // round the ends, wherever the keys are in `window`, as a click on that
    // tab does. They are the window's shortcuts: inside the main window's
    // window area a control never sees them, the area taking them to step
    // through its windows.
    void takePageKeysIn(QWidget* window);

private:
    void turnPage(int step);
};
