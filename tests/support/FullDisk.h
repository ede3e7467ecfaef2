#pragma once

#include "tests/support/ChildProcess.h"

#include <QString>

#include <memory>

namespace testing_support {

// A folder whose disk runs out of room when the test says so. Where the tests
// may mount (they run as root) a small tmpfs is mounted over the folder, so
// writes fail as on a real full disk (ENOSPC); elsewhere this process's
// file-size limit stands in (a write past it fails with EFBIG). Make the
// folder's files after the mount, which hides what was there, and read them
// before the object goes, which takes the tmpfs away.
class FullDisk {
public:
    explicit FullDisk(const QString& folder);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool mounted() const { return mounted_; }
    // From now on the folder's files may grow by about `room` bytes in all
    // (the tmpfs) or each past the largest one's size (the limit).
    void fill(qint64 room);
    // Gives the room back.
    void empty();

private:
    QString folder_;
    bool mounted_ = false;
    std::unique_ptr<FileSizeLimit> limit_;
};

}  // namespace testing_support
