#pragma once

// The real main window with a quick measuring session on a stand-in
// instrument at COM3 (a pseudo-terminal), and helpers that take readings
// through the panel's own button.

#include "app/frmMain.h"
#include "instrument/SerialPort.h"
#include "instrument/session/windows/frmMeasure.h"
#include "tests/support/EventWaits.h"
#include "tests/support/InstrumentSimulator.h"
#include "tests/support/PersonClick.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/SettingsTestFolder.h"

#include <QAction>
#include <QPushButton>
#include <QTest>

#include <functional>

class QuickSessionTest : public SettingsFolderTest {
protected:
    void SetUp() override {
        SettingsFolderTest::SetUp();
        ASSERT_TRUE(sim.isOpen());
        main.comDataXfer().setPortMap(instrument::ComPortMap(
            [this](const QString& key) { return key == QStringLiteral("COM3") ? sim.devicePath() : QString(); }));
        main.comDataXfer().setCommPort(3);
        ASSERT_TRUE(main.comDataXfer().setSettings("115200,n,8,1"));
        MeasureTimings timings;
        timings.link.replyTimeOutMs = static_cast<int>(testing_support::kHangGuard.count());
        timings.link.quietMs = 60;
        main.setMeasureTimings(timings);
        main.show();
    }
    void quickMeasure() { main.findChild<QAction*>("mnuFileNewQuickMeasure")->trigger(); }

    // One reading through the panel's "one measure" button; true when the
    // session holds `count` readings and the panel is idle again.
    bool takeReading(int count) {
        frmMeasure* panel = main.measuringPanel();
        if (!panel) return false;
        if (!testing_support::clickAsPerson(panel->findChild<QPushButton*>("cmdOneMeasure"))) return false;
        return testing_support::waitUntil(
            [panel, count] { return panel->bIdle && panel->measuringSession().count() == count; });
    }

    testing_support::InstrumentSimulator sim;
    testing_support::ScriptedPrompts script;
    frmMain main;
};
