#pragma once

#include <QDate>
#include <QString>

namespace session {

// The 30-day cleaning reminder. Its day is kept in "Preferences.ini",
// [Clean Reminder] LastTime, as a whole day count from 30 December 1899.
inline constexpr char CleanReminderSection[] = "Clean Reminder";
inline constexpr char CleanReminderKey[] = "LastTime";
inline constexpr int CleanReminderDays = 30;

int DaySerial(const QDate& date);

// The stored day: the leading number of the text ("." as decimal point, its
// fraction dropped); missing, text, or 0 and below give 0, "never".
int StoredReminderDay(const QString& text);

struct ReminderDecision {
    bool due = false;         // record today (and close the splash window)
    bool showDialog = false;  // a day was stored before: the dialog is shown first
};
ReminderDecision DecideCleanReminder(int storedDay, int today);

// Reads the stored day from the preferences file, shows the dialog through
// showDialog when it is due and then records today. The day changes only here
// and only after the dialog is gone.
struct CleanReminderSteps {
    QString preferencesPath;
    QDate today;
};
template <typename CloseSplash, typename ShowDialog>
void CheckCleanReminder(const CleanReminderSteps& steps, CloseSplash closeSplash, ShowDialog showDialog);

int ReadReminderDay(const QString& preferencesPath);
bool WriteReminderDay(const QString& preferencesPath, int day);

template <typename CloseSplash, typename ShowDialog>
void CheckCleanReminder(const CleanReminderSteps& steps, CloseSplash closeSplash, ShowDialog showDialog) {
    const int today = DaySerial(steps.today);
    const ReminderDecision decision = DecideCleanReminder(ReadReminderDay(steps.preferencesPath), today);
    if (!decision.due) return;
    closeSplash();
    if (decision.showDialog) showDialog();
    WriteReminderDay(steps.preferencesPath, today);
}

}  // namespace session
