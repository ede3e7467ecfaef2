/*
 * Decides whether the cleaning reminder is due and keeps its last day in an ini file. Days are
 * plain integers, so the age is a subtraction, and 0 stands for no usable day.
 */
#include "instrument/session/CleanReminder.h"

#include "core/IniFile.h"

#include <QRegularExpression>

namespace session {

int DaySerial(const QDate& date) { return static_cast<int>(QDate(1899, 12, 30).daysTo(date)); }

// Only the leading digits are converted: "45000.7" gives 45000, while a number too large for int
// fails toInt and gives 0.
int StoredReminderDay(const QString& text) {
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch match = leading.match(text);
    if (!match.hasMatch()) return 0;
    bool ok = false;
    const int day = match.captured(1).toInt(&ok);
    return ok && day > 0 ? day : 0;
}

ReminderDecision DecideCleanReminder(int storedDay, int today) {
    ReminderDecision decision;
    // A stored 45000 is due from 45030 on. A stored 0 is due as well but shows no dialog, so a
    // first run just records the day.
    decision.due = today - storedDay >= CleanReminderDays;
    decision.showDialog = decision.due && storedDay > 0;
    return decision;
}

namespace {
app::IniFile reminderIni(const QString& path) {
    app::IniFile ini;
    ini.setPath(path);
    ini.setSection(QString::fromLatin1(CleanReminderSection));
    ini.setKey(QString::fromLatin1(CleanReminderKey));
    return ini;
}
}  // namespace

int ReadReminderDay(const QString& preferencesPath) {
    app::IniFile ini = reminderIni(preferencesPath);
    ini.setDefault(QStringLiteral("0"));
    return StoredReminderDay(ini.Value());
}

bool WriteReminderDay(const QString& preferencesPath, int day) {
    app::IniFile ini = reminderIni(preferencesPath);
    ini.setValue(QString::number(day));
    return ini.Success();
}

}  // namespace session
