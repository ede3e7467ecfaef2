#pragma once

// The main window made once the test's folders are set up, so that it finds
// its settings (its ports among them) in them; start() loads and shows it.
#include "instrument/session/windows/frmMeasure.h"
#include "tests/app/MainWithoutInstrument.h"
#include "tests/app/StartupFixture.h"

#include <memory>

class MainOnTestFolders : public StartupTest {
protected:
    void TearDown() override {
        owned_.reset();
        StartupTest::TearDown();
    }
    void start(const MeasureTimings& timings = {}) {
        owned_ = std::make_unique<MainWithoutInstrument>();
        window = owned_.get();
        window->setMeasureTimings(timings);
        ASSERT_TRUE(window->load());
        window->show();
        script.clear();
    }

    std::unique_ptr<MainWithoutInstrument> owned_;
    MainWithoutInstrument* window = nullptr;
};
