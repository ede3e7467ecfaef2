#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QTime>

namespace app {

// A date and time of day on the local clock, as a stored measure carries it
// and the lists show it. Unlike a QDateTime it is built without asking the
// time-zone rules (the C library reads them afresh for every local QDateTime
// it makes, which tens of thousands of list rows make felt). It converts to
// and from QDateTime; an invalid QDateTime gives an invalid date and time.
class LocalDateTime {
public:
    LocalDateTime() = default;
    LocalDateTime(QDate date, QTime time) : date_(date), time_(time) {}
    // Implicit both ways: rows that carried a QDateTime take one as before.
    LocalDateTime(const QDateTime& when) : date_(when.date()), time_(when.time()) {}  // NOLINT
    operator QDateTime() const { return date_.isValid() ? QDateTime(date_, time_) : QDateTime(); }  // NOLINT

    QDate date() const { return date_; }
    QTime time() const { return time_; }
    bool isValid() const { return date_.isValid() && time_.isValid(); }

    // The stored form "yyyy-MM-dd HH:mm:ss" read as written; invalid when the
    // text is not plainly in that form or names no real date or time of day.
    static LocalDateTime fromStoredText(QByteArrayView text);

    // Clock order: by day, then by time of day.
    friend bool operator<(const LocalDateTime& a, const LocalDateTime& b) {
        return a.date_ != b.date_ ? a.date_ < b.date_ : a.time_ < b.time_;
    }
    friend bool operator==(const LocalDateTime& a, const LocalDateTime& b) = default;

private:
    QDate date_;
    QTime time_;
};

// Tells whether every time of a day exists exactly once on the local clock,
// so that a date and time read from a file need no time-zone lookup to be
// shown as a QDateTime would show them. A day near a daylight-saving change
// is not plain: QDateTime moves a time in its skipped hour. The local offset
// is asked of the C library's rules (those QDateTime uses) at the UTC
// midnights around the day, each once: rows by date ask about few of them.
class PlainLocalDays {
public:
    PlainLocalDays();
    bool isPlain(QDate day);

private:
    long offsetAtUtcMidnight(QDate day);
    QHash<qint64, long> offsets_;  // by Julian day
};

}  // namespace app
