#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>

namespace analysis {

// One measure's identity, results and applanation text: the output record of the
// results chain, and the element of the review window's checked-measures list.
// The chain writes the results (IOPg to CCTSD, ApplanationPressure1 to CHClipped)
// and leaves the identity members as the caller set them.
struct MeasureSummary {
    std::int32_t MeasureID = 0;
    std::int32_t MeasureNumber = 0;
    QDateTime MeasureDate;
    QString Eye;                 // "R" or "L"
    float IOPg = 0;              // mmHg
    float IOPcc = 0;
    float CRF = 0;
    float CH = 0;
    float TimeIn = 0;            // ms, first applanation peak
    float TimeOut = 0;           // ms, second applanation peak
    float CCTAvg = 0;            // µm
    float CCTLowest = 0;
    float CCTSD = 0;
    bool Highlighted = false;    // belongs to the session being reviewed
    double ApplanationPressure1 = 0;  // calibrated pressure at the first peak, mmHg
    double ApplanationPressure2 = 0;
    double TearFilmValue = 0;
    bool CHClipped = false;      // CH came out negative and was set to 0
    QByteArray Applanation;      // the applanation samples, their text as the file holds it
    float QualityIndex = 0;      // the waveform score WS
};

}  // namespace analysis
