#pragma once

#include "instrument/SampleBlock.h"

#include <QByteArray>
#include <QChar>
#include <QString>

namespace instrument {

// One reading as the instrument sends it after code 64: 14 header fields, each
// followed by a comma (serial number, software version, eleven calibration
// coefficients with "." as decimal point, the eye), then the 1200-byte sample
// block, which ends the reply.
struct RawMeasureRecord {
    static constexpr int kHeaderFields = 14;
    // The longest serial number and software text the database keeps.
    static constexpr int kMaxSerialLength = 9;
    static constexpr int kMaxSoftwareLength = 50;

    QString VTNSerialNum;
    QString VTNSoftware;
    double m_K6 = 0, b_K6 = 0, m_K7 = 0, b_K7 = 0;
    double iop_cc_coef = 0, crf_coef = 0;
    double m_ABC = 0, b_ABC = 0, m_ABC_Out = 0, b_ABC_Out = 0, b_PP = 0;
    QChar Eye = u' ';  // first letter of the eye field, upper-cased; ' ' when empty
    SampleBlock samples;

    // Checks and decodes the message text of a finished reading. The record is
    // refused (false, record untouched) unless 14 commas are found and exactly
    // 1200 bytes follow the 14th, every coefficient is a finite number, and the
    // serial number and software text are not empty and fit their database
    // fields. The caller then says dataStreamError().
    static bool decode(const QByteArray& message, RawMeasureRecord& record);
};

// The message for a record that cannot be used.
QString dataStreamError();

}  // namespace instrument
