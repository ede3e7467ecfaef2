#include "widgets/SelectionByKeys.h"

#include <QItemSelectionModel>

#include <algorithm>

namespace app {

ListKeyState ListKeyStateOf(const QAbstractItemView& list) {
    const QItemSelectionModel* selection = list.selectionModel();
    if (!selection) return {};
    QModelIndexList chosen = selection->selectedIndexes();
    std::sort(chosen.begin(), chosen.end());
    return {QPersistentModelIndex(selection->currentIndex()), chosen};
}

}  // namespace app
