#pragma once

#include "analysis/MeasureSummary.h"
#include "core/TypedLists.h"
#include "review/FileVersion.h"
#include "review/MeasureStore.h"
#include "review/ReadoutCache.h"
#include "review/ReviewTypes.h"

#include <QDate>
#include <QDateTime>

#include <optional>
#include <vector>

namespace db { class Database; }

namespace review {

// One patient's measures as the review window shows them: the list rows with
// their checks, the overlay order, and the checked measures as last drawn,
// which the views, the trend graph's read-out and the reports work from.
class ReviewModel {
public:
    explicit ReviewModel(db::Database& db) : readouts(db), db_(db) {}

    db::Database& database() { return db_; }

    // Reads the patient and the list rows (none checked). True when the
    // patient has at least one measure; false also when the rows could not be
    // read (readError).
    bool LoadMeasurements(std::int32_t patientId);

    std::int32_t ViewPatientID = 0;
    PatientHeader patient;
    ListRows rows;
    int readError = 0;  // the error number of the last load's failed read of the rows; 0 when it went through
    app::IntegerList OverlayList;
    std::vector<analysis::MeasureSummary> CheckedMeasures;
    QDate FirstDate, LastDate;  // first and last checked row; invalid: none
    bool AutoScale = false;
    std::optional<QDateTime> SelectDate;  // the session just measured, to the second
    // What the trend graph's read-out shows of the checked measures.
    ReadoutCache readouts;

    bool anyChecked() const;
    std::vector<std::int32_t> checkedIDs() const;
    int checkedCount() const;

    // FirstDate and LastDate from the checked rows, in list order.
    void RenewDates();

    // Rebuilds CheckedMeasures from the file for the checked rows, in list
    // order, with one query; a row whose measure is gone adds nothing.
    // highlight marks the measures of the session in SelectDate. The same
    // checks as the last rebuild, with no row of the file changed since, take
    // its result without a query; a load or a removed row starts afresh. The
    // measures read are kept for the read-out.
    void RebuildCheckedMeasures(bool highlight);

    // Takes a measure out of the overlay order before its row goes.
    void RemoveFromCheckedCaches(std::int32_t measureId);

    // Takes the rows of the measures out of the list.
    void removeRows(const std::vector<std::int32_t>& ids);

    // Orders the rows by "Measure Date" (column 1, by the date itself) or by
    // "Eye" (column 2); stable, so equal keys keep their order.
    void sortRows(int column, bool descending);

private:
    struct LastRebuild {
        std::vector<std::int32_t> ids;
        bool highlight = false;
        std::optional<QDateTime> selectDate;
        FileVersion version;
        std::vector<analysis::MeasureSummary> measures;
    };
    db::Database& db_;
    std::optional<LastRebuild> lastRebuild_;
};

}  // namespace review
