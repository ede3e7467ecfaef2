/*
 * Writes an AverageCase into Measures and later checks the averages in its best row. The key that
 * addAverageCase returns is the bestId for expectAverages, once the averages have been computed in
 * between.
 */
#include "tests/database/AverageCases.h"

#include "tests/support/DatabaseFiles.h"

#include "database/engine/Database.h"
#include "database/engine/Recordset.h"

#include <gtest/gtest.h>

namespace testing_db {

int addAverageCase(db::Database& db, int patientId, const QDateTime& when, const AverageCase& c) {
    int first = 0;
    for (const auto& [ws, iopcc] : c.measures) {
        const int id = addMeasure(db, {.patientId = patientId, .sessionDate = when, .ws = ws,
                                       .iopcc = iopcc.value_or(0), .iopg = iopcc.value_or(15) + 1, .ch = 10,
                                       .crf = 11, .pressure = "1,2,3", .applanation = "1,2,3"});
        // The row is first stored with IOPCC 0 and IOPG 16 (15 + 1), then emptied by SQL, because
        // 0 would count as a reading.
        if (!iopcc) {
            EXPECT_EQ(db.Execute("UPDATE Measures SET IOPCC = NULL WHERE MeasureID = ?", {id}), 0);
        }
        // 0 means no key yet, so later rows leave the first key alone.
        if (first == 0) first = id;
    }
    return first;
}

void expectAverages(db::Database& db, int bestId, const AverageCase& c) {
    db::Recordset row = testing_db::rowsOf(db, "SELECT * FROM Measures WHERE MeasureID = ?", {bestId});
    const char* intelligent[] = {"IA_WS", "IA_IOPCC", "IA_IOPG", "IA_CH", "IA_CRF"};
    const char* straight[] = {"SA_WS", "SA_IOPCC", "SA_IOPG", "SA_CH", "SA_CRF"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(row.field(intelligent[i]), QVariant(c.intelligent[i])) << c.name << ": " << intelligent[i];
        EXPECT_EQ(row.field(straight[i]), QVariant(c.straight[i])) << c.name << ": " << straight[i];
    }
}

}  // namespace testing_db
