#pragma once

#include <QByteArray>
#include <QString>

namespace app {

// A new private file that a write builds before it takes its target's place,
// named from a template whose "XXXXXX" becomes six letters or digits
// (".Settings.ini-XXXXXX", "VTN_K7_EXP.XXXXXX.csv"). It is held (an advisory
// lock) for as long as the object lives, so that RemoveLeftovers in this or
// any other process leaves it alone, and it is removed when the object goes
// unless it was renamed into place. What killed writes of the same template
// left behind goes first (RemoveLeftovers), so every writer cleans up after
// its own kind.
class PrivateFile {
public:
    explicit PrivateFile(const QString& nameTemplate);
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

private:
    QByteArray path_;
    int fd_ = -1;
    int error_ = 0;
    bool renamed_ = false;
};

// Removes what killed writes left beside the files they were to replace: the
// files of the template's folder whose names the template could have given,
// that belong to this user and that no running writer holds. Names of any
// other form, other users' files and live temporaries stay.
void RemoveLeftovers(const QString& nameTemplate);

}  // namespace app
