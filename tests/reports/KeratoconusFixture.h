#pragma once

#include "SessionReadingFixture.h"

#include "reports/KeratoconusReport.h"
#include "tests/support/DatabaseFiles.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace reports_tests {

// The 37 waveform parameters of a measure stored with them.
inline QString waveformValues() {
    QStringList items;
    for (int i = 0; i < 37; ++i) items << QString::number(0.5 + i, 'f', 3);
    return items.join(",");
}

// A database with one patient whose measures the keratoconus report prints:
// the smooth curves, IOPg 15.5, IOPcc 16.5, CH 10.5, CRF 9.5 and WS 6.5,
// taken `number` minutes after the session began.
struct KeratoconusMeasures : testing_db::SeededFile {
    int add(const char* eye, int number, const QVariant& pcSoftware, const QVariant& indexes) {
        testing_db::MeasureRow row;
        row.patientId = patient;
        row.eye = eye;
        row.sessionDate = when;
        row.iopg = 15.5;
        row.iopcc = 16.5;
        row.ch = 10.5;
        row.crf = 9.5;
        row.ws = 6.5;
        row.pressure = smoothSamples(false);
        row.applanation = smoothSamples(true);
        const int id = testing_db::addMeasure(db, row);
        EXPECT_EQ(db.Execute("UPDATE Measures SET PCSoftware = ?, Indexes = ?, MeasureNumber = ?, TimeIn = 10.5, "
                             "TimeOut = 19.5, QualityIndex = 6.5, MeasureDate = ? WHERE MeasureID = ?",
                             {pcSoftware, indexes, number, when.addSecs(60 * number), id}),
                  0);
        return id;
    }
    // The report's measures of ids as read before a print run.
    std::vector<std::optional<reports::StoredMeasure>> stored(const std::vector<std::int32_t>& ids) {
        auto read = reports::LoadKCAnalysisMeasures(db, ids);
        EXPECT_EQ(read.error, 0);
        return std::move(read.value);
    }
};

}  // namespace reports_tests
