#pragma once

#include "review/ReviewTypes.h"

#include <QTreeView>

#include <memory>

class MeasureListModel;

// The review window's list of measures: "#", "Measure Date", "Eye", a check
// box per row. The window keeps the rows and their checks; the list shows
// them and reports the user's actions, telling a click on a row's check box
// from a click elsewhere on the row. Keys act as the mouse does: a key that
// reaches another row (arrows, Home, End, Page Up, Page Down) reports a click
// on it, Space a click on the current row's check box, the Menu key and
// Shift+F10 ask for the current row's menu. Checks set by the window never come
// back as actions. The list shows no selection highlight unless the window asks.
// A removed current row leaves no row current, never its neighbour: the keys
// go on from its place.
// A patient may have tens of thousands of measures: the list holds one small
// record a row and makes the texts of the rows in view only.
class MeasureList : public QTreeView {
    Q_OBJECT
public:
    explicit MeasureList(QWidget* parent = nullptr);
    ~MeasureList() override;

    // Rebuilds the rows (texts, bold, checks); the current row is lost.
    void setRows(const review::ListRows& rows);
    void syncChecks(const review::ListRows& rows);
    void removeRowAt(int row);
    void setRowBold(int row, bool bold);
    void setRowBlue(int row, bool blue);
    bool rowBlue(int row) const;
    bool rowBold(int row) const;
    int rowCount() const;

    int currentRow() const;  // -1: none
    // Makes a row current, with or without the highlight, and shows it.
    void setCurrentRow(int row, bool highlight);
    void removeHighlight();
    bool isHighlighted(int row) const;
    void scrollToRow(int row);

    // Where a row's check box lies, for the tests' clicks (viewport pixels).
    QRect checkBoxRect(int row) const;
    QRect rowRect(int row) const;
    // Where a menu for the row pops up from the keyboard (global pixels).
    QPoint rowMenuPoint(int row) const;

    // The date text of a row as the list shows it.
    static QString dateText(const QDateTime& when);

signals:
    void itemCheck(int row);   // the user toggled the row's check box
    void itemClick(int row);   // the user clicked the row outside its check box
    void leftButtonDown();
    void rightButtonDown(int rowUnderPointer);
    void deleteKey();
    void menuKey();            // the Menu key or Shift+F10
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
    bool onCheckBox(int row, const QPoint& pos) const;
    void keyReachedRow(int from, int reached);
    bool keyFromPlaceOfRemoved(QKeyEvent* e);
    void clearCurrentRow();

    std::unique_ptr<MeasureListModel> model_;
    int placeOfRemoved_ = -1;  // where the removed current row was, while no row is current
};
