/*
 * Turns the comma-separated text of a pachymeter record into numbers, and the stored time-out
 * setting into milliseconds. Decoding fills a local record and copies it out only after the last
 * check, so a refused message leaves the caller's record as it was.
 */
#include "instrument/PachyReadingRecord.h"

#include "core/NumberText.h"
#include "core/Numbers.h"
#include "instrument/ReplyNumber.h"

#include <QList>
#include <algorithm>
#include <cmath>

namespace instrument {

std::int32_t PachyReadingRecord::lowest() const {
    return *std::min_element(readings.begin(), readings.end());
}

bool PachyReadingRecord::decode(const QByteArray& message, PachyReadingRecord& record) {
    const QList<QByteArray> values = message.split(',');
    if (values.size() != kValues) return false;
    PachyReadingRecord decoded;
    for (int i = 0; i < kReadings; ++i) {
        decoded.readingTexts[static_cast<size_t>(i)] = QString::fromLatin1(values[i]);
        decoded.readings[static_cast<size_t>(i)] = app::RoundHalfEvenToInt(leadingNumber(values[i]));
    }
    decoded.average = app::ToSingle(leadingNumber(values[kReadings]));
    decoded.sd = app::ToSingle(leadingNumber(values[kReadings + 1]));
    if (!std::isfinite(decoded.average) || !std::isfinite(decoded.sd)) return false;
    record = decoded;
    return true;
}

int ProbeReadingTimeOutMs(const QString& stored) {
    constexpr int kDefaultMs = 60000;
    const double seconds = app::ParseLeadingNumber(stored);
    // The floor test refuses fractions: "2.5" gives the default 60000 ms, while "45" passes all
    // three tests and gives 45000.
    if (seconds != std::floor(seconds) || seconds < 1 || seconds > 300) return kDefaultMs;
    return static_cast<int>(seconds) * 1000;
}

}  // namespace instrument
