#include "database/FileBuiltBeside.h"

#include "core/FileLock.h"
#include "core/WholeFile.h"
#include "database/engine/Database.h"
#include "database/engine/JetErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {
const char* const journalEndings[] = {"-journal", "-wal", "-shm"};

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

// Files of builds that were killed before they were done, unless a running
// build still holds them.
void removeInterruptedBuilds(const QFileInfo& target) {
    const QRegularExpression leftover(QRegularExpression::anchoredPattern(
        "\\." + QRegularExpression::escape(target.fileName()) + "-[A-Za-z0-9]{6}\\.new(-journal|-wal|-shm)?"));
    const QDir folder(target.absolutePath());
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!leftover.match(name).hasMatch()) continue;
        const QString file = folder.absoluteFilePath(name);
        if (!app::IsFileHeld(app::WithoutJournalSuffix(file))) QFile::remove(file);
    }
}

// The new file takes the old one's mode and, where this user may give it, its
// group, so that the users who shared the old file share the new one.
void giveAccessOf(const QByteArray& oldFile, const QByteArray& newFile) {
    struct stat old {};
    if (::stat(oldFile.constData(), &old) != 0) return;
    ::chmod(newFile.constData(), old.st_mode & 07777);
    if (::chown(newFile.constData(), static_cast<uid_t>(-1), old.st_gid) != 0) {
        // Not a group of this user: the folder's or the user's group stays.
    }
}
}  // namespace

FileBuiltBeside::FileBuiltBeside(const QString& target) : target_(QFileInfo(target).absoluteFilePath()) {
    const QFileInfo info(target_);
    if (QFileInfo(info.absolutePath()).isDir()) removeInterruptedBuilds(info);
}

FileBuiltBeside::~FileBuiltBeside() {
    if (!placed_ && !built_.isEmpty()) removeFileAndJournals(built_);
}

void FileBuiltBeside::create(Database& db) {
    const QFileInfo target(target_);
    int rc = err::DatabaseExists;
    for (int attempt = 0; attempt < 8 && rc == err::DatabaseExists; ++attempt) rc = db.create(built_ = privateName(target));
    if (rc != 0) {
        built_.clear();  // not ours: another build's, or none
        throw Error(rc, QStringLiteral("The database cannot be created."));
    }
    held_ = std::make_unique<app::HeldFile>(built_);
}

void FileBuiltBeside::sync() {
    if (!app::SyncFile(built_)) throw Error(err::DiskError, QStringLiteral("The new database cannot be written to the disk."));
}

void FileBuiltBeside::giveName() {
    const QByteArray from = QFile::encodeName(built_), to = QFile::encodeName(target_);
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
    } else {
        if (errno == EEXIST) throw Error(err::DatabaseExists, QStringLiteral("Another database appeared at the path."));
        // File systems without hard links: a plain rename.
        if (::rename(from.constData(), to.constData()) != 0)
            throw Error(err::NoPermission, QStringLiteral("The new database cannot be given its name."));
    }
    placed_ = true;
    app::SyncFolder(QFileInfo(target_).absolutePath());
}

void FileBuiltBeside::replaceTarget() {
    const QByteArray from = QFile::encodeName(built_), to = QFile::encodeName(target_);
    giveAccessOf(to, from);
    sync();
    if (::rename(from.constData(), to.constData()) != 0)
        throw Error(err::NoPermission, QStringLiteral("The updated database cannot take the place of the old one."));
    placed_ = true;
    app::SyncFolder(QFileInfo(target_).absolutePath());
}

}  // namespace db
