#include "core/LocalDateTime.h"

#include <climits>
#include <ctime>

namespace app {

namespace {

// The digits of text[from, from + count) as a number; -1 when one is not a digit.
int digitsAt(QByteArrayView text, qsizetype from, qsizetype count) {
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

LocalDateTime LocalDateTime::fromStoredText(QByteArrayView text) {
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':'
        || text[16] != ':')
        return {};
    const QDate date(digitsAt(text, 0, 4), digitsAt(text, 5, 2), digitsAt(text, 8, 2));
    const QTime time(digitsAt(text, 11, 2), digitsAt(text, 14, 2), digitsAt(text, 17, 2));
    if (!date.isValid() || !time.isValid()) return {};
    return {date, time};
}

// The rules are read once here; QDateTime rereads them for each local time.
PlainLocalDays::PlainLocalDays() { tzset(); }

bool PlainLocalDays::isPlain(QDate day) {
    if (!day.isValid()) return false;
    // The local day lies within its UTC day widened by fourteen hours each
    // way: between the UTC midnights that start the day before it and end
    // the day after it.
    const long offset = offsetAtUtcMidnight(day.addDays(-1));
    if (offset == LONG_MIN) return false;
    for (int n = 0; n <= 2; ++n)
        if (offsetAtUtcMidnight(day.addDays(n)) != offset) return false;
    return true;
}

long PlainLocalDays::offsetAtUtcMidnight(QDate day) {
    const auto known = offsets_.constFind(day.toJulianDay());
    if (known != offsets_.constEnd()) return *known;
    const time_t at = static_cast<time_t>(day.toJulianDay() - QDate(1970, 1, 1).toJulianDay()) * 86400;
    tm local{};
    const long offset = localtime_r(&at, &local) ? local.tm_gmtoff : LONG_MIN;
    offsets_.insert(day.toJulianDay(), offset);
    return offset;
}

}  // namespace app
