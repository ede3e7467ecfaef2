#pragma once

#include "tests/app/MainWithoutInstrument.h"
#include "tests/app/StartupFixture.h"

#include <memory>

// The main window started on fresh data folders and shown, no instrument attached.
class ShownMainWindowTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        main = std::make_unique<MainWithoutInstrument>();
        ASSERT_TRUE(main->load());
        main->show();
    }
    void TearDown() override {
        main.reset();  // before the database closes
        StartupTest::TearDown();
    }

    std::unique_ptr<frmMain> main;
};
