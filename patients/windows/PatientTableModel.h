#pragma once

#include "patients/PatientListQuery.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <functional>
#include <vector>

// The rows of the patient list as the list view shows them: one row per cached
// patient, eight columns of text, the sex icon beside the name. The rows stay in
// the cache; the model keeps only the order they are shown in, either the
// query's or its own sort by the text of one column.
class PatientTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int ColumnCount = 8;
    enum Column { ColName, ColNumber, ColBirthDate, ColSex, ColRace, ColGroup, ColPF1, ColPF2 };
    static constexpr int PatientIdRole = Qt::UserRole;

    // shortDate formats a birth date as the list shows it.
    explicit PatientTableModel(std::function<QString(const QDate&)> shortDate, QObject* parent = nullptr);

    // Empties the view before the cache changes under it.
    void clear();
    // Shows rows (which must outlive the model's use of them) in the query's
    // order, or sorted by the text of the sort column while the own sort is on.
    void fill(const std::vector<patients::PatientRow>& rows);
    void setOwnSort(bool on);
    bool ownSort() const { return ownSort_; }
    void setSortKey(int column, Qt::SortOrder order);
    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    QString text(int row, int column) const;
    int patientId(int row) const;
    QDate birthDate(int row) const;  // invalid when none
    // The cache row shown at a view row (its position in the query's order).
    int cacheRow(int row) const { return order_[static_cast<size_t>(row)]; }
    // The first view row of a patient, -1 when none.
    int rowOfPatient(int patientId) const;

private:
    void applyOrder();
    void sortBy(const std::function<QStringView(int)>& key);
    QString cellText(const patients::PatientRow& r, int column) const;

    std::function<QString(const QDate&)> shortDate_;
    const std::vector<patients::PatientRow>* rows_ = nullptr;
    std::vector<int> order_;
    bool ownSort_ = true;
    int sortColumn_ = ColName;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    QIcon maleIcon_;
    QIcon femaleIcon_;
};
