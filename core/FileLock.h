#pragma once

#include <QString>

namespace app {

// An advisory lock on a file for as long as the object lives, so that a
// clean-up of what interrupted work left behind can tell a file still at work
// (IsFileHeld) from one whose process was killed: the system drops the lock of
// a process that ends in any way.
class HeldFile {
public:
    explicit HeldFile(const QString& path);
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

private:
    int fd_;
};

// True while a HeldFile of any process holds the file.
bool IsFileHeld(const QString& path);

// The file without a journal ending ("-journal", "-wal", "-shm"): the file a
// journal belongs to, or the file itself.
QString WithoutJournalSuffix(const QString& path);

}  // namespace app
