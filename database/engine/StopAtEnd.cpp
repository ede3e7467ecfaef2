#include "database/engine/StopAtEnd.h"

#include "database/engine/JetErrors.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace db {

namespace {
std::atomic<bool> endRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler may only touch a lock-free flag");

// How deep this thread is in work that the end stops.
thread_local int stopDepth = 0;

// Statements between two looks at the request: a few microseconds of work.
constexpr int kProgressSteps = 1000;
// How often the watch looks at the request: a signal handler can set a flag
// but cannot wake a waiting thread.
constexpr std::chrono::milliseconds kWatchInterval(50);

// The open connections and the threads that opened them.
std::mutex connectionsMutex;
std::map<sqlite3*, std::thread::id> connections;

// Every kProgressSteps steps of a statement the engine asks whether to go on:
// this stops the statement under way and each long one begun after the
// request, on every connection of the thread, those opened since included.
int onProgress(void*) { return WorkStopping() ? 1 : 0; }

// Stops what the thread's connections run now. The engine never asks the
// progress handler inside one of its steps, and a quick check begins with one
// that walks every page of the file: seconds, on a large file or a slow disk.
// An interrupt reaches only what runs when it comes.
void interruptConnectionsOf(std::thread::id thread) {
    const std::lock_guard lock(connectionsMutex);
    for (const auto& [handle, owner] : connections)
        if (owner == thread) sqlite3_interrupt(handle);
}
}  // namespace

void NoteEndRequest() noexcept { endRequested.store(true); }
bool EndRequested() noexcept { return endRequested.load(); }
void ForgetEndRequest() noexcept { endRequested.store(false); }

struct StopAtEnd::Watch {
    const std::thread::id worker = std::this_thread::get_id();
    std::mutex mutex;
    std::condition_variable wake;
    bool leaving = false;
    std::thread thread;

    // Interrupts the worker's statements once, when the end is requested while
    // the work lasts; what the work starts afterwards the progress handler and
    // the work's own checks stop.
    void run() {
        std::unique_lock lock(mutex);
        while (!wake.wait_for(lock, kWatchInterval, [this] { return leaving || EndRequested(); })) {
        }
        if (!leaving) interruptConnectionsOf(worker);
    }
};

StopAtEnd::StopAtEnd() {
    if (stopDepth++ > 0) return;
    watch_ = std::make_unique<Watch>();
    watch_->thread = std::thread([watch = watch_.get()] { watch->run(); });
}

StopAtEnd::~StopAtEnd() {
    --stopDepth;
    if (!watch_) return;
    {
        const std::lock_guard lock(watch_->mutex);
        watch_->leaving = true;
    }
    watch_->wake.notify_one();
    watch_->thread.join();
}

bool WorkStopping() noexcept { return stopDepth > 0 && EndRequested(); }

void StopIfEnding() {
    if (WorkStopping()) throw Error(err::Interrupted, InterruptedText());
}

QString InterruptedText() { return QStringLiteral("The work was stopped: the program is ending."); }

void WatchConnection(sqlite3* handle) {
    if (!handle) return;
    sqlite3_progress_handler(handle, kProgressSteps, onProgress, nullptr);
    const std::lock_guard lock(connectionsMutex);
    connections[handle] = std::this_thread::get_id();
}

void ForgetConnection(sqlite3* handle) {
    const std::lock_guard lock(connectionsMutex);
    connections.erase(handle);
}

}  // namespace db
