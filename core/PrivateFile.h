#pragma once

#include <QByteArray>
#include <QString>

namespace app {

// Whose files a clean-up of what killed writes left behind may take.
enum class LeftoverOwners {
    ThisUser,  // another user's file is never this user's to remove
    Anyone,    // a shared folder whose files every user of the program makes
};

// A new private file that a write builds before it takes its target's place,
// named from a template whose "XXXXXX" becomes six letters or digits
// (".Settings.ini-XXXXXX", ".vtn.mdb-XXXXXX.new"). It is held (an advisory
// lock) for as long as the object lives, so that RemoveLeftovers and
// RemoveUnlessHeld in this or any other process leave it alone, and it is
// removed when the object goes, with any journal a database engine kept beside
// it ("-journal", "-wal", "-shm"), unless it was given its target's name. What
// killed writes of the same template left behind goes first
// (RemoveLeftovers), so every writer cleans up after its own kind.
//
// This is the one way the program holds a file at work and removes one left
// over: a clean-up never asks whether a file is held and then removes it, it
// takes the hold itself and removes the file while it has it. A writer whose
// file went that way before its own hold came makes another one.
class PrivateFile {
public:
    explicit PrivateFile(const QString& nameTemplate, LeftoverOwners owners = LeftoverOwners::ThisUser);
    ~PrivateFile();
    PrivateFile(const PrivateFile&) = delete;
    PrivateFile& operator=(const PrivateFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int error() const { return error_; }  // the system's error number when it could not be made
    int handle() const { return fd_; }    // open for reading and writing
    QString path() const;

    // Gives the file the target's name, replacing what is there in one step;
    // false (errno set) leaves both as they were.
    bool renameTo(const QString& target);
    // Gives the file the target's name only where no file has that name; false
    // with errno EEXIST when one has (another writer came first). A file system
    // without hard links gets a plain rename.
    bool linkTo(const QString& target);

private:
    QByteArray path_;
    int fd_ = -1;
    int error_ = 0;
    bool renamed_ = false;
};

// Removes what killed writes left beside the files they were to replace: the
// files of the template's folder whose names the template could have given,
// and the journals of such files, that belong to the given owners and that no
// running writer holds. Names of any other form and live files stay.
void RemoveLeftovers(const QString& nameTemplate, LeftoverOwners owners = LeftoverOwners::ThisUser);

// Removes one file that a killed write left, unless a PrivateFile holds it: the
// hold is taken here and the file goes while it is held. A journal goes only
// while the file it belongs to is held here, or when that file is gone.
// Symbolic links and other users' files (for ThisUser) stay.
void RemoveUnlessHeld(const QString& file, LeftoverOwners owners = LeftoverOwners::ThisUser);

}  // namespace app
