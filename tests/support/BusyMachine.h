/*
 * Loads the processor with spinning threads from construction until destruction, so that a test
 * can see how timing holds up under load.
 */
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace testing_support {

// Every core of the machine kept busy for as long as it lives.
class BusyMachine {
public:
    BusyMachine() {
        // hardware_concurrency() may return 0 when the number is unknown.
        const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < cores; ++i)
            workers_.emplace_back([this] {
                std::uint64_t n = 0;
                while (!stop_.load(std::memory_order_relaxed)) n = n * 6364136223846793005ULL + 1;
                // Using the result keeps the loop's arithmetic from being dropped as unused.
                sink_ += n;
            });
    }
    ~BusyMachine() {
        // Must come before the joins, which would otherwise never return.
        stop_ = true;
        for (std::thread& w : workers_) w.join();
    }
    BusyMachine(const BusyMachine&) = delete;
    BusyMachine& operator=(const BusyMachine&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> sink_{0};
    std::vector<std::thread> workers_;
};

}  // namespace testing_support
