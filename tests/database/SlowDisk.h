#pragma once

namespace testing_db {

// A disk that grows slow at a read the test chooses, for work that the
// system's end is to stop while the engine reads: that read of a database file
// notes the end request, and from it on every read takes a millisecond, as
// though a check of a large file kept the disk busy for seconds. The files the
// engine opens while the object lives go through it; one object at a time.
class SlowDisk {
public:
    SlowDisk();   // the engine's file system from now on
    ~SlowDisk();  // the engine's own again
    SlowDisk(const SlowDisk&) = delete;
    SlowDisk& operator=(const SlowDisk&) = delete;

    // The `n`th read from now on (1: the next) notes the end request.
    void requestEndAtRead(int n);
    // The reads of database files since the request, its own included.
    int readsSinceRequest() const;
};

}  // namespace testing_db
