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
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

int RescorePool::allCores() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

namespace {
void rescoreBatch(RescorePool::Batch& batch) {
    batch.results.resize(batch.readings.size());
    std::transform(batch.readings.begin(), batch.readings.end(), batch.results.begin(), RescoreReading);
    std::vector<StoredReading>().swap(batch.readings);
}
}  // namespace

void RescorePool::submit(Batch* batch) {
    if (threads_.empty()) {
        rescoreBatch(*batch);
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
        rescoreBatch(*batch);
        {
            std::lock_guard lock(mutex_);
            --unfinished_;
            finishedReadings_ += batch->results.size();
            batch->done = true;
        }
        done_.notify_all();
    }
}

}  // namespace db
