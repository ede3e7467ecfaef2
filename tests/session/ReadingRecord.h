/*
 * Turns the synthetic reading into the message bytes the simulated instrument sends, with its own
 * calibration or, when a pointer is given, with the caller's.
 */
#pragma once

#include "tests/analysis/SyntheticReading.h"
#include "tests/support/RecordBuilder.h"

#include <QByteArray>

namespace session_tests {

// A record of the synthetic reading for one eye, as the instrument sends it.
inline QByteArray readingRecord(const QByteArray& eye, const analysis::Calibration* calibration = nullptr) {
    const auto reading = testing_support::syntheticReading();
    const analysis::Calibration c = calibration ? *calibration : reading.calibration;
    testing_support::RecordBuilder record;
    record.eye = eye;
    // Seventeen significant digits carry a double through text and back unchanged, so results
    // computed from the record match those from the original coefficients.
    auto text = [](double v) { return QByteArray::number(v, 'g', 17); };
    record.coefficients = {text(c.m_K6),        text(c.b_K6),  text(c.m_K7),  text(c.b_K7),
                           text(c.iop_cc_coef), text(c.crf_coef), text(c.m_ABC), text(c.b_ABC),
                           text(c.m_ABC_Out),   text(c.b_ABC_Out), text(c.b_PP)};
    instrument::SampleBlock block;
    block.pressure = reading.pressure;
    block.applanation = reading.applanation;
    record.block = testing_support::packSamples(block);
    return record.message();
}

}  // namespace session_tests
