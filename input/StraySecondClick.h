#pragma once

#include "input/InputSteps.h"
#include "widgets/ApplicationFilter.h"

#include <QPoint>
#include <QPointer>

#include <optional>

class QMouseEvent;
class QWidget;
class QWindow;

namespace app {

// A double click's second click stays where the person meant it. A click that
// closes a window or opens one takes a moment, and the second click of a
// double click made on it waits meanwhile in the window system's queue; it
// then lands on whatever came under the pointer (the review window's New
// Measure stands where the measuring panel's Done stood, the patient list's
// rows where the New Patient dialog's OK stood) and would press that. So a
// press that the toolkit pairs with the one before into a double click (same
// button, within the double-click time, the pointer never further than the
// double-click distance across or down from that press since it), which
// lands on another control than that press did while that control no longer
// stands at its place, is dropped with its double click and its release. A
// double click on one control (a list's row) and clicks further apart go on
// as ever. A press on a window a box stands in front of reaches no control,
// yet the toolkit pairs the next press with it: that next press is the
// person's own and goes on.
class StraySecondClick : public ApplicationFilter<StraySecondClick>, public InputStep {
public:
    ~StraySecondClick() override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    // Sees the presses on windows a box stands in front of, which no window is handed.
    bool take(WindowSystemEvent& e) override;

private:
    friend ApplicationFilter<StraySecondClick>;
    explicit StraySecondClick(QObject* owner);

    bool pressed(QWindow& window, const QMouseEvent& press);
    bool strays(const QMouseEvent& press, const QWidget* control) const;

    struct Press {
        QPointer<QWidget> control;  // none: the press reached no control
        QPoint global;
        bool reachedAControl = true;
    };
    std::optional<Press> lastPress_;
    Qt::MouseButton dropping_ = Qt::NoButton;  // a stray press's button, until it is let go
};

}  // namespace app
