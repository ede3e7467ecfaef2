// The built program on a desktop, its measuring panel's 1X pressed with a key
// held for seconds while every core of the machine is hard at work: the
// window system sends the key's repeats as a release and a press with one time
// stamp, and however many of them the toolkit fails to mark, the key takes one
// reading.
#include "tests/desktop/ProgramOnADesktop.h"
#include "tests/session/ReadingRecord.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

using namespace desktop_tests;

// Every core of the machine kept busy for as long as it lives.
class BusyMachine {
public:
    BusyMachine() {
        const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < cores; ++i)
            workers_.emplace_back([this] {
                std::uint64_t n = 0;
                while (!stop_.load(std::memory_order_relaxed)) n = n * 6364136223846793005ULL + 1;
                sink_ += n;
            });
    }
    ~BusyMachine() {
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

// How long the person keeps the key down once the reading it took is over:
// the repeats of those seconds come to the panel back in use.
constexpr unsigned long kHeldOnMs = 3000;

class HeldKeysOnADesktop : public ProgramOnADesktop, public ::testing::WithParamInterface<const char*> {
protected:
    HeldKeysOnADesktop() : ProgramOnADesktop(QSize(1024, 768)) {}
};

}  // namespace

TEST_P(HeldKeysOnADesktop, AKeyHeldOn1XTakesOneReading) {
    const QString key = QString::fromLatin1(GetParam());
    start([](testing_support::InstrumentSimulator& s) {
        s.actAsFitInstrument(81, session_tests::readingRecord("R"), 100);
    });
    ASSERT_TRUE(mainWithTheKeys().found()) << "the main window never had the keys";
    ASSERT_TRUE(desktop_.client().pressKeys("Ctrl+Q"));
    ASSERT_TRUE(titled("Veltrano - Quick mode")) << "no quick session";
    // The panel tests the instrument under its floating message.
    ASSERT_TRUE(headrestAskedAfter("status")) << "the panel never tested the instrument";
    ASSERT_TRUE(XDesktop::waitFor([this] { return desktop_.client().toolWindows().isEmpty(); }))
        << "the panel never finished testing the instrument";
    // The panel opens with the keys on itself: the right eye's list, the
    // left eye's, then 1X.
    for (int tab = 0; tab < 3; ++tab) ASSERT_TRUE(desktop_.client().pressKeys("Tab"));
    {
        const BusyMachine busy;
        ASSERT_TRUE(desktop_.client().holdKeys(key));
        // Enter takes its reading as it goes down, Space as it is let go.
        if (key == "Return") {
            ASSERT_TRUE(headrestAskedAfter("remotemeas")) << "Enter took no reading";
        }
        QThread::msleep(kHeldOnMs);
        ASSERT_TRUE(desktop_.client().letGo(key));
    }
    ASSERT_TRUE(headrestAskedAfter("remotemeas")) << "the key took no reading";
    // Esc does nothing while the panel is out of use (a reading, the head
    // rest read after it): pressed until the session ends, it ends it once no
    // reading is under way.
    EXPECT_TRUE(XDesktop::waitFor([this] {
        return desktop_.client().pressKeys("Escape") && desktop_.client().mainWindows("Veltrano").size() == 1;
    })) << "the session never ended";
    EXPECT_EQ(readingsAsked(), 1);
}

INSTANTIATE_TEST_SUITE_P(EnterAndSpace, HeldKeysOnADesktop, ::testing::Values("Return", "space"));
