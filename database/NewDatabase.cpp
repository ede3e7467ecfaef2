/*
 * Builds and syncs the new file under a private name before touching an existing one, so a failure
 * during the build leaves the user's file in place.
 */
#include "database/NewDatabase.h"

#include "database/FileBuiltBeside.h"
#include "database/Schema.h"
#include "database/engine/Database.h"
#include "database/engine/JetErrors.h"
#include "database/engine/Transaction.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace db {

namespace {
const char* const journalEndings[] = {"-journal", "-wal", "-shm"};

// A user's file (and the journal that belongs to it) goes aside, never away.
QString moveAside(const QString& path) {
    const QString aside = ReplacedFileName(path);
    if (!QFile::rename(path, aside))
        throw Error(err::NoPermission, QStringLiteral("The existing database cannot be moved aside."));
    // SQLite finds a journal by the database's name plus an ending, so each one takes the new base
    // name too; left behind, it could be taken for the new file's.
    for (const char* sidecar : journalEndings) {
        const QString from = path + QLatin1String(sidecar);
        if (QFileInfo::exists(from) && !QFile::rename(from, aside + QLatin1String(sidecar)))
            throw Error(err::NoPermission, QStringLiteral("A journal of the existing database cannot be moved aside."));
    }
    return aside;
}

void fill(Database& db, NewDatabaseRows rows) {
    BuildCurrentLayout(db);
    if (rows == NewDatabaseRows::None) return;
    Transaction tx(db);
    if (tx.error() != 0) throw Error(tx.error(), db.lastErrorText());
    FillDefaultValues(db);
    const int rc = tx.commit();
    if (rc != 0) throw Error(rc, db.lastErrorText());
}
}  // namespace

QString ReplacedFileName(const QString& path) {
    const QFileInfo info(path);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    // For data.v2.mdb the base is data.v2 and the suffix .mdb, so the stamp lands before .mdb; if
    // that name is taken within the same second, -1 follows the stamp.
    QString aside = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".replaced-") + stamp;
    QString candidate = aside + suffix;
    for (int n = 1; QFileInfo::exists(candidate); ++n) candidate = aside + QStringLiteral("-%1").arg(n) + suffix;
    return candidate;
}

QString CreateNewDatabase(const QString& path, NewDatabaseRows rows) {
    const QFileInfo target(QFileInfo(path).absoluteFilePath());
    FileBuiltBeside built(target.filePath());
    Database db;
    built.create(db);
    fill(db, rows);
    db.Close();
    built.sync();
    // exists() follows a link, so a link whose target is gone counts as absent; isSymLink()
    // catches it, and the link is moved out of the way of giveName().
    const QFileInfo present(target.filePath());
    const QString aside = present.exists() || present.isSymLink() ? moveAside(target.filePath()) : QString();
    built.giveName();
    return aside;
}

}  // namespace db
