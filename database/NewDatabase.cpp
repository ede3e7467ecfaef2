#include "database/NewDatabase.h"

#include "core/FileLock.h"
#include "core/WholeFile.h"
#include "database/Schema.h"
#include "database/engine/Database.h"
#include "database/engine/JetErrors.h"
#include "database/engine/Transaction.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace db {

namespace {
const char* const journalEndings[] = {"-journal", "-wal", "-shm"};

// A user's file (and the journal that belongs to it) goes aside, never away.
void moveAside(const QString& path) {
    const QString aside = ReplacedFileName(path);
    if (!QFile::rename(path, aside))
        throw Error(err::NoPermission, QStringLiteral("The existing database cannot be moved aside."));
    for (const char* sidecar : journalEndings) {
        const QString from = path + QLatin1String(sidecar);
        if (QFileInfo::exists(from) && !QFile::rename(from, aside + QLatin1String(sidecar)))
            throw Error(err::NoPermission, QStringLiteral("A journal of the existing database cannot be moved aside."));
    }
}

// ".vtn.mdb-Ab3xYz.new" beside "vtn.mdb".
QString privateName(const QFileInfo& target) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < 6; ++i)
        suffix += QLatin1Char(letters[QRandomGenerator::system()->bounded(int(sizeof(letters) - 1))]);
    return target.absolutePath() + "/." + target.fileName() + '-' + suffix + ".new";
}

void removeFileAndJournals(const QString& file) {
    QFile::remove(file);
    for (const char* sidecar : journalEndings) QFile::remove(file + QLatin1String(sidecar));
}

// Files of creations that were killed before they were done, unless a running
// creation still holds them.
void removeInterruptedCreations(const QFileInfo& target) {
    const QRegularExpression leftover(QRegularExpression::anchoredPattern(
        "\\." + QRegularExpression::escape(target.fileName()) + "-[A-Za-z0-9]{6}\\.new(-journal|-wal|-shm)?"));
    const QDir folder(target.absolutePath());
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!leftover.match(name).hasMatch()) continue;
        const QString file = folder.absoluteFilePath(name);
        if (!app::IsFileHeld(app::WithoutJournalSuffix(file))) QFile::remove(file);
    }
}

bool syncFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// Gives the finished file its name, never over a file that appeared there
// meanwhile (another start making one at the same moment).
void giveName(const QString& built, const QString& path) {
    const QByteArray from = QFile::encodeName(built), to = QFile::encodeName(path);
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return;
    }
    const int error = errno;
    if (error == EEXIST) throw Error(err::DatabaseExists, QStringLiteral("Another database appeared at the path."));
    // File systems without hard links: a plain rename.
    if (::rename(from.constData(), to.constData()) != 0)
        throw Error(err::NoPermission, QStringLiteral("The new database cannot be given its name."));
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
    QString aside = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".replaced-") + stamp;
    QString candidate = aside + suffix;
    for (int n = 1; QFileInfo::exists(candidate); ++n) candidate = aside + QStringLiteral("-%1").arg(n) + suffix;
    return candidate;
}

void CreateNewDatabase(const QString& path, NewDatabaseRows rows) {
    const QFileInfo target(QFileInfo(path).absoluteFilePath());
    if (QFileInfo(target.absolutePath()).isDir()) removeInterruptedCreations(target);
    Database db;
    QString built;
    int rc = err::DatabaseExists;
    for (int attempt = 0; attempt < 8 && rc == err::DatabaseExists; ++attempt) rc = db.create(built = privateName(target));
    if (rc != 0) throw Error(rc, QStringLiteral("The database cannot be created."));
    const app::HeldFile atWork(built);
    try {
        fill(db, rows);
        db.Close();
        if (!syncFile(built)) throw Error(err::DiskError, QStringLiteral("The new database cannot be written to the disk."));
        const QFileInfo present(target.filePath());
        if (present.exists() || present.isSymLink()) moveAside(target.filePath());
        giveName(built, target.filePath());
    } catch (...) {
        db.Close();
        removeFileAndJournals(built);
        throw;
    }
    app::SyncFolder(target.absolutePath());
}

}  // namespace db
