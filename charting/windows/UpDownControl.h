#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace charting {

// An up-down control: two arrow buttons that step a whole number within its
// range and show it in a read-only text box beside them (the buddy). The arrows
// never take the keys: the buddy does, and there Up and Down step the value as
// the arrows do, Page Up and Page Down ten steps at a time, also while the
// arrows are hidden.
class UpDownControl : public QWidget {
    Q_OBJECT
public:
    explicit UpDownControl(QWidget* parent = nullptr);

    void setRange(int min, int max);
    int minimum() const { return min_; }
    int maximum() const { return max_; }
    int value() const { return value_; }
    // Held inside the range.
    void setValue(int value);
    void setBuddy(QLineEdit* buddy);

signals:
    void valueChanged(int value);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showValue();

    QToolButton* cmdUp_ = nullptr;
    QToolButton* cmdDown_ = nullptr;
    QLineEdit* buddy_ = nullptr;
    int min_ = 0;
    int max_ = 100;
    int value_ = 0;
};

}  // namespace charting
