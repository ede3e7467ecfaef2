#pragma once

// The real main window with a quick measuring session on a stand-in
// instrument at COM3 (a pseudo-terminal), and helpers that open a session
// and take readings through the panel's own button.

#include "app/frmMain.h"
#include "instrument/SerialPort.h"
#include "instrument/session/windows/frmMeasure.h"
#include "tests/app/ModalWatch.h"
#include "tests/support/EventWaits.h"
#include "tests/support/InstrumentSimulator.h"
#include "tests/support/PersonClick.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/SettingsTestFolder.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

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
    // Measure, then Quick Measure on the patient list, with the mouse. The
    // window manager gives the main window back its activation once the list
    // has gone, while the panel is opening. True when the panel is up.
    [[nodiscard]] bool openQuickSessionByMouse() {
        return openSessionByMouse([](QWidget* list) { clickButton(list, "cmdQuickMeasure"); });
    }
    // Measure, then the steps on the patient list, which open a session.
    [[nodiscard]] bool openSessionByMouse(const std::function<void(QWidget*)>& onList) {
        ModalWatch list("frmSelectPatient", [this, onList](QWidget* w) {
            QTimer::singleShot(0, &main, [this] { QApplication::setActiveWindow(&main); });
            onList(w);
        });
        auto* bar = main.findChild<QToolBar*>("tlbToolBar");
        if (!testing_support::clickAsPerson(bar->widgetForAction(main.toolbarButton("measure")))) return false;
        EXPECT_EQ(list.shown, 1);
        return list.shown == 1 && main.measuringPanel() != nullptr;
    }
    // The instrument's waits cut short: the return home, the pause in a
    // head-rest report; a silence is taken for one after the reply time-out.
    void shortenInstrumentWaits(int replyTimeOutMs = static_cast<int>(testing_support::kHangGuard.count())) {
        MeasureTimings timings;
        timings.link.replyTimeOutMs = replyTimeOutMs;
        timings.link.quietMs = 60;
        timings.homeWaitSeconds = 0.05f;
        timings.headrestPauseSeconds = 0.03f;
        main.setMeasureTimings(timings);
    }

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
