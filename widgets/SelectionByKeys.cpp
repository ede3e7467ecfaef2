/*
 * Takes the snapshots that SelectionByKeys compares around a key press, and picks out the row
 * keys.
 */
#include "widgets/SelectionByKeys.h"

#include <QItemSelectionModel>

#include <algorithm>

namespace app {

ListKeyState ListKeyStateOf(const QAbstractItemView& list) {
    const QItemSelectionModel* selection = list.selectionModel();
    if (!selection) return {};
    QModelIndexList chosen = selection->selectedIndexes();
    // The selection model promises no order, and the lists are compared element by element;
    // sorting keeps a mere reordering from counting as a change.
    std::sort(chosen.begin(), chosen.end());
    return {QPersistentModelIndex(selection->currentIndex()), chosen};
}

bool IsRowKey(const QKeyEvent& e) {
    if (e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    switch (e.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return true;
    default: return false;
    }
}

}  // namespace app
