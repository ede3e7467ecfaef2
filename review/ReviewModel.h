#pragma once

#include "analysis/MeasureSummary.h"
#include "core/TypedLists.h"
#include "database/engine/FileVersion.h"
#include "review/MeasureStore.h"
#include "review/ReadoutCache.h"
#include "review/ReviewTypes.h"

#include <QDate>
#include <QDateTime>

#include <optional>
#include <vector>

namespace db { class Database; }

namespace review {

// What a rebuild of the checked measures is for: the overlay and sequential
// views draw each measure's applanation curve; the History page's trend
// graph marks the measures of the session just measured and draws no curve.
enum class CheckedView { Curves, Trend };

// One patient's measures as the review window shows them: the list rows with
// their checks, the overlay order, and the checked measures as last drawn,
// which the views, the trend graph's read-out and the reports work from.
class ReviewModel {
public:
    explicit ReviewModel(db::Database& db) : readouts(db), db_(db) {}

    db::Database& database() { return db_; }

    // Reads the patient and the list rows (none checked). True when the
    // patient has at least one measure; false also when the patient or the
    // rows could not be read (readError).
    bool LoadMeasurements(std::int32_t patientId);

    std::int32_t ViewPatientID = 0;
    PatientHeader patient;
    ListRows rows;
    int readError = 0;  // the error number of the last load's failed read of the patient or the rows; 0 when it went through
    int checkedReadError = 0;  // the same for the checked measures the views were last drawn from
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

    // Empties CheckedMeasures, with the failure of the read they came from.
    void clearCheckedMeasures() {
        CheckedMeasures.clear();
        checkedReadError = 0;
    }

    // FirstDate and LastDate from the checked rows, in list order.
    void RenewDates();

    // Rebuilds CheckedMeasures from the file for the checked rows, in list
    // order, with one query; a row whose measure is gone adds nothing. The
    // trend graph's measures are those of the session in SelectDate marked,
    // and carry no applanation text. The same checks for the same view as
    // the last rebuild, with no row of the file changed since, take its
    // result without a query when it read the file; a load or a removed row
    // starts afresh. The measures read are kept for the read-out. A read that
    // fails leaves CheckedMeasures empty and its number in checkedReadError,
    // and is not kept: the next rebuild reads again. The result is that
    // number when this call's read failed and the last rebuild of the same
    // checks did not fail alike, 0 otherwise, so a failure is told once
    // however often the same view is redrawn.
    int RebuildCheckedMeasures(CheckedView view);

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
        CheckedView view = CheckedView::Curves;
        std::optional<QDateTime> selectDate;
        db::FileVersion version;
        std::vector<analysis::MeasureSummary> measures;
        int error = 0;
    };
    db::Database& db_;
    std::optional<LastRebuild> lastRebuild_;
};

}  // namespace review
