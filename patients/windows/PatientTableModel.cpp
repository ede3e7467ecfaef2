/*
 * Maps the rows a view shows to rows of a patient cache it does not own. rows_ points to that
 * cache and order_ lists cache positions in display order; applyOrder rebuilds order_ when the
 * rows or the sort settings change, inside a model reset so views drop what they knew. Row lookups
 * go through order_ to the cache. clear() must come before the cache changes and fill() after it.
 */
#include "patients/windows/PatientTableModel.h"

#include "patients/windows/PatientPictures.h"

#include <QDateTime>
#include <algorithm>
#include <numeric>

namespace {
// Indexed by Column, so the order must follow that enum.
const char* const Headers[PatientTableModel::ColumnCount] = {
    "Name", "Patient Number", "Birth Date", "Sex", "Race", "Group", "Patient Data Field 1", "Patient Data Field 2"};
}

// The icons are made once for all rows; QPixmap needs the QGuiApplication to exist by then.
PatientTableModel::PatientTableModel(std::function<QString(const QDate&)> shortDate, QObject* parent)
    : QAbstractTableModel(parent),
      shortDate_(std::move(shortDate)),
      maleIcon_(QPixmap::fromImage(PatientPictures::sexIcon(true))),
      femaleIcon_(QPixmap::fromImage(PatientPictures::sexIcon(false))) {}

void PatientTableModel::clear() {
    beginResetModel();
    rows_ = nullptr;
    order_.clear();
    endResetModel();
}

void PatientTableModel::fill(const std::vector<patients::PatientRow>& rows) {
    beginResetModel();
    rows_ = &rows;
    applyOrder();
    endResetModel();
}

void PatientTableModel::setOwnSort(bool on) {
    // An unchanged setting skips the reset, which would cost the view its selection.
    if (ownSort_ == on) return;
    beginResetModel();
    ownSort_ = on;
    applyOrder();
    endResetModel();
}

void PatientTableModel::setSortKey(int column, Qt::SortOrder order) {
    beginResetModel();
    sortColumn_ = column;
    sortOrder_ = order;
    applyOrder();
    endResetModel();
}

// The query's order, or a stable sort by the column's text without regard to case.
void PatientTableModel::applyOrder() {
    const size_t n = rows_ ? rows_->size() : 0;
    order_.resize(n);
    // Each rebuild starts from the query's order, so an earlier sort leaves no trace and equal
    // keys keep that order.
    std::iota(order_.begin(), order_.end(), 0);
    if (!ownSort_ || n < 2) return;
    if (sortColumn_ == ColName) {
        sortBy([this](int row) { return (*rows_)[size_t(row)].nameView(); });
        return;
    }
    // Each text is made once per row, not at each comparison. Keys compare as text, so number 10
    // comes before 9.
    std::vector<QString> keys(n);
    for (size_t i = 0; i < n; ++i) keys[i] = cellText((*rows_)[i], sortColumn_);
    sortBy([&keys](int row) { return QStringView(keys[size_t(row)]); });
}

void PatientTableModel::sortBy(const std::function<QStringView(int)>& key) {
    const bool descending = sortOrder_ == Qt::DescendingOrder;
    const auto before = [&](int a, int b) {
        const int c = key(a).compare(key(b), Qt::CaseInsensitive);
        // Flipping the test, rather than reversing the result, keeps equal rows in the query's
        // order when descending too.
        return descending ? c > 0 : c < 0;
    };
    // The query's order often is the list's already (names by name): one
    // look over the rows then spares the sort, which would move nothing.
    if (std::is_sorted(order_.begin(), order_.end(), before)) return;
    std::stable_sort(order_.begin(), order_.end(), before);
}

int PatientTableModel::rowCount(const QModelIndex& parent) const {
    // A table has no child rows, so a valid parent gives 0.
    return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

int PatientTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QString PatientTableModel::cellText(const patients::PatientRow& r, int column) const {
    switch (column) {
    case ColName: return r.Name();
    case ColNumber: return r.ID ? QString::number(*r.ID) : QString();
    case ColBirthDate: return r.BirthDate.isNull() ? QString() : shortDate_(r.BirthDate);
    case ColSex: return r.Sex ? QStringLiteral("Male") : QStringLiteral("Female");
    case ColRace: return r.Race;
    case ColGroup: return r.Group;
    case ColPF1: return r.PF1();
    case ColPF2: return r.PF2();
    default: return QString();
    }
}

QString PatientTableModel::text(int row, int column) const {
    // cacheRow does not check its argument, so a row out of range has to be stopped here.
    if (!rows_ || row < 0 || row >= rowCount()) return QString();
    return cellText((*rows_)[size_t(cacheRow(row))], column);
}

int PatientTableModel::patientId(int row) const {
    if (!rows_ || row < 0 || row >= rowCount()) return 0;
    return (*rows_)[size_t(cacheRow(row))].PatientID;
}

QDate PatientTableModel::birthDate(int row) const {
    if (!rows_ || row < 0 || row >= rowCount()) return QDate();
    return (*rows_)[size_t(cacheRow(row))].BirthDate;
}

int PatientTableModel::rowOfPatient(int id) const {
    for (int row = 0; row < rowCount(); ++row)
        if (patientId(row) == id) return row;
    return -1;
}

QVariant PatientTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !rows_) return {};
    if (role == Qt::DisplayRole) return text(index.row(), index.column());
    // Answered whatever the column, so a caller can take the id from any cell of the row.
    if (role == PatientIdRole) return patientId(index.row());
    if (role == Qt::DecorationRole && index.column() == ColName)
        return (*rows_)[size_t(cacheRow(index.row()))].Sex ? maleIcon_ : femaleIcon_;
    return {};
}

QVariant PatientTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return QString::fromLatin1(Headers[section]);
    // Vertical headers and other roles fall to the base class, which numbers sections from 1.
    return QAbstractTableModel::headerData(section, orientation, role);
}
