/*
 * Scores stored signals, in the calling thread or on a pool of workers. A batch is filled,
 * submitted, then read after a wait; workers take batches from the front of one queue. With
 * workers running, a single mutex guards the queue, the counters and the done flags. The pool
 * keeps bare pointers, so a submitted batch must stay alive and in place until it is done or the
 * pool is gone.
 */
#include "database/ReadingRescore.h"

#include "database/SignalText.h"

#include "analysis/CurvePoint.h"
#include "analysis/PeakFeatures.h"
#include "analysis/ResultsChain.h"
#include "analysis/WaveformParameters.h"
#include "analysis/WaveformScore.h"

#include <QString>
#include <algorithm>
#include <array>
#include <chrono>

namespace db {

Rescored RescoreReading(const StoredReading& reading) {
    try {
        std::array<std::int16_t, 400> pressure{};
        std::array<std::int16_t, 400> applanation{};
        if (!ParseSignalBytes(reading.pressure, pressure) || !ParseSignalBytes(reading.applanation, applanation))
            return {};
        const analysis::Curve pressureCurve = analysis::CurveFromSamples(pressure);
        const analysis::Curve applanationCurve = analysis::CurveFromSamples(applanation);
        analysis::PeakPair peaks;
        // Applanation comes first here, the reverse of the order used above.
        analysis::computeWaveformFeatures(applanationCurve, pressureCurve, reading.iopg, peaks);
        return {true, analysis::CalculateWaveformScore(peaks),
                static_cast<float>(analysis::CalculateTearFilmValue(applanationCurve))};
    } catch (...) {
        return {};  // out of memory and the like: the measure keeps its values
    }
}

RescorePool::RescorePool(int workers) {
    for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
}

RescorePool::~RescorePool() {
    {
        // Set under the mutex, or a worker that had just found nothing to do could miss the
        // wake-up and leave join() waiting forever.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

int RescorePool::allCores() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

namespace {
// Bytes of a block of texts: a few dozen readings' worth.
constexpr qsizetype kBlockBytes = 64 * 1024;
}  // namespace

void RescorePool::Batch::add(QByteArrayView pressure, QByteArrayView applanation, float iopg) {
    const qsizetype needed = pressure.size() + applanation.size();
    // With 60000 of 65536 bytes used, a reading of 6000 starts a new block; one above 65536 gets a
    // block of its own size. Growing blocks_ moves only the pointers, so earlier views stay valid.
    if (blocks_.empty() || blocks_.back().size - blocks_.back().used < needed) {
        const qsizetype size = std::max(needed, kBlockBytes);
        blocks_.push_back({std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(size)), 0, size});
    }
    Block& block = blocks_.back();
    char* const at = block.bytes.get() + block.used;
    std::copy(pressure.begin(), pressure.end(), at);
    std::copy(applanation.begin(), applanation.end(), at + pressure.size());
    block.used += needed;
    readings_.push_back({QByteArrayView(at, pressure.size()),
                         QByteArrayView(at + pressure.size(), applanation.size()), iopg});
}

void RescorePool::Batch::rescore() {
    results.resize(readings_.size());
    std::transform(readings_.begin(), readings_.end(), results.begin(), RescoreReading);
    // Swapping frees the memory, which clear() would keep; size() is 0 from here on, so count by
    // results.
    std::vector<StoredReading>().swap(readings_);
    std::vector<Block>().swap(blocks_);
}

void RescorePool::submit(Batch* batch) {
    // No worker exists here, so no lock is taken, and unfinished_ stays 0, which lets waitUntil
    // return at once.
    if (threads_.empty()) {
        batch->rescore();
        finishedReadings_ += batch->results.size();
        batch->done = true;
        return;
    }
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(batch);
        ++unfinished_;
    }
    wake_.notify_one();
}

void RescorePool::waitWhile(const std::function<bool()>& busy, const std::function<void()>& idle) {
    std::unique_lock lock(mutex_);
    while (busy()) {
        done_.wait_for(lock, std::chrono::milliseconds(20), [&] { return !busy(); });
        if (busy() && idle) {
            // idle runs unlocked: workers can post results meanwhile, and it may call finished(),
            // which takes this same non-recursive mutex.
            lock.unlock();
            idle();
            lock.lock();
        }
    }
}

void RescorePool::waitUntil(std::size_t pending, const std::function<void()>& idle) {
    waitWhile([&] { return unfinished_ > pending; }, idle);
}

void RescorePool::waitFor(const Batch& batch, const std::function<void()>& idle) {
    waitWhile([&] { return !batch.done; }, idle);
}

std::size_t RescorePool::finished() const {
    std::lock_guard lock(mutex_);
    return finishedReadings_;
}

void RescorePool::work() {
    for (;;) {
        Batch* batch = nullptr;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;  // what is still queued is no longer wanted
            batch = queue_.front();
            queue_.pop_front();
        }
        batch->rescore();
        {
            std::lock_guard lock(mutex_);
            --unfinished_;
            finishedReadings_ += batch->results.size();
            // Once done is seen the caller may destroy the batch, so its results are counted first
            // and this thread leaves it alone afterwards.
            batch->done = true;
        }
        done_.notify_all();
    }
}

}  // namespace db
