/*
 * Puts a thin layer over SQLite's default file system that can turn slow at a chosen read. Opening
 * a main database file swaps its method table for a copy whose read goes through slowRead, which
 * counts down to the end request, then delays and counts reads before passing them on. The state
 * is static because SQLite's callbacks are plain functions.
 */
#include "tests/database/SlowDisk.h"

#include "database/engine/StopAtEnd.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace testing_db {

namespace {
sqlite3_vfs* engineDisk = nullptr;
sqlite3_vfs slowDisk{};

std::atomic<int> readsToRequest{0};
std::atomic<int> readsSince{-1};  // -1 until the request

// Each file keeps its own methods after the engine's part of its memory; the
// slow methods are those with the read replaced.
int ownSize() { return (engineDisk->szOsFile + alignof(void*) - 1) / alignof(void*) * alignof(void*); }
const sqlite3_io_methods*& ownMethods(sqlite3_file* file) {
    return *reinterpret_cast<const sqlite3_io_methods**>(reinterpret_cast<char*>(file) + ownSize());
}

int slowRead(sqlite3_file* file, void* into, int bytes, sqlite3_int64 offset) {
    // The countdown stops at 0, so the request is noted once; that same read then raises
    // readsSince from 0 to 1.
    if (readsToRequest > 0 && --readsToRequest == 0) {
        readsSince = 0;
        db::NoteEndRequest();
    }
    if (readsSince >= 0) {
        ++readsSince;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return ownMethods(file)->xRead(file, into, bytes, offset);
}

const sqlite3_io_methods* slowMethodsFor(const sqlite3_io_methods* own) {
    // Open files point at these tables, so they live in static storage, each at a fixed address
    // behind its unique_ptr.
    static std::mutex mutex;
    static std::map<const sqlite3_io_methods*, std::unique_ptr<sqlite3_io_methods>> slow;
    const std::lock_guard lock(mutex);
    auto& methods = slow[own];
    if (!methods) {
        methods = std::make_unique<sqlite3_io_methods>(*own);
        methods->xRead = slowRead;
    }
    return methods.get();
}

int openFile(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    const int rc = engineDisk->xOpen(engineDisk, name, file, flags, outFlags);
    // Journals and other files keep the engine's methods.
    if (rc == SQLITE_OK && file->pMethods && (flags & SQLITE_OPEN_MAIN_DB)) {
        ownMethods(file) = file->pMethods;
        file->pMethods = slowMethodsFor(file->pMethods);
    }
    return rc;
}
}  // namespace

SlowDisk::SlowDisk() {
    engineDisk = sqlite3_vfs_find(nullptr);
    slowDisk = *engineDisk;
    slowDisk.zName = "slowdisk";
    slowDisk.pNext = nullptr;
    // Leaves room for the saved method pointer; engineDisk must be set first because ownSize reads
    // it.
    slowDisk.szOsFile = ownSize() + static_cast<int>(sizeof(void*));
    slowDisk.xOpen = openFile;
    readsToRequest = 0;
    readsSince = -1;
    sqlite3_vfs_register(&slowDisk, 1);
}

SlowDisk::~SlowDisk() {
    // The engine's own becomes the default again before the slow one goes, so SQLite need not
    // choose a replacement.
    sqlite3_vfs_register(engineDisk, 1);
    sqlite3_vfs_unregister(&slowDisk);
}

void SlowDisk::requestEndAtRead(int n) {
    // Reset before arming, or a read on another thread could start the count and have it wiped.
    readsSince = -1;
    readsToRequest = n;
}

int SlowDisk::readsSinceRequest() const { return std::max(0, readsSince.load()); }

}  // namespace testing_db
