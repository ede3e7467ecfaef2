/*
 * Decides when a scheduled backup is due, how copies are named and which files count as the
 * program's own. The naming functions and IsOwnBackupFile share the same stem and stamp format, so
 * a change to the names must be made in both, and in the pattern for temporary files in
 * RemoveInterruptedBackups.
 */
#include "database/backup/BackupSchedule.h"

#include "core/FixedDecimals.h"
#include "core/LocaleFormats.h"
#include "core/NumberText.h"
#include "core/Numbers.h"
#include "core/Paths.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace db {

namespace {
// Day number 0; 45366, for example, is 15 March 2024.
const QDate dayZero(1899, 12, 30);
constexpr double lastCalendarDay = 2958465;  // 31 December 9999

QString databaseStem(const QString& databasePath) {
    return app::RemoveExtension(app::GetFileName(databasePath));
}
}  // namespace

int BackupFrequency(const QString& stored) {
    const double number = app::ParseLeadingNumber(stored);
    if (!std::isfinite(number)) return 1;
    // Rounding comes before the range check: "365.4" gives 365, but "365.5" becomes 366 and so
    // counts as 1.
    const std::int64_t days = app::RoundHalfEven(number);
    if (days < std::numeric_limits<std::int16_t>::min() || days > std::numeric_limits<std::int16_t>::max())
        return 1;
    if (days < 0 || days > 365) return 1;
    return static_cast<int>(days);
}

bool IsBackupDue(int frequency, double lastBackupDayNumber, const QDateTime& now) {
    if (frequency <= 0) return false;
    // A value past the calendar is no date at all: as if no backup were on record.
    if (!std::isfinite(lastBackupDayNumber) || lastBackupDayNumber <= 0 || lastBackupDayNumber > lastCalendarDay)
        return true;
    // The floor drops the time of day: a backup at 45366.9 with a frequency of 1 is due again just
    // after the next midnight.
    const QDate last = dayZero.addDays(static_cast<qint64>(std::floor(lastBackupDayNumber)));
    return last.daysTo(now.date()) >= frequency;
}

QString BackupTimeStamp(const QDateTime& when) {
    return when.toString(QStringLiteral("yyyyMMddHHmmss"));
}

QString ScheduledBackupName(const QString& databasePath, const QDateTime& when) {
    return databaseStem(databasePath) + '_' + BackupTimeStamp(when) + QStringLiteral(".mdb");
}

// The version part keeps this name from matching IsOwnBackupFile, so such a copy is never deleted
// as a scheduled one.
QString PreUpgradeBackupName(const QString& databasePath, const QDateTime& when, int oldVersion) {
    return databaseStem(databasePath) + '_' + BackupTimeStamp(when) + '_' + BackupVersionText(oldVersion) +
           QStringLiteral(".mdb");
}

QString BackupVersionText(int oldVersion) {
    if (oldVersion == 0) return QStringLiteral("1.xx");
    return app::FixedText(oldVersion / 100.0, 2, app::currentLocaleSettings().decimalSeparator);
}

bool IsOwnBackupFile(const QString& file, const QString& folder, const QString& databasePath) {
    const QFileInfo info(file);
    // A link is accepted even when its target is gone.
    if (file.isEmpty() || info.isRelative() || !(info.isSymLink() || info.isFile())) return false;
    const QRegularExpression ownName(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(databaseStem(databasePath)) + QStringLiteral("_[0-9]{14}\\.mdb")));
    if (!ownName.match(info.fileName()).hasMatch()) return false;
    // Only the containing folder is resolved, not the file, so a link counts by where it lies.
    const QString fileFolder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return !fileFolder.isEmpty() && fileFolder == QFileInfo(folder).canonicalFilePath();
}

}  // namespace db
