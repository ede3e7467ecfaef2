#pragma once

#include "SessionReadingFixture.h"

#include "analysis/MeasureSummary.h"
#include "reports/StoredMeasures.h"

#include <QDateTime>
#include <QStringList>

namespace reports_tests {

// A measure of the waveform report with the smooth curves, taken `minute`
// minutes into its session: IOPg 15.27, IOPcc 16.04, CH 10.5, CRF 9.75, WS 7.2.
inline reports::StoredMeasure storedMeasure(int number, const QString& eye, const QDateTime& session, int minute) {
    reports::StoredMeasure m;
    m.MeasureID = number;
    m.PatientID = 1;
    m.SessionDate = session;
    m.Eye = eye;
    m.MeasureDate = session.addSecs(60 * minute);
    m.MeasureNumber = number;
    m.Applanation = smoothSamples(true).toUtf8();
    m.Pressure = smoothSamples(false).toUtf8();
    m.TimeIn = 10.5f;
    m.TimeOut = 19.5f;
    m.values = reports::ResultValues{15.27, 16.04, 10.5, 9.75, 7.2, std::nullopt};
    return m;
}

// A measure of the results reports, taken at 10:15 plus id minutes on
// 3/5/24 (id below 45): IOPcc 18.04, CH 10.5, CRF 9.5, WS 7.5, and a sawtooth
// applanation curve.
inline analysis::MeasureSummary measureSummary(int id, const QString& eye, double iopg = 15.27) {
    analysis::MeasureSummary m;
    m.MeasureID = id;
    m.MeasureNumber = id;
    m.MeasureDate = QDateTime(QDate(2024, 3, 5), QTime(10, 15 + id));
    m.Eye = eye;
    m.IOPg = float(iopg);
    m.IOPcc = 18.04f;
    m.CH = 10.5f;
    m.CRF = 9.5f;
    m.QualityIndex = 7.5f;
    QStringList samples;
    for (int i = 0; i < 400; ++i) samples << QString::number((i * 7) % 900);
    m.Applanation = samples.join(",").toUtf8();
    return m;
}

}  // namespace reports_tests
