#include "database/FileBuiltBeside.h"

#include "core/PrivateFile.h"
#include "core/WholeFile.h"
#include "database/engine/Database.h"
#include "database/engine/JetErrors.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {
// The new file takes the old one's mode and, where this user may give it, its
// group, so that the users who shared the old file share the new one.
void giveAccessOf(const QByteArray& oldFile, int newFile) {
    struct stat old {};
    if (::stat(oldFile.constData(), &old) != 0) return;
    ::fchmod(newFile, old.st_mode & 07777);
    if (::fchown(newFile, static_cast<uid_t>(-1), old.st_gid) != 0) {
        // Not a group of this user: the folder's or the user's group stays.
    }
}

// A new database is for the owner and the group (the users who share the
// folder), as far as the file-creation mask allows.
void giveNewFileAccess(int file) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(file, 0660 & ~mask);
}
}  // namespace

FileBuiltBeside::FileBuiltBeside(const QString& target) : target_(QFileInfo(target).absoluteFilePath()) {
    // Every user of the shared folder builds here; a killed build of any of them is left over.
    if (QFileInfo(QFileInfo(target_).absolutePath()).isDir())
        app::RemoveLeftovers(nameTemplate(), app::LeftoverOwners::Anyone);
}

FileBuiltBeside::~FileBuiltBeside() = default;

QString FileBuiltBeside::nameTemplate() const {
    const QFileInfo target(target_);
    return target.absolutePath() + "/." + target.fileName() + "-XXXXXX.new";
}

QString FileBuiltBeside::path() const { return built_ ? built_->path() : QString(); }

void FileBuiltBeside::create(Database& db) {
    built_ = std::make_unique<app::PrivateFile>(nameTemplate(), app::LeftoverOwners::Anyone);
    if (!built_->isOpen()) {
        const int error = built_->error();
        built_.reset();
        throw Error(FileCreationError(error), QStringLiteral("The database cannot be created."));
    }
    giveNewFileAccess(built_->handle());
    if (const int rc = db.createIn(built_->path()); rc != 0) {
        built_.reset();
        throw Error(rc, QStringLiteral("The database cannot be created."));
    }
}

void FileBuiltBeside::sync() {
    if (!built_ || !app::SyncFile(built_->path()))
        throw Error(err::DiskError, QStringLiteral("The new database cannot be written to the disk."));
}

void FileBuiltBeside::giveName() {
    if (!built_) throw Error(err::ObjectClosed, QStringLiteral("No new database was built."));
    if (!built_->linkTo(target_)) {
        if (errno == EEXIST) throw Error(err::DatabaseExists, QStringLiteral("Another database appeared at the path."));
        throw Error(err::NoPermission, QStringLiteral("The new database cannot be given its name."));
    }
    app::SyncFolder(QFileInfo(target_).absolutePath());
}

void FileBuiltBeside::replaceTarget() {
    if (!built_) throw Error(err::ObjectClosed, QStringLiteral("No new database was built."));
    giveAccessOf(QFile::encodeName(target_), built_->handle());
    sync();
    if (!built_->renameTo(target_))
        throw Error(err::NoPermission, QStringLiteral("The updated database cannot take the place of the old one."));
    app::SyncFolder(QFileInfo(target_).absolutePath());
}

}  // namespace db
