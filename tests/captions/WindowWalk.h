#pragma once

// Every window of the program, made offscreen with what the windows are made
// with: a settings folder, a database file with one patient and its measure,
// the scripted prompts.
#include "tests/support/DatabaseFiles.h"
#include "tests/support/RecordingStatusDisplay.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/SettingsTestFolder.h"

#include "core/FormRegistry.h"
#include "patients/CachedPatientList.h"
#include "reports/PrinterChoice.h"
#include "reports/PrinterList.h"
#include "widgets/Navigator.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

// The main window's roads, taken nowhere: the windows are only looked at.
struct NoRoads : widgets::Navigator {
    int choosePatient(widgets::PatientListMode) override { return 0; }
    void openMeasuringPanel(int) override {}
    void openReview(int, const QDateTime&) override {}
    void closeAllChildWindows() override {}
    void enableMainMenu(bool) override {}
};

class WindowWalk : public SettingsFolderTest {
protected:
    void SetUp() override;

public:
    testing_db::Folder folder;
    db::Database db;
    int patient = 0;
    testing_support::ScriptedPrompts prompts;
    app::FormRegistry forms;
    NoRoads navigator;
    testing_support::RecordingStatusDisplay status;
    patients::CachedPatientList cache;
    QMainWindow main;  // the measuring panel's host
    reports::FixedPrinterList printers{{"Office Laser"}, "Office Laser"};
    std::unique_ptr<reports::PrinterChoice> printerChoice;
};

using Make = std::function<std::unique_ptr<QWidget>(WindowWalk&)>;

struct WindowEntry {
    const char* name;
    Make make;  // makes the window and runs its load step, if any
};

// Every window of the program. A window added to the program gets its row there.
const std::vector<WindowEntry>& everyWindow();

// The window of that name, made as everyWindow() makes it; null when there is none.
std::unique_ptr<QWidget> makeWindow(WindowWalk& walk, const char* name);

void PrintTo(const WindowEntry& entry, std::ostream* os);
