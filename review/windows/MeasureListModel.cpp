/*
 * Holds the list's rows as copies of the window's records, each with a blue mark of its own, and
 * makes a cell's text, font or colour only when the view asks through data(). Changes come in by
 * row number; numbers outside the rows are ignored. Each change is signalled to the view, which
 * repaints from those signals.
 */
#include "review/windows/MeasureListModel.h"

#include "reports/ReviewPrintRequest.h"

#include <QBrush>
#include <QColor>

namespace {

const QColor Blue(0, 0, 255);

}  // namespace

// The bold font is derived from the caller's font, and the date format is made once per fill
// rather than once per cell. New rows start without blue.
void MeasureListModel::setRows(const review::ListRows& rows, const QFont& font) {
    beginResetModel();
    rows_.clear();
    rows_.reserve(rows.size());
    for (const review::ListRow& r : rows) rows_.push_back({r, false});
    bold_ = font;
    bold_.setBold(true);
    dateOf_ = review::MeasureDateFormat();
    endResetModel();
}

// Rows are matched by position, so both lists must be in the same order; rows past the shorter one
// stay as they are. Changes at rows 2 and 7 give one signal for 2 to 7, unchanged rows between
// included.
void MeasureListModel::syncChecks(const review::ListRows& rows) {
    int first = -1, last = -1;
    for (std::size_t i = 0; i < rows_.size() && i < rows.size(); ++i) {
        if (rows_[i].row.Checked == rows[i].Checked) continue;
        rows_[i].row.Checked = rows[i].Checked;
        if (first < 0) first = static_cast<int>(i);
        last = static_cast<int>(i);
    }
    if (first >= 0) emit dataChanged(index(first, 0), index(last, 0), {Qt::CheckStateRole});
}

void MeasureListModel::removeRowAt(int row) {
    if (!hasRow(row)) return;
    // The begin and end calls must enclose the erase: the view moves its current row and selection
    // by them.
    beginRemoveRows(QModelIndex(), row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

void MeasureListModel::setBold(int row, bool bold) {
    if (!hasRow(row)) return;
    rows_[static_cast<std::size_t>(row)].row.Best = bold;
    rowChanged(row);
}

void MeasureListModel::setBlue(int row, bool blue) {
    if (!hasRow(row) || rows_[static_cast<std::size_t>(row)].blue == blue) return;
    rows_[static_cast<std::size_t>(row)].blue = blue;
    rowChanged(row);
}

bool MeasureListModel::bold(int row) const { return hasRow(row) && rows_[static_cast<std::size_t>(row)].row.Best; }
bool MeasureListModel::blue(int row) const { return hasRow(row) && rows_[static_cast<std::size_t>(row)].blue; }

// Without a list of roles, the view takes the font and colour as changed too.
void MeasureListModel::rowChanged(int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); }

int MeasureListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int MeasureListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(reports::MeasureListColumns.size());
}

QVariant MeasureListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !hasRow(index.row())) return {};
    const Row& r = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == 0) return QString::number(r.row.MeasureNumber);
        if (index.column() == 1) return dateOf_(r.row.MeasureDate);
        return r.row.Eye;
    case Qt::CheckStateRole:
        if (index.column() == 0) return r.row.Checked ? Qt::Checked : Qt::Unchecked;
        return {};
    // An empty value leaves the view's own font in use.
    case Qt::FontRole: return r.row.Best ? QVariant(bold_) : QVariant();
    case Qt::ForegroundRole: return r.blue ? QVariant(QBrush(Blue)) : QVariant();
    case Qt::UserRole: return r.row.MeasureID;
    default: return {};
    }
}

QVariant MeasureListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
        return QString::fromLatin1(reports::MeasureListColumns[static_cast<size_t>(section)].header);
    return {};
}

Qt::ItemFlags MeasureListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // No setData is overridden here, so a check changes only through setRows and syncChecks.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}
