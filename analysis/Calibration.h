#pragma once

namespace analysis {

// The eleven calibration coefficients the instrument sends with every reading.
// "m_" is a slope, "b_" an offset; the names are those stored with the measure.
struct Calibration {
    double m_ABC = 0;        // counts per mmHg at the inward applanation
    double b_ABC = 0;
    double m_ABC_Out = 0;    // counts per mmHg at the outward applanation
    double b_ABC_Out = 0;
    double b_PP = 0;         // offset subtracted from CRF
    double m_K6 = 0;         // slope of IOPg, also divides CH and CRF
    double b_K6 = 0;
    double m_K7 = 0;         // slope of IOPcc
    double b_K7 = 0;
    double iop_cc_coef = 0;  // weight of the inward pressure in IOPcc
    double crf_coef = 0;     // weight of the outward pressure in CRF
};

}  // namespace analysis
