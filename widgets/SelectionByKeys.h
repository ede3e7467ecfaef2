#pragma once

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QModelIndexList>
#include <QPersistentModelIndex>

#include <functional>
#include <utility>

namespace app {

// What a key can change of a list: its current row and its chosen rows.
struct ListKeyState {
    QPersistentModelIndex current;
    QModelIndexList chosen;
    bool operator==(const ListKeyState&) const = default;
};
ListKeyState ListKeyStateOf(const QAbstractItemView& list);

// Up, Down, Home, End, Page Up or Page Down, without Ctrl, Alt or Meta: the
// keys that take a single-choice list to a row and choose it. (Ctrl with an
// arrow moves only the focus frame on a desktop list.)
bool IsRowKey(const QKeyEvent& e);

// A list view (QListWidget, QTreeWidget, QTableView ...) that raises its click
// for a selection a person makes with the keys, as a desktop list raises its
// Click: after every key press (an arrow, Home/End, a Page key, a typed
// letter, Space, Ctrl+A) that moved its current row or changed its chosen
// rows, once the view has handled the key, `onSelectionByKeys` runs. The
// program's own changes (a row restored, a search's match, a row added) never
// run it, nor does a key that changes nothing (Up on the first row, chosen).
// In a single-choice list a row key chooses the row it lands on even where
// the row stays current (Down on the only row, Up on the first one, reached
// with Tab and not chosen yet), as on a desktop list; Qt's views choose a row
// only when the current one moves. Multiple-choice lists keep Qt's ways.
template <typename View>
class SelectionByKeys : public View {
public:
    using View::View;
    void onSelectionByKeys(std::function<void()> click) { click_ = std::move(click); }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        const ListKeyState before = ListKeyStateOf(*this);
        View::keyPressEvent(e);
        if (IsRowKey(*e)) chooseCurrentRow(e);
        if (click_ && !(ListKeyStateOf(*this) == before)) click_();
    }

private:
    void chooseCurrentRow(const QKeyEvent* e) {
        QItemSelectionModel* selection = this->selectionModel();
        if (this->selectionMode() != QAbstractItemView::SingleSelection || !selection) return;
        const QModelIndex current = selection->currentIndex();
        if (current.isValid() && !selection->isSelected(current))
            selection->select(current, this->selectionCommand(current, e));
    }

    std::function<void()> click_;
};

}  // namespace app
