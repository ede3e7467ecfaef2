#pragma once

#include "database/engine/ReadResult.h"
#include "reports/ReportValues.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace db { class Database; }

namespace reports {

// One stored measure as the per-measure reports print it.
struct StoredMeasure {
    std::int32_t MeasureID = 0;
    std::int32_t PatientID = 0;
    QDateTime SessionDate;
    QString Eye;
    QDateTime MeasureDate;
    std::int32_t MeasureNumber = 0;
    QByteArray Applanation, Pressure;  // the signal texts as the file holds them
    float TimeIn = 0, TimeOut = 0;
    ResultValues values;  // WS is QualityIndex, CCT is CCTAvg
    QString PCSoftware;
    std::optional<QString> Indexes;  // the stored waveform parameters; nothing when Null
};

// Each read below that fails gives nothing, never part of the rows, with its
// error: a report is never printed from it.

// The measures of the ids in the waveform report's order: sessions oldest
// first, the right eye before the left, then by time and number. No ids, no
// query and no measures.
db::ReadResult<std::vector<StoredMeasure>> LoadMeasuresForReport(db::Database& db,
                                                                 const std::vector<std::int32_t>& ids);

// One measure by its id; nothing when it is gone.
db::ReadResult<std::optional<StoredMeasure>> LoadStoredMeasure(db::Database& db, std::int32_t id);

// The session averages stored on the best measure of one patient's session
// and eye: intelligent (IA_) or straight (SA_). Nothing when the session has
// no best measure.
db::ReadResult<std::optional<ResultValues>> LoadSessionAverages(db::Database& db, std::int32_t patientId,
                                                                const QDateTime& sessionDate, const QString& eye,
                                                                bool intelligent);

}  // namespace reports
