// A key held on the measuring panel's 1X takes one reading, whether or not
// the toolkit marks the repeats that come once the panel is back in use; two
// presses take two.
#include "tests/app/QuickSession.h"
#include "tests/session/SessionFixture.h"
#include "tests/support/KeyboardKeys.h"
#include "tests/support/PersonKeys.h"
#include "tests/support/WindowManagerStandIn.h"

#include <QApplication>

namespace {

using testing_support::KeyboardKey;
using testing_support::Repeats;

class HeldKeyOnThePanelTest : public QuickSessionTest {
protected:
    void SetUp() override {
        QuickSessionTest::SetUp();
        MeasureTimings timings;
        timings.link.replyTimeOutMs = static_cast<int>(testing_support::kHangGuard.count());
        timings.link.quietMs = 60;
        timings.homeWaitSeconds = 0.05f;
        main.setMeasureTimings(timings);
    }
    // What a window manager does for a window shown: it gets the keys.
    [[nodiscard]] bool mainActive() {
        main.activateWindow();
        return testing_support::waitUntil([this] {
            return QApplication::activeWindow() == &main && QGuiApplication::focusWindow() == main.windowHandle();
        });
    }
    // Readings the instrument was asked for.
    qsizetype readingsAsked() const {
        return sim.commands().count("remotemeas") + sim.commands().count("remotemeasnohome");
    }
};

TEST_F(HeldKeyOnThePanelTest, AKeyHeldOn1XTakesOneReadingAndTwoPressesTakeTwo) {
    const testing_support::WindowManagerStandIn windowManager;  // the floating message takes no keys
    const struct {
        const char* what;
        KeyboardKey key;
        int presses;
        int repeats;  // of each press, all with the panel back in use
        Repeats how;
        int readings;
    } cases[] = {
        {"Enter held through the reading", testing_support::kReturnKey, 1, 6, Repeats::Unmarked, 1},
        {"Space held through the reading", testing_support::kSpaceKey, 1, 6, Repeats::Unmarked, 1},
        {"Enter held, repeats marked", testing_support::kReturnKey, 1, 6, Repeats::Marked, 1},
        {"Space held, repeats marked", testing_support::kSpaceKey, 1, 6, Repeats::Marked, 1},
        {"Enter pressed twice", testing_support::kReturnKey, 2, 0, Repeats::Unmarked, 2},
        {"Space pressed twice", testing_support::kSpaceKey, 2, 0, Repeats::Unmarked, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim.actAsFitInstrument(81, session_tests::readingRecord("R"), 60);
        const qsizetype askedBefore = readingsAsked();
        quickMeasure();
        frmMeasure* panel = main.measuringPanel();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(mainActive());
        ASSERT_TRUE(testing_support::tabTo("cmdOneMeasure"));
        const auto readingDone = [&](int readings) {
            return testing_support::waitUntil([&] {
                return panel->bIdle && !panel->controlsOutOfUse() && main.isEnabled() &&
                       panel->measuringSession().count() >= readings;
            });
        };
        for (int press = 0; press < c.presses; ++press) {
            // Each repeat comes once a reading its key started is over.
            testing_support::holdKey(c.key, c.repeats, c.how, [&] {
                if (readingsAsked() > askedBefore + press) readingDone(press + 1);
            });
            ASSERT_TRUE(readingDone(press + 1));
        }
        testing_support::letTimersDueWithin(300);
        EXPECT_EQ(readingsAsked() - askedBefore, c.readings);
        EXPECT_EQ(panel->measuringSession().count(), c.readings);
        panel->unloadPanel();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
