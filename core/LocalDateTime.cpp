#include "core/LocalDateTime.h"

#include "core/StoredDateText.h"

#include <climits>
#include <ctime>

namespace app {

LocalDateTime LocalDateTime::fromStoredText(QByteArrayView text) {
    const auto parts = StoredDateTimeParts(text);
    if (!parts) return {};
    return {parts->first, parts->second};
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
