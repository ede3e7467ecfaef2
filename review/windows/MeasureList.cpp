#include "review/windows/MeasureList.h"

#include "core/Twips.h"
#include "review/ReviewCharts.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

const QColor Blue(0, 0, 255);

}  // namespace

MeasureList::MeasureList(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(3);
    setHeaderLabels({QStringLiteral("#"), QStringLiteral("Measure Date"), QStringLiteral("Eye")});
    setColumnWidth(0, app::TwipsToPixels(500));
    setColumnWidth(1, app::TwipsToPixels(2235));
    setColumnWidth(2, app::TwipsToPixels(585));
    setRootIsDecorated(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAllColumnsShowFocus(true);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    connect(header(), &QHeaderView::sectionClicked, this, &MeasureList::columnClick);
}

QString MeasureList::dateText(const QDateTime& when) { return review::MeasureDateText(when); }

void MeasureList::setRows(const review::ListRows& rows) {
    clear();
    blue_.clear();
    // Each row is complete before the list takes it: a change to a row the
    // list holds is announced to the view, thousands of times over.
    QFont bold = font();
    bold.setBold(true);
    const review::MeasureDateFormat dateOf;
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (const auto& r : rows) {
        auto* item = new QTreeWidgetItem(
            {QString::number(r.MeasureNumber), dateOf(r.MeasureDate), r.Eye});
        item->setData(0, Qt::UserRole, r.MeasureID);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, r.Checked ? Qt::Checked : Qt::Unchecked);
        if (r.Best)
            for (int c = 0; c < 3; ++c) item->setFont(c, bold);
        items << item;
    }
    addTopLevelItems(items);
}

void MeasureList::syncChecks(const review::ListRows& rows) {
    const QSignalBlocker block(this);
    for (int i = 0; i < topLevelItemCount() && i < static_cast<int>(rows.size()); ++i) {
        const Qt::CheckState want = rows[static_cast<size_t>(i)].Checked ? Qt::Checked : Qt::Unchecked;
        if (topLevelItem(i)->checkState(0) != want) topLevelItem(i)->setCheckState(0, want);
    }
}

QTreeWidgetItem* MeasureList::itemAtRow(int row) const {
    return row >= 0 && row < topLevelItemCount() ? topLevelItem(row) : nullptr;
}

void MeasureList::removeRowAt(int row) {
    QTreeWidgetItem* item = takeTopLevelItem(row);
    blue_.remove(item);
    delete item;
}

void MeasureList::setRowBold(int row, bool bold) {
    if (QTreeWidgetItem* item = itemAtRow(row))
        for (int c = 0; c < 3; ++c) {
            QFont f = font();
            f.setBold(bold);
            item->setFont(c, f);
        }
}

bool MeasureList::rowBold(int row) const {
    const QTreeWidgetItem* item = itemAtRow(row);
    return item && item->font(0).bold();
}

// The read-out colours a session at every pointer move over the trend graph:
// rows already in the wanted colour are left alone, so the list repaints only
// what changed.
void MeasureList::setRowBlue(int row, bool blue) {
    QTreeWidgetItem* item = itemAtRow(row);
    if (!item || blue_.contains(item) == blue) return;
    for (int c = 0; c < 3; ++c) item->setForeground(c, blue ? QBrush(Blue) : QBrush());
    if (blue) blue_.insert(item);
    else blue_.remove(item);
}

bool MeasureList::rowBlue(int row) const {
    const QTreeWidgetItem* item = itemAtRow(row);
    return item && blue_.contains(item);
}

int MeasureList::currentRow() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

void MeasureList::setCurrentRow(int row, bool highlight) {
    QTreeWidgetItem* item = itemAtRow(row);
    if (!item) return;
    const QModelIndex index = indexFromItem(item);
    const QSignalBlocker block(this);
    selectionModel()->setCurrentIndex(index, highlight ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                                       : QItemSelectionModel::NoUpdate);
    if (!highlight) clearSelection();
    scrollToItem(item);
}

void MeasureList::removeHighlight() {
    const QSignalBlocker block(this);
    clearSelection();
    viewport()->update();
}

bool MeasureList::isHighlighted(int row) const {
    const QTreeWidgetItem* item = itemAtRow(row);
    return item && item->isSelected();
}

void MeasureList::scrollToRow(int row) {
    if (QTreeWidgetItem* item = itemAtRow(row)) scrollToItem(item);
}

QRect MeasureList::rowRect(int row) const {
    const QTreeWidgetItem* item = itemAtRow(row);
    return item ? visualItemRect(item) : QRect();
}

QRect MeasureList::checkBoxRect(int row) const {
    QTreeWidgetItem* item = itemAtRow(row);
    if (!item) return {};
    QStyleOptionViewItem opt;
    initViewItemOption(&opt);
    opt.rect = visualRect(indexFromItem(item, 0));
    opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    return style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, this);
}

bool MeasureList::onCheckBox(QTreeWidgetItem* item, const QPoint& pos) const {
    return checkBoxRect(indexOfTopLevelItem(item)).contains(pos);
}

void MeasureList::mousePressEvent(QMouseEvent* e) {
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = e->position().toPoint();
    QTreeWidgetItem* item = itemAt(pos);
    if (e->button() == Qt::LeftButton) {
        emit leftButtonDown();
        if (!item) return;
        const int row = indexOfTopLevelItem(item);
        if (onCheckBox(item, pos)) emit itemCheck(row);
        else emit itemClick(row);
    } else if (e->button() == Qt::RightButton) {
        emit rightButtonDown(item ? indexOfTopLevelItem(item) : -1);
    }
}

// The press did the work; the view's own handling would toggle or select again.
void MeasureList::mouseReleaseEvent(QMouseEvent*) {}
void MeasureList::mouseDoubleClickEvent(QMouseEvent*) {}

void MeasureList::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Delete) {
        emit deleteKey();
        return;
    }
    if (e->key() == Qt::Key_Space) return;  // checks change through the window's rules only
    QTreeWidget::keyPressEvent(e);
    removeHighlight();
}

void MeasureList::focusInEvent(QFocusEvent* e) {
    QTreeWidget::focusInEvent(e);
    emit focusChanged();
}

void MeasureList::focusOutEvent(QFocusEvent* e) {
    QTreeWidget::focusOutEvent(e);
    emit focusChanged();
}
