/*
 * Checks when the cleaning reminder is due, from the day number up to the preferences file. Dates
 * become day serials, stored text is read back into such a serial with 0 for anything unusable,
 * and the last test runs the whole check on a file in a temporary folder. The current day is
 * passed in, so the results do not depend on the clock.
 */
#include "instrument/session/CleanReminder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

const QDate Today(2026, 12, 14);

QString storedText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(file.readAll());
}

}  // namespace

TEST(CleanReminder, DaySerialCountsFromTheEndOf1899) {
    EXPECT_EQ(session::DaySerial(QDate(1899, 12, 30)), 0);
    EXPECT_EQ(session::DaySerial(QDate(1900, 1, 1)), 2);
    EXPECT_EQ(session::DaySerial(QDate(2026, 12, 14)), 46370);
}

// A fraction is cut off, not rounded. Negative numbers and numbers too large for a day count as
// never, like text without a leading number.
TEST(CleanReminder, StoredDayIsItsLeadingNumberOrNever) {
    const struct {
        const char* text;
        int day;
    } cases[] = {{"46000", 46000}, {"46000.75", 46000}, {"46000abc", 46000}, {"", 0},
                 {"abc", 0},       {"-5", 0},           {"0", 0},            {"99999999999999", 0}};
    for (const auto& c : cases) EXPECT_EQ(session::StoredReminderDay(c.text), c.day) << c.text;
}

// The whole check on a real preferences file: whether the dialog ran, and the
// day stored afterwards.
TEST(CleanReminder, ShowsTheDialogEveryThirtyDaysAndRecordsTheDayAfterIt) {
    // Today is 46370, so a stored 46340 is due and 46341 is not. Without a usable day the check
    // records today and shows nothing, which starts the thirty days. A future day is left as it
    // is.
    const int today = session::DaySerial(Today);
    const struct {
        const char* name;
        std::optional<QString> stored;  // nothing: no file
        bool dialog;
        int dayAfter;
    } cases[] = {
        {"never reminded", std::nullopt, false, today},
        {"29 days ago", QString::number(today - 29), false, today - 29},
        {"30 days ago", QString::number(today - 30), true, today},
        {"a future day", QString::number(today + 3), false, today + 3},
        {"text", QStringLiteral("soon"), false, today},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString path = folder.filePath("Preferences.ini");
        if (c.stored) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("[Clean Reminder]\r\nLastTime=" + c.stored->toLatin1() + "\r\n");
        }
        bool dialogShown = false;
        int dayWhileShown = -1;
        session::CheckCleanReminder({path, Today}, [] {}, [&] {
            dialogShown = true;
            dayWhileShown = session::ReadReminderDay(path);
        });
        EXPECT_EQ(dialogShown, c.dialog);
        if (c.dialog) {
            EXPECT_EQ(dayWhileShown, today - 30);  // recorded only once the dialog is gone
        }
        EXPECT_EQ(session::ReadReminderDay(path), c.dayAfter);
        if (c.dayAfter == today) {
            // Looks at the raw file, so a day that is merely reported but not written would be
            // noticed.
            EXPECT_TRUE(storedText(path).contains(QString::number(today)));
        }
    }
}
