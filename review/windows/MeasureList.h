#pragma once

#include "review/ReviewTypes.h"

#include <QSet>
#include <QTreeWidget>

// The review window's list of measures: "#", "Measure Date", "Eye", a check
// box per row. The window keeps the rows and their checks; the list shows
// them and reports the user's actions, telling a click on a row's check box
// from a click elsewhere on the row. Checks set by the window never come back
// as actions. The list shows no selection highlight unless the window asks.
class MeasureList : public QTreeWidget {
    Q_OBJECT
public:
    explicit MeasureList(QWidget* parent = nullptr);

    // Rebuilds the rows (texts, bold, checks); the current row is lost.
    void setRows(const review::ListRows& rows);
    void syncChecks(const review::ListRows& rows);
    void removeRowAt(int row);
    void setRowBold(int row, bool bold);
    void setRowBlue(int row, bool blue);
    bool rowBlue(int row) const;
    bool rowBold(int row) const;

    int currentRow() const;  // -1: none
    // Makes a row current, with or without the highlight, and shows it.
    void setCurrentRow(int row, bool highlight);
    void removeHighlight();
    bool isHighlighted(int row) const;
    void scrollToRow(int row);

    // Where a row's check box lies, for the tests' clicks (viewport pixels).
    QRect checkBoxRect(int row) const;
    QRect rowRect(int row) const;

    // The date text of a row as the list shows it.
    static QString dateText(const QDateTime& when);

signals:
    void itemCheck(int row);   // the user toggled the row's check box
    void itemClick(int row);   // the user clicked the row outside its check box
    void leftButtonDown();
    void rightButtonDown(int rowUnderPointer);
    void deleteKey();
    void columnClick(int column);
    void focusChanged();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    QTreeWidgetItem* itemAtRow(int row) const;
    bool onCheckBox(QTreeWidgetItem* item, const QPoint& pos) const;

    QSet<const QTreeWidgetItem*> blue_;
};
