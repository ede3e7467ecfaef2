#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace db {

// The stored signals of one measure as the analysis reads them: the SampleList
// texts as the file holds them, and the IOPg. The texts are views; whoever
// hands them over keeps them.
struct StoredReading {
    QByteArrayView pressure;
    QByteArrayView applanation;
    float iopg = 0;
};

// What the analysis gives back; ok false when the signals are not 400 valid
// samples each or the analysis failed, and the measure keeps what it has.
struct Rescored {
    bool ok = false;
    double ws = 0;
    float tearFilm = 0;
};

// WS and the tear-film value of a reading from its stored signals. Touches no
// shared state and throws nothing, so any thread may run it.
Rescored RescoreReading(const StoredReading& reading);

// Worker threads that rescore batches of readings handed to them, in any order,
// each result into its batch's own slot. Only the analysis runs on them: the
// caller reads the rows, hands them over and takes the results back in its own
// thread. With 0 workers the caller's thread rescores each batch as it is handed.
class RescorePool {
public:
    // Readings handed over together. Their texts are copied end to end into
    // blocks of many readings each, which never move, so the reading thread
    // makes one allocation for many readings rather than two for each; the
    // blocks are dropped once the batch is rescored.
    class Batch {
    public:
        void add(QByteArrayView pressure, QByteArrayView applanation, float iopg);
        std::size_t size() const { return readings_.size(); }
        void rescore();  // the pool's to call

        std::vector<Rescored> results;  // one per reading, in order
        bool done = false;              // the pool's to set; read through waitFor

    private:
        struct Block {
            std::unique_ptr<char[]> bytes;
            qsizetype used = 0, size = 0;
        };
        std::vector<Block> blocks_;
        std::vector<StoredReading> readings_;  // views into blocks_
    };

    explicit RescorePool(int workers);
    ~RescorePool();
    RescorePool(const RescorePool&) = delete;
    RescorePool& operator=(const RescorePool&) = delete;

    // The number of workers for "all cores".
    static int allCores();

    void submit(Batch* batch);  // the batch stays the caller's; read it after a wait
    // Waits until at most `pending` batches are unfinished, running `idle` (the
    // caller's event pump) about every 20 ms meanwhile.
    void waitUntil(std::size_t pending, const std::function<void()>& idle);
    // Waits until this batch is rescored, running `idle` meanwhile as above.
    void waitFor(const Batch& batch, const std::function<void()>& idle);
    std::size_t finished() const;  // readings rescored so far

private:
    void work();
    void waitWhile(const std::function<bool()>& busy, const std::function<void()>& idle);

    std::vector<std::thread> threads_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<Batch*> queue_;
    std::size_t unfinished_ = 0;
    std::size_t finishedReadings_ = 0;
    bool stopping_ = false;
};

}  // namespace db
