/*
 * Turns an instrument record and its samples into a finished reading and writes it as a database
 * row. The coefficients that setFromRecord copies must be in place before ProcessSignal, which
 * computes the results with what calibration() takes from the reading. SaveMeasure then writes
 * those results, but builds the two sample texts anew from the curves.
 */
#include "instrument/session/Reading.h"

#include "analysis/MeasureSummary.h"
#include "analysis/ResultsChain.h"
#include "analysis/WaveformAnalysis.h"
#include "core/FixedDecimals.h"
#include "core/Numbers.h"
#include "database/engine/Statement.h"
#include "database/engine/Values.h"
#include "instrument/RawMeasureRecord.h"

#include <cmath>

namespace session {

QString SampleList(std::span<const analysis::CurvePoint> curve) {
    QString text;
    // Four characters a sample is only an estimate; a longer text still grows as needed.
    text.reserve(static_cast<qsizetype>(curve.size()) * 4);
    for (size_t i = 0; i < curve.size(); ++i) {
        if (i > 0) text += QLatin1Char(',');
        // lround takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
        text += QString::number(static_cast<qint64>(std::lround(curve[i].Y)));
    }
    return text;
}

QString Reading::PressureStr() const { return SampleList(PressureCurve); }
QString Reading::ApplanationStr() const { return SampleList(ApplanationCurve); }

analysis::Calibration Reading::calibration() const {
    // The values go in by position and are all doubles, so a swapped pair would compile unnoticed.
    return analysis::Calibration{m_ABC, b_ABC, m_ABC_Out, b_ABC_Out, b_PP, m_K6, b_K6, m_K7, b_K7,
                                 iop_cc_coef, crf_coef};
}

void Reading::setFromRecord(const instrument::RawMeasureRecord& record) {
    VTNSerialNum = record.VTNSerialNum;
    VTNSoftware = record.VTNSoftware;
    m_K6 = record.m_K6;
    b_K6 = record.b_K6;
    m_K7 = record.m_K7;
    b_K7 = record.b_K7;
    iop_cc_coef = record.iop_cc_coef;
    crf_coef = record.crf_coef;
    m_ABC = record.m_ABC;
    b_ABC = record.b_ABC;
    m_ABC_Out = record.m_ABC_Out;
    b_ABC_Out = record.b_ABC_Out;
    b_PP = record.b_PP;
    Eye = QString(record.Eye);
}

bool ProcessSignal(Reading& r, app::Prompts& prompts, std::span<const std::int16_t, analysis::kSampleCount> appl,
                   std::span<const std::int16_t, analysis::kSampleCount> press) {
    // Both curves are replaced before the chain runs, so after a refusal they hold the new samples
    // while the results and sample texts are still the old ones.
    r.ApplanationCurve = analysis::CurveFromSamples(appl);
    r.PressureCurve = analysis::CurveFromSamples(press);
    // This filtered curve is dropped; the reading's own is filled by FilterApplanation once the
    // chain has accepted the samples.
    analysis::Curve filtered{};
    analysis::MeasureSummary results;
    if (!analysis::CalculateResults(prompts, r.ApplanationCurve, filtered, r.PressureCurve,
                                    r.CorrectedPressureCurve, r.calibration(), results))
        return false;
    analysis::FilterApplanation(r.ApplanationCurve, r.FilteredApplanationCurve, r.PressureCurve);
    r.IOPCC = results.IOPcc;
    r.IOPg = results.IOPg;
    r.CH = results.CH;
    r.CRF = results.CRF;
    r.TimeIn = results.TimeIn;
    r.TimeOut = results.TimeOut;
    r.TearFilmValue = app::ToSingle(results.TearFilmValue);
    // The parameters are measured at one window whatever the caller asks, so the
    // score and the stored text come from a single run of them.
    const analysis::WaveformAnalysis waveform =
        analysis::AnalyseWaveform(r.ApplanationCurve, r.PressureCurve, r.IOPg);
    // A clipped CH overrides only the score; the parameter text below still comes from the
    // waveform.
    r.WS = results.CHClipped ? 0.11f : app::ToSingle(waveform.ws);
    r.Indexes = waveform.indexes;
    r.Pressure_String = SampleList(r.PressureCurve);
    r.Appl_String = SampleList(r.ApplanationCurve);
    return true;
}

QString PCSoftwareText() {
    // Dividing by 100.0 avoids an integer division, which would lose a minor version below 100: 5
    // and 12 give 5.12.
    return app::FixedText(VELTRANO_VERSION_MAJOR + VELTRANO_VERSION_MINOR / 100.0, 2);
}

int SaveMeasure(db::Database& db, const Reading& r) {
    db::Statement st(db, QStringLiteral(
        "INSERT INTO Measures (MeasureDate, SessionDate, MeasureNumber, PatientID, Eye, VTNSerialNumber, "
        "VTNSoftware, PCSoftware, IOPG, IOPCC, CRF, CCTAvg, CCTLowest, CCTSD, CH, Pressure, Applanation, "
        "TimeIn, TimeOut, TearFilmValue, m_K6, b_K6, m_K7, b_K7, iop_cc_coef, crf_coef, m_ABC, b_ABC, "
        "m_ABC_Out, b_ABC_Out, VTN_Generation, b_PP, QualityIndex, BestWeighted, Indexes) "
        "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    // Only position links a value to its column, so both lists must change together. WS goes into
    // QualityIndex, and VTN_Generation is written as the constant "K7".
    st.bindAll({r.MeasureDate, r.SessionDate, r.MeasureNumber, r.PatientID, r.Eye, r.VTNSerialNum,
                r.VTNSoftware, PCSoftwareText(), r.IOPg, r.IOPCC, r.CRF, r.CCTAvg, r.CCTLowest, r.CCTSD, r.CH,
                r.PressureStr(), r.ApplanationStr(), r.TimeIn, r.TimeOut, r.TearFilmValue,
                db::Single(r.m_K6), db::Single(r.b_K6), db::Single(r.m_K7), db::Single(r.b_K7),
                db::Single(r.iop_cc_coef), db::Single(r.crf_coef), db::Single(r.m_ABC), db::Single(r.b_ABC),
                db::Single(r.m_ABC_Out), db::Single(r.b_ABC_Out), QStringLiteral("K7"), db::Single(r.b_PP),
                static_cast<double>(r.WS), r.BestWeighted, r.Indexes});
    // A non-zero number makes saveEye throw, which ends the save before its commit.
    return st.run();
}

}  // namespace session
