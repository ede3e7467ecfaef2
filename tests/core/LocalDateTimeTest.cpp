/*
 * Pins down how LocalDateTime reads stored text, converts to and from QDateTime and orders its
 * values, and which days PlainLocalDays calls plain. On a plain day QDateTime keeps the clock
 * times tried here unchanged; days beside a clock change are not plain. The zone tests set the
 * local zone first and build PlainLocalDays after it in the same scope, so that nothing worked out
 * for one zone is used for the next.
 */
#include "core/LocalDateTime.h"
#include "tests/support/LocalZone.h"

#include <gtest/gtest.h>

using app::LocalDateTime;
using app::PlainLocalDays;

TEST(LocalDateTime, ReadsOnlyThePlainStoredFormOfARealDateAndTime) {
    const struct {
        const char* text;
        QDate date;
        QTime time;
    } cases[] = {
        {"2024-03-05 10:15:30", QDate(2024, 3, 5), QTime(10, 15, 30)},
        {"1999-12-31 23:59:59", QDate(1999, 12, 31), QTime(23, 59, 59)},
        {"2024-02-29 00:00:00", QDate(2024, 2, 29), QTime(0, 0)},
        {"2023-02-29 10:00:00", {}, {}},
        {"2024-03-05 24:00:00", {}, {}},
        {"2024-03-05 10:60:00", {}, {}},
        {"2024-03-05T10:15:30", {}, {}},
        {"2024-03-05", {}, {}},
        {"2024-3-5 10:15:30xx", {}, {}},
        {"2024-03-05 10:15:3x", {}, {}},
        {"", {}, {}},
    };
    // An empty date in the table marks a text to be refused. "2024-3-5 10:15:30xx" has the same 19
    // characters as the plain form, so the length alone does not decide.
    for (const auto& c : cases) {
        const LocalDateTime read = LocalDateTime::fromStoredText(QByteArrayView(c.text));
        EXPECT_EQ(read.isValid(), c.date.isValid()) << c.text;
        if (c.date.isValid()) EXPECT_EQ(read, LocalDateTime(c.date, c.time)) << c.text;
    }
}

TEST(LocalDateTime, GoesToAndFromQDateTimeAndOrdersByTheClock) {
    const QDateTime when(QDate(2024, 3, 5), QTime(10, 15, 30));
    const LocalDateTime local(when);
    EXPECT_EQ(local.date(), QDate(2024, 3, 5));
    EXPECT_EQ(local.time(), QTime(10, 15, 30));
    EXPECT_EQ(QDateTime(local), when);
    EXPECT_FALSE(QDateTime(LocalDateTime(QDateTime())).isValid()) << "an invalid one stays invalid";

    // The next day's 8:00 is an earlier clock time than 10:15:30, so the date has to be compared
    // before the time.
    const LocalDateTime earlier(QDate(2024, 3, 5), QTime(9, 0)), nextDay(QDate(2024, 3, 6), QTime(8, 0));
    EXPECT_TRUE(earlier < local);
    EXPECT_TRUE(local < nextDay);
    EXPECT_FALSE(nextDay < local);
    EXPECT_FALSE(local < local);
}

// Days next to a daylight-saving change are left to QDateTime's rules.
TEST(PlainLocalDays, NoDayNearAClockChangeIsPlain) {
    const struct {
        QDate day;
        bool berlin, utc;
    } cases[] = {
        {QDate(2024, 3, 15), true, true},   {QDate(2024, 3, 29), true, true},
        {QDate(2024, 3, 30), false, true},  {QDate(2024, 3, 31), false, true},
        {QDate(2024, 4, 1), false, true},   {QDate(2024, 7, 1), true, true},
        {QDate(2024, 10, 27), false, true}, {QDate(2024, 12, 24), true, true},
        {QDate(1969, 7, 20), true, true},   {QDate(2040, 3, 25), false, true},
        {QDate(2040, 6, 1), true, true},    {QDate(), false, false},
    };
    {
        testing_support::LocalZone zone("Europe/Berlin");
        PlainLocalDays days;
        // Berlin changed on 31 March 2024: the days from 30 March to 1 April are not plain, 29
        // March is. UTC has no changes, so there only the invalid date fails.
        for (const auto& c : cases) EXPECT_EQ(days.isPlain(c.day), c.berlin) << c.day.toString().toStdString();
    }
    {
        testing_support::LocalZone zone("UTC");
        PlainLocalDays days;
        for (const auto& c : cases) EXPECT_EQ(days.isPlain(c.day), c.utc) << c.day.toString().toStdString();
    }
}

// On a plain day every time of the clock is one QDateTime keeps as it is,
// in zones that change at night, at midnight, by half an hour, or south of
// the equator; and the days of the changes are found.
TEST(PlainLocalDays, QDateTimeKeepsEveryTimeOfAPlainDay) {
    const QTime times[] = {QTime(0, 0), QTime(0, 30), QTime(1, 30), QTime(2, 0), QTime(2, 30), QTime(3, 30), QTime(23, 30)};
    for (const char* name : {"Europe/Berlin", "America/Sao_Paulo", "Australia/Lord_Howe", "America/New_York"}) {
        testing_support::LocalZone zone(name);
        PlainLocalDays days;
        int notPlain = 0;
        for (QDate d(1985, 1, 1); d < QDate(2045, 1, 1); d = d.addDays(1)) {
            if (!days.isPlain(d)) {
                ++notPlain;
                continue;
            }
            for (const QTime& t : times) {
                const QDateTime when(d, t);
                // A time skipped by a clock change would come back shifted or invalid, which must
                // not happen on a day called plain.
                ASSERT_TRUE(when.isValid() && when.date() == d && when.time() == t)
                    << name << " " << d.toString(Qt::ISODate).toStdString() << " " << t.toString().toStdString();
            }
        }
        EXPECT_GT(notPlain, 60) << name << ": the changes are found";
        // The range covers 60 years; two changes a year with up to five days around each give the
        // bound of 600.
        EXPECT_LT(notPlain, 60 * 2 * 5) << name << ": only near them";
    }
}
