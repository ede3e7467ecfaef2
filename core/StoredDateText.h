#pragma once

#include <QByteArrayView>
#include <QChar>
#include <QDate>
#include <QTime>

#include <optional>
#include <utility>

// The stored date-time text "yyyy-MM-dd HH:mm:ss" read by hand, from the
// file's bytes or from a text: Qt's format parser takes some forty
// microseconds a date, which the thousands of rows a window reads make felt.
// Only plain ASCII digits count.
namespace app {

namespace stored_text {
inline int codeOf(QChar c) { return c.unicode(); }
inline int codeOf(char c) { return static_cast<unsigned char>(c); }

// The digits of text[from, from + count) as a number; -1 when one is not a digit.
template <typename Text>
int digitsAt(const Text& text, qsizetype from, qsizetype count) {
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const int c = codeOf(text[i]);
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}
}  // namespace stored_text

// The date of a text that starts "yyyy-MM-dd"; invalid otherwise.
template <typename Text>
QDate StoredDatePart(const Text& text) {
    using stored_text::codeOf;
    using stored_text::digitsAt;
    if (text.size() < 10 || codeOf(text[4]) != '-' || codeOf(text[7]) != '-') return QDate();
    const int year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2), day = digitsAt(text, 8, 2);
    if (year < 0 || month < 0 || day < 0) return QDate();
    return QDate(year, month, day);
}

// The date and time of a text exactly "yyyy-MM-dd HH:mm:ss"; none when the
// text is of another form or names no real date or time of day.
template <typename Text>
std::optional<std::pair<QDate, QTime>> StoredDateTimeParts(const Text& text) {
    using stored_text::codeOf;
    using stored_text::digitsAt;
    if (text.size() != 19 || codeOf(text[10]) != ' ' || codeOf(text[13]) != ':' || codeOf(text[16]) != ':')
        return std::nullopt;
    const QDate date = StoredDatePart(text);
    const QTime time(digitsAt(text, 11, 2), digitsAt(text, 14, 2), digitsAt(text, 17, 2));
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    return std::pair{date, time};
}

}  // namespace app
