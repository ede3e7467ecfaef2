#pragma once

#include "review/ReviewCharts.h"
#include "review/ReviewTypes.h"

#include <QAbstractTableModel>
#include <QFont>

#include <vector>

// The rows of the review window's measures list as the list view shows them:
// one small record a row, the texts made when a row comes into view.
class MeasureListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit MeasureListModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void setRows(const review::ListRows& rows, const QFont& font);
    // The changed checks, told to the view as one change.
    void syncChecks(const review::ListRows& rows);
    void removeRowAt(int row);
    void setBold(int row, bool bold);
    void setBlue(int row, bool blue);
    bool bold(int row) const;
    bool blue(int row) const;
    bool hasRow(int row) const { return row >= 0 && row < static_cast<int>(rows_.size()); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Row {
        review::ListRow row;
        bool blue = false;
    };
    void rowChanged(int row);

    std::vector<Row> rows_;
    QFont bold_;
    review::MeasureDateFormat dateOf_;
};
