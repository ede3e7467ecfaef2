#pragma once

#include "database/engine/ReadResult.h"
#include "export/ExportCells.h"
#include "instrument/session/MeasuringSession.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QIODevice;
namespace db { class Database; }

namespace exporting {

// The field lists of the export wizard: keys in list order with their captions.
struct FieldItem {
    const char* key;
    const char* caption;
};
const std::vector<FieldItem>& PatientFieldItems();
const std::vector<FieldItem>& MeasureFieldItems();

// What one export run writes: the ticked field keys in list order and whether
// only the best measure of each session and eye goes out.
struct ExportChoice {
    QStringList patientFields;
    QStringList measureFields;
    bool bestOnly = true;
};

// The header line: the captions of the ticked fields, each column ended by the
// separator.
QString HeaderLine(const ExportChoice& choice, const CellFormat& format);

// A name with more than one comma loses everything from its last comma; a
// double quote becomes "-".
QString CleanPatientName(const QString& name);

// The queries an export runs for each ticked patient, its key bound: the
// patient's cells, then its measures (all, or the best of each session and eye).
QString PatientCellsSql();
QString MeasureRowsSql(bool bestOnly);

// Counts the measure lines written and tells the caller every `step` lines,
// so a long export can show how far it has come.
struct ExportProgress {
    std::function<void(int rows)> report;
    int step = 500;
    int rows = 0;
    void lineWritten() {
        if (++rows % step == 0 && report) report(rows);
    }
};

// What writing rows can end with: 0 when every line went out, WriteFailed
// when the file took no more, else the database's error number.
inline constexpr int WriteFailed = -1;

// The patient's cells of the ticked patient fields; no cells when the patient,
// its race or its group is missing, and the database's error when the query
// failed. The commas of the quoted texts become the separator, as other
// programs that read these files expect.
db::ReadResult<std::optional<Row>> BuildPatientCells(db::Database& db, int patientId, const ExportChoice& choice,
                                                     const CellFormat& format);

// The stored measures of one patient, one line each; 0, WriteFailed or the
// database's error number.
int WritePatientRows(QIODevice& out, db::Database& db, int patientId, const ExportChoice& choice,
                     const CellFormat& format, ExportProgress* progress = nullptr);

// The readings of a running session, as the session gathers them.
using session::LiveReadings;

// The averages of one eye over the session's readings.
struct EyeAverages {
    float IOPg = 0, IOPCC = 0, CRF = 0, CH = 0, WS = 0, BestWS = 0;
};
struct LiveAverages {
    EyeAverages rightStraight, rightIntelligent, leftStraight, leftIntelligent;
};
LiveAverages ComputeLiveAverages(const LiveReadings& readings);

// The rows of a running session: patient 0 gives the empty patient cells.
// 0, WriteFailed or the database's error number (reading the patient).
int WriteLiveRows(QIODevice& out, db::Database& db, int patientId, const LiveReadings& readings,
                  const ExportChoice& choice, const CellFormat& format, int versionMajor, int versionMinor,
                  ExportProgress* progress = nullptr);

}  // namespace exporting
