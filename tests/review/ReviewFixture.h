#pragma once

#include "core/AppContext.h"
#include "core/FormRegistry.h"
#include "review/windows/frmViewMeasurements.h"
#include "tests/support/DatabaseFiles.h"
#include "tests/support/RecordingStatusDisplay.h"
#include "tests/support/ScriptedPrompts.h"
#include "reports/ReviewPrintRequest.h"
#include "widgets/Navigator.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>

#include <functional>

#include <memory>
#include <vector>

class QMdiArea;
class QMenu;

namespace review_tests {

// One stored measure as the measuring session writes it; what a test does not
// set takes a plausible value.
struct Reading {
    QString eye = "R";
    QDateTime session = QDateTime(QDate(2024, 3, 5), QTime(10, 15, 30));
    QDateTime measured;   // the session time when empty
    int number = 1;
    double ws = 8;
    double iopcc = 15, iopg = 14, ch = 10, crf = 10;
    bool best = false;
    QVariant timeIn = 7.5, timeOut = 20.0;
    QString meds, conditions, notes1, notes2;
    QVariant pcSoftware = QStringLiteral("5.02");
    QVariant indexes;     // 37 "." numbers when empty
    QVariant generation = QStringLiteral("K7");
    std::vector<QVariant> averages;  // IA_IOPCC, IA_IOPG, IA_CH, IA_CRF, IA_WS, SA_... (10) or none
    QVariant applanation;  // a bell curve when empty
    QVariant pressure;     // a bell curve when empty
};

int addReading(db::Database& db, int patientId, const Reading& r);

// 400 samples of a bell around sample `peak`, as stored text.
QString bellSamples(int peak, int height);
// The 37 waveform values (item i is 0.5 + i) as stored text.
QString waveformValues(int count = 37);

int addGroupPatient(db::Database& db, const QString& name, bool readOnlyGroup);

// The main window's roads, recorded.
struct NavigatorDouble : widgets::Navigator {
    int choosePatient(widgets::PatientListMode) override { return 0; }
    void openMeasuringPanel(int patientId) override { measuringPanels.push_back(patientId); }
    void openReview(int, const QDateTime&) override {}
    void closeAllChildWindows() override;
    void enableMainMenu(bool) override {}
    void enablePrint(bool enable) override { printEnabled = enable; }
    bool unitCodeError() const override { return unitCode; }
    bool openReportPrintDialog(const reports::ReviewPrintRequest& request) override {
        printRequests.push_back(request);
        return false;
    }
    bool showStoredSignal(const widgets::StoredSignalRequest& request) override {
        signals_.push_back(request);
        return true;
    }
    void closeSignalWindows(int measureId) override { closedSignals.push_back(measureId); }

    std::vector<int> measuringPanels;
    std::vector<int> closedSignals;
    std::vector<reports::ReviewPrintRequest> printRequests;
    std::vector<widgets::StoredSignalRequest> signals_;
    bool printEnabled = false;
    bool unitCode = false;
    int closeAllCount = 0;
    QWidget* child = nullptr;  // closed by closeAllChildWindows
};

// A real database file and settings folder, the scripted prompts and a
// review window over them, shown offscreen.
class ReviewWindowTest : public testing_db::SeededFile {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes, loads and shows the window for a patient; the result of LoadMeasurements.
    // Given a window area, the window opens maximised in it, as the main window shows it.
    bool open(int patientId, QMdiArea* area = nullptr);
    frmViewMeasurements& win() { return *window; }

    template <typename T>
    T* control(const QString& name) {
        T* c = window->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    // A press as a person makes it, on a panel's control after unfolding the panel.
    // Presses as a person does; false when a person could not (the test has
    // failed, naming the control), so a test ends there: ASSERT_TRUE(click(...)).
    [[nodiscard]] bool click(const QString& buttonName);
    [[nodiscard]] bool unfoldPanelOf(QWidget* control);
    [[nodiscard]] bool clickRow(int row);        // on the row, outside its check box
    [[nodiscard]] bool clickCheckBox(int row);   // on the row's check box
    // A right click on the row; once its menu is up `onMenu` acts on it and
    // closes it. False when the press was refused or no menu came.
    [[nodiscard]] bool rightClickRow(int row, const std::function<void(QMenu*)>& onMenu);
    // The item of that caption chosen from the row's menu with the mouse.
    [[nodiscard]] bool chooseFromRowMenu(int row, const QString& caption);
    [[nodiscard]] bool selectTab(int index);     // 0 Results, 1 History
    [[nodiscard]] bool chooseView(int index);    // 0 Waveform, 1 Overlay, 2 Sequential
    QString text(const QString& labelName);
    std::vector<bool> checks() const;
    std::vector<int> overlay() const;

    app::AppContext context;
    testing_support::ScriptedPrompts prompts;
    app::FormRegistry forms;
    NavigatorDouble navigator;
    testing_support::RecordingStatusDisplay status;
    std::unique_ptr<frmViewMeasurements> window;
    QString shared, user;
};

}  // namespace review_tests
