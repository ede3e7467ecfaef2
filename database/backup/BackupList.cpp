/*
 * Keeps the list of scheduled copies in the settings file in step with the copies in the backup
 * folder. RecordBackup reads the old list, works out the new one, writes it together with the date
 * in one go and only then deletes what fell off. RemoveInterruptedBackups later relies on that
 * order: a finished copy that is newer than the recorded date and on no list can only come from a
 * backup that never got recorded. Both leave the decision whether a finished copy may be deleted
 * to IsOwnBackupFile.
 */
#include "database/backup/BackupList.h"

#include "core/DayNumbers.h"
#include "core/IniFile.h"
#include "core/NumberText.h"
#include "core/Paths.h"
#include "core/PrivateFile.h"
#include "core/SettingsCatalog.h"
#include "database/backup/BackupSchedule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace db {

namespace {
const QString newestKey = QStringLiteral("0001");
const QString previousKey = QStringLiteral("0002");

QString keyOf(const app::SettingKey& k) { return QString::fromLatin1(k.key); }
QString sectionOf(const app::SettingKey& k) { return QString::fromLatin1(k.section); }

// A new object for each call, so that the section and key one function selects do not carry over
// to another.
app::IniFile settingsFile(const app::AppContext& ctx) {
    app::IniFile ini;
    ini.setPath(app::SettingsFilePath(ctx));
    return ini;
}

// The copies on record: key and file, in file order.
std::vector<std::pair<QString, QString>> listedCopies(const app::AppContext& ctx) {
    app::IniFile ini = settingsFile(ctx);
    ini.setSection(app::settings::BackupsSection);
    QStringList keys;
    std::int32_t count = 0;
    ini.EnumerateKey(keys, count);
    std::vector<std::pair<QString, QString>> listed;
    for (const QString& key : keys) {
        ini.setKey(key);
        listed.emplace_back(key, ini.Value());
    }
    return listed;
}

// Canonical paths make two spellings of one file, or a link and its target, count as the same.
// They are empty for a file that does not exist, so a missing `a` is compared by its absolute path
// instead. An empty path matches nothing, not even another empty one.
bool sameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath()
                               : canonical == QFileInfo(b).canonicalFilePath();
}

QString stemOf(const QString& databasePath) { return app::RemoveExtension(app::GetFileName(databasePath)); }

// The time stamp in an own copy's name, "vtn_20240315093012.mdb".
QDateTime stampOf(const QString& fileName) {
    // The last underscore is the one before the stamp, since the database's own name may contain
    // others.
    const qsizetype underscore = fileName.lastIndexOf('_');
    return QDateTime::fromString(fileName.mid(underscore + 1, 14), QStringLiteral("yyyyMMddHHmmss"));
}
}  // namespace

QString BackupRecordUnwritableReason(const app::AppContext& ctx) {
    app::IniFile ini = settingsFile(ctx);
    const app::SettingKey& date = app::settings::DBLastBackup;
    ini.setSection(sectionOf(date));
    ini.setKey(keyOf(date));
    ini.setDefault(QString::fromLatin1(date.defaultValue));
    const QString stored = ini.Value();
    // Writing back the value just read tests the real write path and leaves the recorded date as
    // it was.
    ini.setValue(stored);
    if (ini.Success()) return {};
    return ini.LastErrorText().isEmpty() ? QStringLiteral("the file cannot be written") : ini.LastErrorText();
}

QString RecordBackup(const app::AppContext& ctx, const QString& newCopy, const QString& folder,
                     const QString& databasePath, const QDateTime& when) {
    const app::SettingKey& legacyKey = app::settings::DBLastBackupFileName;
    const app::SettingKey& dateKey = app::settings::DBLastBackup;
    const QString legacy = app::ReadSetting(ctx, legacyKey);
    const auto listed = listedCopies(ctx);
    QString newest;
    for (const auto& [key, file] : listed)
        if (key == newestKey) newest = file;
    // The legacy file goes before the listed newest copy. Its key is removed in the same write, so
    // it can win only once.
    const QString previous = legacy.isEmpty() ? newest : legacy;

    // The copies to delete stay listed after the new ones until they are gone,
    // so a backup killed before it deleted them deletes them the next time.
    const QString section = QString::fromLatin1(app::settings::BackupsSection);
    // The removals stand before the new entries because "0001" and "0002" usually occur in both.
    // With A as "0001" and B as "0002", recording C gives "0001" C, "0002" A and "0003" B; B is
    // then deleted and "0003" removed.
    std::vector<app::IniChange> changes{{sectionOf(legacyKey), keyOf(legacyKey), std::nullopt}};
    for (const auto& entry : listed) changes.push_back({section, entry.first, std::nullopt});
    changes.push_back({section, newestKey, newCopy});
    changes.push_back({section, previousKey, previous});
    QStringList dropped;
    std::vector<app::IniChange> forgetDropped;
    for (const auto& [key, file] : listed) {
        // The old "0001" is passed over even when the legacy file takes "0002"; it then leaves the
        // list but stays on disk.
        if (key == newestKey || sameFile(file, previous) || sameFile(file, newCopy)) continue;
        if (!IsOwnBackupFile(file, folder, databasePath) || dropped.contains(file)) continue;
        // Numbering starts after the two kept copies: the first dropped file gets "0003", the
        // second "0004".
        const QString droppedKey = QStringLiteral("%1").arg(dropped.size() + 3, 4, 10, QLatin1Char('0'));
        dropped << file;
        changes.push_back({section, droppedKey, file});
        forgetDropped.push_back({section, droppedKey, std::nullopt});
    }
    changes.push_back({sectionOf(dateKey), keyOf(dateKey), app::DayNumberText(app::ToDayNumber(when))});

    app::IniFile ini = settingsFile(ctx);
    ini.Apply(changes);
    if (!ini.Success())
        return ini.LastErrorText().isEmpty() ? QStringLiteral("the file cannot be written") : ini.LastErrorText();
    for (const QString& file : dropped) QFile::remove(file);
    if (!forgetDropped.empty()) ini.Apply(forgetDropped);  // else they go with the next backup
    return {};
}

void RemoveInterruptedBackups(const app::AppContext& ctx, const QString& folder, const QString& databasePath) {
    // Escaped so that a dot or bracket in the database's name matches only itself.
    const QString stem = QRegularExpression::escape(stemOf(databasePath));
    // Has to match the temporary names MakeBackupCopy builds, for scheduled and pre-upgrade copies
    // alike, for example ".vtn_20240315093012_4.10-aB3xYz.tmp-journal". Either decimal separator
    // is accepted because the version text follows the user's locale.
    const QRegularExpression temporary(QRegularExpression::anchoredPattern(
        "\\." + stem + "_[0-9]{14}(_[0-9]+[.,][0-9]{2}|_1\\.xx)?-[A-Za-z0-9]{6}\\.tmp(-journal|-wal|-shm)?"));
    // Without a recorded backup no copy can be told from one the user keeps.
    const double lastDay = app::ParseLeadingNumber(app::ReadSetting(ctx, app::settings::DBLastBackup));
    const QDateTime lastRecorded = lastDay > 0 ? app::FromDayNumber(lastDay) : QDateTime();
    const auto listed = listedCopies(ctx);
    const QDir dir(folder);
    // The temporary names begin with a dot, so they are listed only with QDir::Hidden.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString file = dir.absoluteFilePath(name);
        if (temporary.match(name).hasMatch()) {
            // Every user's backups go to this folder: a killed one of any of them is left over.
            app::RemoveUnlessHeld(file, app::LeftoverOwners::Anyone);
            continue;
        }
        // With the last backup recorded on 15 March, an unlisted copy stamped 16 March goes on to
        // the check below, while one stamped 14 March stays.
        if (!lastRecorded.isValid() || !IsOwnBackupFile(file, folder, databasePath) || stampOf(name) <= lastRecorded)
            continue;
        // A listed copy is left to RecordBackup, which deletes it when it drops off.
        const bool onList = std::any_of(listed.begin(), listed.end(),
                                        [&](const auto& entry) { return sameFile(entry.second, file); });
        if (!onList) QFile::remove(file);
    }
}

}  // namespace db
