#pragma once

#include <QDateTime>
#include <QString>

namespace app {
struct AppContext;
}

namespace db {

// The record of the scheduled copies in the Settings.ini of a context: "DBLastBackup" and the
// list [Backups] "0001" (newest) and "0002" (the one before).

// Whether the settings file takes a write, so that a backup's date and list
// can be recorded: the date is written back unchanged. Empty when it does;
// otherwise the system's reason.
QString BackupRecordUnwritableReason(const app::AppContext& ctx);

// Records a new copy in one write of the settings file: the copy as "0001",
// the copy before it (or, once, the legacy "DBLastBackupFileName") as "0002",
// every further entry and the legacy key removed, and "DBLastBackup" set to
// `when`. Only after that write succeeded are the copies that left the list
// deleted, and only those that are this database's own copies in the folder;
// they stay listed after "0002" until then, so a backup interrupted before it
// deleted them has them deleted by the next one.
// Empty on success; otherwise the reason, with settings and files unchanged.
QString RecordBackup(const app::AppContext& ctx, const QString& newCopy, const QString& folder,
                     const QString& databasePath, const QDateTime& when);

// Removes what interrupted backups left in the folder: their private
// temporary copies (and journals), unless a running backup still holds one,
// and this database's own copies that are on no list although made after the
// last recorded backup. Anything else stays.
void RemoveInterruptedBackups(const app::AppContext& ctx, const QString& folder, const QString& databasePath);

}  // namespace db
