#pragma once

#include "database/BestMeasures.h"

#include <QString>
#include <functional>

namespace db {
class Database;
struct BackupOptions;
}
namespace widgets {
class StatusDisplay;
}

namespace app {

// What the missing-database dialog answered: 0 cancel, 1 a new blank database
// at the path that failed, 2 the existing database fileName.
struct MissingDatabaseAnswer {
    int result = 0;
    QString fileName;
};

// Opens the measurement database at start-up and deals with what it finds: a
// file that is no database of ours, an older layout or an older version, a file
// held by another program, a missing file. It speaks to the user through the
// prompts service and the status and busy windows, and leaves ending the
// program to its caller: run() gives Quit when start-up cannot go on, after
// the user has been told why (or has chosen to quit), and Ended when the
// system's end came while the database was prepared: a backup, upgrade or
// recomputation under way stopped within about a second, the file as it was,
// and nothing was said.
class DatabaseStartup {
public:
    // The database routines whose failures no real file produces on demand;
    // each defaults to the database layer's own routine (standardOperations).
    struct Operations {
        // Gives the name the file that was at path was moved aside to ("" for none).
        std::function<QString(const QString& path)> createNewDatabase;  // throws db::Error
        // Both recompute every reading, with their progress in the busy window.
        std::function<int(db::Database& db, const QString& path, const db::RecalculateOptions& recalculation)>
            upgradeDatabase;  // 0 or the error number
        std::function<void(db::Database& db, const db::RecalculateOptions& recalculation)>
            recalculateBestMeasures;  // throws db::Error
        std::function<void(db::Database& db)> addVersionRecord;                    // throws db::Error
        // Shows the missing-database dialog starting at path.
        std::function<MissingDatabaseAnswer(const QString& path)> chooseDatabase;
    };
    static Operations standardOperations();

    enum class Outcome { Opened, Quit, Ended };

    // db: the program's connection, which run() opens (and reopens) in place;
    // status: where the status message and the busy window show.
    DatabaseStartup(db::Database& db, widgets::StatusDisplay& status, Operations operations = standardOperations());

    // path: the database to use. firstStart: no database was named in the
    // settings and the default file is missing, so a new one is made without a
    // question. The database password is loaded before the first open.
    Outcome run(const QString& path, bool firstStart);

    // The database in use after run(): the chosen file when the user chose one.
    QString path() const { return path_; }

private:
    Outcome afterOpen(int result);
    Outcome opened();
    Outcome replaceCorrupted();
    Outcome convertOldLayout();
    Outcome upgradeOldVersion(int version);
    QString recomputeAndStamp();
    Outcome scheduledBackup();
    Outcome createNew(bool announceFilling);
    Outcome missingDatabase();
    Outcome useChosenFile(const QString& file);
    Outcome fail(const QString& message);
    db::BackupOptions backupOptions();
    db::RecalculateOptions busyWindowProgress();

    db::Database& db_;
    widgets::StatusDisplay& status_;
    Operations ops_;
    QString path_;
    bool firstStart_ = false;
};

// The busy window's text while the readings are analysed again during an
// upgrade: "Updating database... 41,000 of 100,000" (the locale's digit groups).
QString UpdatingProgressText(qint64 done, qint64 total);
// The messages of the failures that end start-up.
QString NoPermissionText();
QString CreateFailedText(const QString& path, int error);
QString OpenFailedText(const QString& path, int error);
QString UpdateFailedText(const QString& path, int error, bool fileUnchanged);
// Where the file a new database replaced was kept.
QString KeptAsideText(const QString& aside);

}  // namespace app
