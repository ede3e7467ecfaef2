#include "charting/windows/UpDownControl.h"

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
    max_ = std::max(min, max);
    setValue(value_);
}

void UpDownControl::setValue(int value) {
    const int held = std::clamp(value, min_, max_);
    const bool changed = held != value_;
    value_ = held;
    showValue();
    if (changed) emit valueChanged(value_);
}

void UpDownControl::setBuddy(QLineEdit* buddy) {
    buddy_ = buddy;
    showValue();
}

void UpDownControl::showValue() {
    if (buddy_) buddy_->setText(QString::number(value_));
}

}  // namespace charting
