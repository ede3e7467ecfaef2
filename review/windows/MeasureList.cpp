#include "review/windows/MeasureList.h"

#include "core/Twips.h"
#include "reports/ReviewPrintRequest.h"
#include "review/ReviewCharts.h"
#include "review/windows/MeasureListModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

MeasureList::MeasureList(QWidget* parent) : QTreeView(parent), model_(std::make_unique<MeasureListModel>()) {
    setModel(model_.get());
    for (int c = 0; c < static_cast<int>(reports::MeasureListColumns.size()); ++c)
        setColumnWidth(c, app::TwipsToPixels(reports::MeasureListColumns[static_cast<size_t>(c)].width));
    setRootIsDecorated(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    header()->setStretchLastSection(true);
    connect(header(), &QHeaderView::sectionClicked, this, &MeasureList::columnClick);
}

MeasureList::~MeasureList() { setModel(nullptr); }

QString MeasureList::dateText(const QDateTime& when) { return review::MeasureDateText(when); }

void MeasureList::setRows(const review::ListRows& rows) {
    placeOfRemoved_ = -1;
    model_->setRows(rows, font());
}

void MeasureList::syncChecks(const review::ListRows& rows) {
    const QSignalBlocker block(this);
    model_->syncChecks(rows);
}

// The view would make a neighbour of a removed current row current, a measure
// the window does not show: no row is current until a click or a key reaches one.
void MeasureList::removeRowAt(int row) {
    const int current = currentRow();
    model_->removeRowAt(row);
    if (current == row) {
        clearCurrentRow();
        placeOfRemoved_ = row;
    } else if (current < 0 && row < placeOfRemoved_) {
        --placeOfRemoved_;
    }
}

void MeasureList::clearCurrentRow() {
    const QSignalBlocker block(this);
    selectionModel()->clearCurrentIndex();
}

void MeasureList::setRowBold(int row, bool bold) { model_->setBold(row, bold); }

bool MeasureList::rowBold(int row) const { return model_->bold(row); }

// The read-out colours a session at every pointer move over the trend graph:
// rows already in the wanted colour are left alone, so the list repaints only
// what changed.
void MeasureList::setRowBlue(int row, bool blue) { model_->setBlue(row, blue); }

bool MeasureList::rowBlue(int row) const { return model_->blue(row); }

int MeasureList::rowCount() const { return model_->rowCount(); }

int MeasureList::currentRow() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

void MeasureList::setCurrentRow(int row, bool highlight) {
    if (!model_->hasRow(row)) return;
    const QModelIndex index = model_->index(row, 0);
    const QSignalBlocker block(this);
    placeOfRemoved_ = -1;
    selectionModel()->setCurrentIndex(index, highlight ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                                       : QItemSelectionModel::NoUpdate);
    if (!highlight) clearSelection();
    scrollTo(index);
}

void MeasureList::removeHighlight() {
    const QSignalBlocker block(this);
    clearSelection();
    viewport()->update();
}

bool MeasureList::isHighlighted(int row) const {
    return model_->hasRow(row) && selectionModel()->isRowSelected(row, QModelIndex());
}

void MeasureList::scrollToRow(int row) {
    if (model_->hasRow(row)) scrollTo(model_->index(row, 0));
}

QRect MeasureList::rowRect(int row) const {
    if (!model_->hasRow(row)) return {};
    QRect r;
    for (int c = 0; c < model_->columnCount(); ++c) r |= visualRect(model_->index(row, c));
    return r;
}

QRect MeasureList::checkBoxRect(int row) const {
    if (!model_->hasRow(row)) return {};
    QStyleOptionViewItem opt;
    initViewItemOption(&opt);
    opt.rect = visualRect(model_->index(row, 0));
    opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    return style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, this);
}

QPoint MeasureList::rowMenuPoint(int row) const {
    const QRect r = rowRect(row);
    return viewport()->mapToGlobal(QPoint(r.left() + r.height(), r.bottom()));
}

bool MeasureList::onCheckBox(int row, const QPoint& pos) const { return checkBoxRect(row).contains(pos); }

void MeasureList::mousePressEvent(QMouseEvent* e) {
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = e->position().toPoint();
    const QModelIndex at = indexAt(pos);
    const int row = at.isValid() ? at.row() : -1;
    if (e->button() == Qt::LeftButton) {
        emit leftButtonDown();
        if (row < 0) return;
        if (onCheckBox(row, pos)) emit itemCheck(row);
        else emit itemClick(row);
    } else if (e->button() == Qt::RightButton) {
        emit rightButtonDown(row);
    }
}

// The press did the work; the view's own handling would toggle or select again.
void MeasureList::mouseReleaseEvent(QMouseEvent*) {}
void MeasureList::mouseDoubleClickEvent(QMouseEvent*) {}

void MeasureList::keyPressEvent(QKeyEvent* e) {
    const int row = currentRow();
    if (e->key() == Qt::Key_Delete) {
        emit deleteKey();
        return;
    }
    if (e->key() == Qt::Key_Menu || (e->key() == Qt::Key_F10 && e->modifiers() == Qt::ShiftModifier)) {
        emit menuKey();
        return;
    }
    if (e->key() == Qt::Key_Space) {
        // Checks change through the window's rules only, as a click on the box does.
        if (row >= 0 && e->modifiers() == Qt::NoModifier) emit itemCheck(row);
        return;
    }
    if (row < 0 && placeOfRemoved_ >= 0 && keyFromPlaceOfRemoved(e)) return;
    QTreeView::keyPressEvent(e);
    removeHighlight();
    const int reached = currentRow();
    if (reached >= 0 && reached != row) keyReachedRow(row, reached);
}

// With no row current since the current one was removed, the keys go on from
// its place: Down reaches the row that took it, Up the row above; Home, End
// and the page keys move as from that place.
bool MeasureList::keyFromPlaceOfRemoved(QKeyEvent* e) {
    const int last = rowCount() - 1;
    if (last < 0) return false;
    const int place = std::min(placeOfRemoved_, last);
    int reached = -1;
    switch (e->key()) {
    case Qt::Key_Down: reached = place; break;
    case Qt::Key_Up: reached = std::clamp(placeOfRemoved_ - 1, 0, last); break;
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        {
            const QSignalBlocker block(this);
            selectionModel()->setCurrentIndex(model_->index(place, 0), QItemSelectionModel::NoUpdate);
        }
        QTreeView::keyPressEvent(e);
        removeHighlight();
        reached = currentRow();
        break;
    }
    default: return false;
    }
    keyReachedRow(-1, reached);
    return true;
}

// The row a key reached is shown as a click on it shows it. The row shown stays
// current until the window's rules take the new one (they may refuse its check),
// so the current row is never a measure other than the one on the screen.
void MeasureList::keyReachedRow(int from, int reached) {
    if (from >= 0) setCurrentRow(from, false);
    else clearCurrentRow();
    emit itemClick(reached);
}

// The view makes its first row current when the keys come to it with none
// current (after a delete and a sort): a row is current only once shown.
void MeasureList::focusInEvent(QFocusEvent* e) {
    const bool noneCurrent = currentRow() < 0;
    QTreeView::focusInEvent(e);
    if (noneCurrent) clearCurrentRow();
    emit focusChanged();
}

void MeasureList::focusOutEvent(QFocusEvent* e) {
    QTreeView::focusOutEvent(e);
    emit focusChanged();
}
