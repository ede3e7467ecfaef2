#pragma once

// A measuring panel on a stand-in main window, talking to the instrument
// simulator over a pseudo-terminal, with a real database file and scripted
// prompts. The main window's roads to other subsystems are recorded.

#include "tests/session/ReadingRecord.h"
#include "tests/support/PersonClick.h"
#include "tests/support/DatabaseFiles.h"
#include "tests/support/EventWaits.h"
#include "tests/support/InstrumentSimulator.h"
#include "tests/support/RecordBuilder.h"
#include "tests/support/RecordingStatusDisplay.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/SettingsTestFolder.h"

#include "core/FormRegistry.h"
#include "instrument/SerialPort.h"
#include "instrument/session/windows/frmMeasure.h"
#include "instrument/session/windows/frmViewSignal.h"
#include "widgets/Navigator.h"

#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <functional>

namespace session_tests {

// The main window as the panel sees it: a window area, the toolbar buttons it
// switches, and the roads it takes, recorded.
class FakeMain : public QMainWindow, public widgets::Navigator {
public:
    FakeMain() {
        setObjectName("frmMain");
        area = new QMdiArea(this);
        setCentralWidget(area);
        QToolBar* bar = addToolBar("Toolbar");
        for (const char* key : {"measure", "open", "print", "export", "tools", "demopuff"})
            bar->addAction(QString::fromLatin1(key))->setObjectName(QString::fromLatin1(key));
        resize(1200, 800);
    }
    QAction* button(const char* key) const { return findChild<QAction*>(QString::fromLatin1(key)); }

    int choosePatient(widgets::PatientListMode mode) override {
        chosenModes.append(mode);
        return patientAnswer;
    }
    void openMeasuringPanel(int) override {}
    void openReview(int patientId, const QDateTime& sessionDate) override {
        reviews.append({patientId, sessionDate});
    }
    void closeAllChildWindows() override { area->closeAllSubWindows(); }
    void enableMainMenu(bool enable) override { mainMenuEnabled = enable; }
    void openSessionPrintDialog(const std::vector<std::shared_ptr<session::Reading>>& readings) override {
        QList<int> tags;
        for (const auto& r : readings) tags.append(r->Tag);
        sessionPrints.append(tags);
    }

    QMdiArea* area = nullptr;
    int patientAnswer = 0;
    QList<widgets::PatientListMode> chosenModes;
    QList<QPair<int, QDateTime>> reviews;
    bool mainMenuEnabled = true;
    QList<QList<int>> sessionPrints;  // the Tags each session print dialog was given
};

class PanelTest : public SettingsFolderTest {
protected:
    // A reply may take as long as the hang guard. A test of an instrument that
    // falls silent waits this long for a reply instead: room no stall fills
    // for the replies that do come.
    static constexpr int kAnsweredTimeOutMs = static_cast<int>(testing_support::kHangGuard.count());
    static constexpr int kSilenceTimeOutMs = testing_support::kBeyondAnyStallMs;

    void SetUp() override {
        SettingsFolderTest::SetUp();
        ASSERT_TRUE(sim.isOpen());
        testing_db::createSeeded(folder.file("vtn.mdb"), db);
        patient = testing_db::addPatient(db, "Doe, Jane");
        port.setCommPort(3);
        ASSERT_TRUE(port.setSettings("115200,n,8,1"));
        timings.link.replyTimeOutMs = kAnsweredTimeOutMs;
        timings.link.quietMs = 60;
        timings.link.pollMs = 5;
        timings.homeWaitSeconds = 0.05f;
        timings.headrestPauseSeconds = 0.03f;
        main.show();
    }
    void TearDown() override {
        if (panel) panel->unloadPanel();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        port.setPortOpen(false);
        SettingsFolderTest::TearDown();
    }

    void writeSetting(const QByteArray& section, const QByteArray& line) {
        writeRaw(settingsPath(), "[" + section + "]\r\n" + line + "\r\n");
    }

    // Opens the panel the way the main window does; true when it is idle afterwards.
    bool open(int patientId) {
        app::appContext().CurrentPatientID = patientId;
        panel = new frmMeasure(main, main, status, db, app::appContext(),
                               panelPrompts ? *panelPrompts : static_cast<app::Prompts&>(prompts), forms, timings);
        panel->load();
        panel->InitializeComDataXfer(port);
        if (panel->OpenRS232(true) != 0) return false;
        panel->show();
        panel->Initialize();
        return panel && panel->bIdle && panel->bDeviceReady;
    }

    template <typename T = QPushButton>
    T* control(const char* name) const { return panel->findChild<T*>(QString::fromLatin1(name)); }
    // Presses a control of the panel; false (the test failed, naming the
    // control) when a person could not. What a test checks after a press
    // depends on it, so callers end the test there: ASSERT_TRUE(click(...)).
    [[nodiscard]] bool click(const char* name) { return testing_support::clickAsPerson(inView(control(name))); }
    // A control of the panel's pages, scrolled into view as a person scrolls to it.
    template <typename T>
    T* inView(T* w) const {
        if (auto* pages = panel->findChild<QScrollArea*>("scrPages"); pages && w) pages->ensureWidgetVisible(w);
        return w;
    }

    // Lets events run until the condition holds; false only when the panel hangs.
    static bool waitFor(const std::function<bool()>& done) { return testing_support::waitUntil(done); }

    int rows(const char* list) const { return control<QTreeWidget>(list)->topLevelItemCount(); }

    testing_db::Folder folder;
    db::Database db;
    int patient = 0;
    testing_support::InstrumentSimulator sim;
    instrument::SerialPort port{instrument::ComPortMap(
        [this](const QString& key) { return key == QStringLiteral("COM3") ? sim.devicePath() : QString(); })};
    testing_support::ScriptedPrompts prompts;
    app::Prompts* panelPrompts = nullptr;  // what the panel opened next shows its messages with; prompts when null
    testing_support::RecordingStatusDisplay status;
    app::FormRegistry forms;
    MeasureTimings timings;
    FakeMain main;
    QPointer<frmMeasure> panel;
};

}  // namespace session_tests
