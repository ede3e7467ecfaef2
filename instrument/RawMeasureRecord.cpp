/*
 * Splits a measurement message into its text header and its binary sample block, and decodes each
 * part. The boundary is found by counting commas from the front, because a sample byte may have
 * the same value as a comma. Header, length and samples all go through a local record, which
 * reaches the caller only when everything has been accepted.
 */
#include "instrument/RawMeasureRecord.h"

#include <QList>
#include <QLocale>
#include <cmath>

namespace instrument {

namespace {

// Where the sample block starts: just after the 14th comma, or -1.
qsizetype sampleBlockStart(const QByteArray& message) {
    // Starting at -1 makes the first search begin at index 0, and each later one just past the
    // comma found before.
    qsizetype at = -1;
    for (int i = 0; i < RawMeasureRecord::kHeaderFields; ++i) {
        at = message.indexOf(',', at + 1);
        if (at < 0) return -1;
    }
    return at + 1;
}

// A coefficient: a "." decimal number, read the same whatever the user's locale.
bool readCoefficient(const QByteArray& field, double& value) {
    bool ok = false;
    const double v = QLocale::c().toDouble(QLatin1StringView(field.trimmed()), &ok);
    if (!ok || !std::isfinite(v)) return false;
    value = v;
    return true;
}

bool readText(const QByteArray& field, int maxLength, QString& text) {
    if (field.isEmpty() || field.size() > maxLength) return false;
    text = QString::fromLatin1(field);  // one character per byte
    return true;
}

bool readHeader(const QList<QByteArray>& f, RawMeasureRecord& r) {
    if (f.size() != RawMeasureRecord::kHeaderFields) return false;
    double* const coefficients[] = {&r.m_K6, &r.b_K6, &r.m_K7, &r.b_K7, &r.iop_cc_coef, &r.crf_coef,
                                    &r.m_ABC, &r.b_ABC, &r.m_ABC_Out, &r.b_ABC_Out, &r.b_PP};
    // Fields 2 to 12 fill the table above in order, so the order of its pointers must match the
    // order in the message.
    for (int i = 0; i < 11; ++i)
        if (!readCoefficient(f[2 + i], *coefficients[i])) return false;
    const QByteArray& eye = f[13];
    r.Eye = eye.isEmpty() ? QChar(u' ') : QChar::fromLatin1(eye[0]).toUpper();
    return readText(f[0], RawMeasureRecord::kMaxSerialLength, r.VTNSerialNum) &&
           readText(f[1], RawMeasureRecord::kMaxSoftwareLength, r.VTNSoftware);
}

}  // namespace

bool RawMeasureRecord::decode(const QByteArray& message, RawMeasureRecord& record) {
    const qsizetype start = sampleBlockStart(message);
    if (start < 0 || message.size() - start != SampleBlock::kBytes) return false;
    RawMeasureRecord decoded;
    // start - 1 is the index of the 14th comma; leaving that comma out makes the split give 14
    // fields and not an empty 15th.
    if (!readHeader(message.first(start - 1).split(','), decoded)) return false;
    decoded.samples = SampleBlock::decode(QByteArrayView(message).sliced(start));
    record = decoded;
    return true;
}

QString dataStreamError() { return QStringLiteral("Error in data stream."); }

}  // namespace instrument
