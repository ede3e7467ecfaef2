#pragma once

#include "analysis/MeasureSummary.h"
#include "database/engine/ReadResult.h"
#include "review/ReviewTypes.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace db { class Database; }

namespace review {

// The patient a review window shows: name, group and whether the group is
// read-only. found is false when no patient row (joined to its group) exists;
// a read that fails gives no patient, with its error.
struct PatientHeader {
    bool found = false;
    QString PatientName;
    std::int32_t PatientGroupID = -1;
    QString GroupName;
    bool GroupReadOnly = false;
};
db::ReadResult<PatientHeader> ReadPatientHeader(db::Database& db, std::int32_t patientId);

// The rows of the measures list: the patient's measures by date, right eye
// before left at an equal date, then by number. A read that fails (a damaged
// file) gives no rows, never some of them, with its error.
db::ReadResult<ListRows> ReadMeasureRows(db::Database& db, std::int32_t patientId);

// One stored measure with the fields the review window shows. Numbers that are
// empty in the file are empty here; empty texts read as "".
struct StoredMeasure {
    std::int32_t MeasureID = 0;
    std::int32_t MeasureNumber = 0;
    std::int32_t PatientID = 0;
    QDateTime MeasureDate;
    QDateTime SessionDate;
    QString Eye;
    bool BestWeighted = false;
    std::optional<double> IOPCC, IOPG, CH, CRF, CCTAvg, CCTLowest, CCTSD, TearFilmValue;
    std::optional<double> QualityIndex, TimeIn, TimeOut;
    QString Meds, Conditions, Notes1, Notes2;
    std::optional<QByteArray> Pressure, Applanation;  // the signal texts as the file holds them
    std::optional<QString> Indexes, VTN_Generation, PCSoftware;
};

// The measure with that key, or nothing when it is not stored. A read that
// fails gives nothing, with its error.
db::ReadResult<std::optional<StoredMeasure>> ReadMeasure(db::Database& db, std::int32_t measureId);

// The patient's measures among ids, in the order of ids; an id that is not
// stored (or belongs to another patient) is left out. One query, without the
// pressure samples and the waveform parameters; with the applanation samples
// only when curves is set, since a patient may have thousands of measures
// checked. A read that fails (a damaged file) gives no measures, never some
// of them, with its error.
db::ReadResult<std::vector<StoredMeasure>> ReadMeasures(db::Database& db, std::int32_t patientId,
                                                        const std::vector<std::int32_t>& ids, bool curves);

// The applanation samples of one measure as the file holds its text; nothing
// when the measure is not stored or has none, or when the read fails (with
// its error).
db::ReadResult<std::optional<QByteArray>> ReadApplanation(db::Database& db, std::int32_t measureId);

// The element of the checked-measures list for a stored measure; empty numbers
// give 0.
analysis::MeasureSummary SummaryOf(const StoredMeasure& m, bool highlighted);

// The session of a measure, and its eye; nothing when the measure is not
// stored, or when the read fails (with its error).
struct MeasureSession {
    QDateTime SessionDate;
    QString Eye;
};
db::ReadResult<std::optional<QDateTime>> GetMeasureSessionDate(db::Database& db, std::int32_t measureId);
db::ReadResult<std::optional<MeasureSession>> GetMeasureSessionAndEye(db::Database& db, std::int32_t measureId);

// The measures of one patient's session (its date to the second). A read that
// fails gives none, never some of them, with its error.
db::ReadResult<std::vector<std::int32_t>> SessionMeasureIDs(db::Database& db, std::int32_t patientId,
                                                            const QDateTime& sessionDate);

// The days on which the patient's sessions took place, oldest first. A read
// that fails gives none, with its error.
db::ReadResult<std::vector<QDate>> ReadSessionDates(db::Database& db, std::int32_t patientId);

}  // namespace review
