#pragma once

#include "analysis/Calibration.h"
#include "analysis/CurvePoint.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <span>

namespace instrument { struct RawMeasureRecord; }
namespace db { class Database; }
namespace app { class Prompts; }

namespace session {

// One measure: what a signal window shows and Done stores. The members keep the
// names the session panel, the session printout and the export read them by.
struct Reading {
    // The session counter of the reading (its list row carries the same number);
    // in a stored view the MeasureID.
    int Tag = 0;

    std::int32_t PatientID = 0;
    QDateTime MeasureDate = QDateTime::currentDateTime();
    QDateTime SessionDate = MeasureDate;
    QString VTNSerialNum;
    QString VTNSoftware;
    double m_ABC = 0, b_ABC = 0, m_ABC_Out = 0, b_ABC_Out = 0, b_PP = 0;
    double m_K6 = 0, b_K6 = 0, m_K7 = 0, b_K7 = 0, iop_cc_coef = 0, crf_coef = 0;
    float IOPg = 0, IOPCC = 0, CRF = 0;
    float CCTAvg = 0, CCTLowest = 0, CCTSD = 0;
    QString Appl_String, Pressure_String;
    float CH = 0;
    float TimeIn = 0, TimeOut = 0;
    float TearFilmValue = 0;
    bool BestWeighted = false;
    float WS = 0;
    QString Indexes;
    QString Eye;                 // "R" or "L"
    std::int32_t MeasureNumber = 0;

    analysis::Curve PressureCurve{};
    analysis::Curve CorrectedPressureCurve{};
    analysis::Curve ApplanationCurve{};
    analysis::Curve FilteredApplanationCurve{};

    // The sample texts of the curves as they stand now.
    QString PressureStr() const;
    QString ApplanationStr() const;

    analysis::Calibration calibration() const;
    // The instrument's identity and coefficients from a decoded record.
    void setFromRecord(const instrument::RawMeasureRecord& record);
};

// The Y values of a curve as whole numbers joined by "," (no blanks).
QString SampleList(std::span<const analysis::CurvePoint> curve);

// The results chain on one reading's samples: curves, results, WS (0.11 when CH
// had to be clipped), the waveform parameter text and the sample texts. False
// when the chain refused the reading (it has told the user through prompts);
// the results then keep what they held.
bool ProcessSignal(Reading& reading, app::Prompts& prompts,
                   std::span<const std::int16_t, analysis::kSampleCount> appl,
                   std::span<const std::int16_t, analysis::kSampleCount> press);

// The program's version as stored with each measure: Major + Minor / 100 with "."
// ("5.02").
QString PCSoftwareText();

// Adds the reading's row to Measures (35 fields, every value bound). Returns 0
// or the engine's error number; nothing is raised.
int SaveMeasure(db::Database& db, const Reading& reading);

}  // namespace session
