#pragma once

#include "widgets/DateEntry.h"

#include <QDate>
#include <QLineEdit>

namespace app {

// A date picker a person types into: the date in the order and form of the
// locale's short date. A click on its day, month or year selects that part,
// and the digits or the month's name typed replace it; a separator or the
// right arrow goes on to the next part, the left arrow back, the up and down
// arrows step the part; Tab or Shift+Tab into the field, and Ctrl+A, start at
// its first part. Parts that make no date (31 February, a year not yet typed whole, a
// date outside the range) are kept as typed and drawn in red, and the field
// then has no date: nothing silently stands in for it.
class DateField : public QLineEdit {
    Q_OBJECT
public:
    explicit DateField(QWidget* parent = nullptr);

    // The date shown; null while the parts make none.
    QDate date() const { return entry_.date(); }
    // The last date the field held, for a caller that needs one while it has none.
    QDate lastDate() const { return lastDate_; }
    // A date outside the range is refused and the field keeps what it holds.
    void setDate(const QDate& date);
    void setDateRange(const QDate& min, const QDate& max);
    QDate minimumDate() const { return entry_.minimumDate(); }
    QDate maximumDate() const { return entry_.maximumDate(); }

signals:
    // The date changed, to a null date when the parts stopped making one.
    void dateChanged(const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    bool editKey(QKeyEvent* e);
    void enterPartAt(const QPoint& at);
    // Shows the parts, selects the one being typed and tells of a new date.
    void refresh();

    DateEntry entry_;
    QDate shown_;
    QDate lastDate_;
};

}  // namespace app
