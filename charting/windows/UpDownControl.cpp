/*
 * Keeps a whole number within a range and mirrors it in a text box that the control does not own.
 * Arrow clicks, keys caught in the text box and range changes go through setValue, which clamps
 * the number, refreshes the text and announces a real change.
 */
#include "charting/windows/UpDownControl.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace charting {

UpDownControl::UpDownControl(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton** arrow : {&cmdUp_, &cmdDown_}) {
        *arrow = new QToolButton(this);
        (*arrow)->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        (*arrow)->setAutoRepeat(true);
        (*arrow)->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(*arrow);
    }
    cmdUp_->setObjectName("up");
    cmdUp_->setArrowType(Qt::UpArrow);
    cmdDown_->setObjectName("down");
    cmdDown_->setArrowType(Qt::DownArrow);
    connect(cmdUp_, &QToolButton::clicked, this, [this] { setValue(value_ + 1); });
    connect(cmdDown_, &QToolButton::clicked, this, [this] { setValue(value_ - 1); });
}

void UpDownControl::setRange(int min, int max) {
    min_ = min;
    // A maximum below the minimum is raised to it, since std::clamp needs ordered limits. The
    // value is then clamped again: 0 in a new range of 1 to 10 becomes 1 and is announced.
    max_ = std::max(min, max);
    setValue(value_);
}

void UpDownControl::setValue(int value) {
    const int held = std::clamp(value, min_, max_);
    const bool changed = held != value_;
    value_ = held;
    // The text is rewritten even when the value is unchanged. The signal comes last, so its
    // receivers find the value and the text already updated.
    showValue();
    if (changed) emit valueChanged(value_);
}

void UpDownControl::setBuddy(QLineEdit* buddy) {
    // The old text box must lose the filter, or this object would go on receiving its events.
    // Passing null detaches the control.
    if (buddy_) buddy_->removeEventFilter(this);
    buddy_ = buddy;
    if (buddy_) buddy_->installEventFilter(this);
    showValue();
}

namespace {

// The steps a key in the buddy moves the value by; 0 for any other key.
int stepsOfKey(const QKeyEvent& key) {
    // The keypad flag is ignored so that arrow keys on the keypad count too; with Shift, Ctrl or
    // Alt the key stays with the text box.
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return 0;
    switch (key.key()) {
    case Qt::Key_Up: return 1;
    case Qt::Key_Down: return -1;
    case Qt::Key_PageUp: return 10;
    case Qt::Key_PageDown: return -10;
    default: return 0;
    }
}

}  // namespace

bool UpDownControl::eventFilter(QObject* watched, QEvent* e) {
    if (watched != buddy_ || e->type() != QEvent::KeyPress || !isEnabled()) return false;
    const int steps = stepsOfKey(*static_cast<QKeyEvent*>(e));
    if (steps == 0) return false;
    setValue(value_ + steps);
    // Consumes the key even at the end of the range, where the value stays put.
    return true;
}

void UpDownControl::showValue() {
    if (buddy_) buddy_->setText(QString::number(value_));
}

}  // namespace charting
