#pragma once

#include <QAbstractItemView>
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

// A list view (QListWidget, QTreeWidget, QTableView ...) that raises its click
// for a selection a person makes with the keys, as a desktop list raises its
// Click: after every key press (an arrow, Home/End, a Page key, a typed
// letter, Space, Ctrl+A) that moved its current row or changed its chosen
// rows, once the view has handled the key, `onSelectionByKeys` runs. The
// program's own changes (a row restored, a search's match, a row added) never
// run it, nor does a key that changes nothing (Up on the first row).
template <typename View>
class SelectionByKeys : public View {
public:
    using View::View;
    void onSelectionByKeys(std::function<void()> click) { click_ = std::move(click); }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        const ListKeyState before = ListKeyStateOf(*this);
        View::keyPressEvent(e);
        if (click_ && !(ListKeyStateOf(*this) == before)) click_();
    }

private:
    std::function<void()> click_;
};

}  // namespace app
