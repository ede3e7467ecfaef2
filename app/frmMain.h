#pragma once

#include "app/DatabaseStartup.h"
#include "app/StartupChoices.h"
#include "app/StatusWindows.h"
#include "app/WindowPlacement.h"
#include "instrument/CodedReplyExchange.h"
#include "instrument/StartupHandshake.h"
#include "instrument/session/windows/frmMeasure.h"
#include "patients/CachedPatientList.h"
#include "widgets/Navigator.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class MDIBackground;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QStatusBar;
class QToolBar;
class frmSelectPatient;
class frmViewMeasurements;
namespace app { class ToolbarKeys; }
namespace instrument { class SerialPort; }
namespace options { struct FileProbes; }
namespace statistics { class frmViewStatistics; }
namespace reports {
class PrinterChoice;
class PrinterList;
}

// The multiple-document main window. Its menus and status bar are hidden when
// it loads, so the toolbar is the way in; child windows live in its window area.
class frmMain : public QMainWindow, public widgets::Navigator {
    Q_OBJECT
public:
    static constexpr int ToolbarButtonCount = 13;
    static constexpr int StatusPanelCount = 9;

    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The second half of start-up, run once before the window is first shown.
    // False when a fatal condition ended the program: the window has then been
    // unloaded already (without the quit question) and must not be shown.
    bool load();

    QMdiArea* mdiArea() const { return mdiArea_; }
    // The status-bar panels, the floating status message and the busy window,
    // handed to every window that shows them.
    widgets::StatusDisplay& statusDisplay() { return *statusWindows_; }
    instrument::SerialPort& comDataXfer() { return *comDataXfer_; }
    MDIBackground* MainBackground() const { return mainBackground_.get(); }

    // A toolbar button by its key ("measure") or by its index 1..13 (separators included).
    QAction* toolbarButton(const QString& key) const;
    QAction* toolbarButton(int index) const;
    QMenu* menu(const QString& name) const;
    // A menu item by its name ("mnuFilePrint"); a submenu's item is its menu's action.
    QAction* menuItem(const QString& name) const;

    // Enables or disables the commands that must wait while a measuring session
    // runs: measure, open, demonstration puff and options on the toolbar, and
    // their menu items with export and statistics. Export and Print on the
    // toolbar are left to the windows that own them.
    void EnableMainMenu(bool bEnable);

    // Brings the window to the front, restored when it was minimised (a second
    // start of the program asks for this).
    void activateFromOtherInstance();

    // Ends the program after a fatal start-up condition: the window is unloaded
    // without the quit question, the shutdown steps still run.
    void quit();

    // The instrument handshake of start-up with the cleaning reminder.
    void AttemptDeviceConnection();

    // Replaces the database routines that start-up uses (tests make them fail).
    void setDatabaseOperations(app::DatabaseStartup::Operations operations) {
        databaseOperations_ = std::move(operations);
    }
    // The instrument conversation of start-up: it runs on the lent port and
    // calls unitCodeFailed at once when the unit code went unanswered. Tests
    // give a result without an instrument, or the real conversation with
    // shorter waits.
    using DeviceHandshake =
        std::function<int(instrument::SerialPort& port, const std::function<void()>& unitCodeFailed)>;
    static DeviceHandshake standardHandshake(const instrument::HandshakeTimeouts& timeouts = {});
    void setDeviceHandshake(DeviceHandshake handshake) { deviceHandshake_ = std::move(handshake); }
    // How the program ends at once when another database file needs a restart
    // (tests note the end instead).
    using ProcessEnd = std::function<void()>;
    static ProcessEnd standardProcessEnd();
    void setProcessEnd(ProcessEnd end) { processEnd_ = std::move(end); }
    // The system is ending the program (a logout, a shutdown): what is left
    // of start-up does not prepare the instrument, and a measuring panel's
    // open cancel question is answered.
    void systemEndRequested();

    // Navigator: the roads between the subsystems' windows (frmMainNavigator.cpp).
    int choosePatient(widgets::PatientListMode mode) override;
    void openMeasuringPanel(int patientId) override;
    void openReview(int patientId, const QDateTime& sessionDate) override;
    void closeAllChildWindows() override;
    void enableMainMenu(bool enable) override { EnableMainMenu(enable); }
    void openCleaningDialog() override;
    bool openReportPrintDialog(const reports::ReviewPrintRequest& request) override;
    void openSessionPrintDialog(const std::vector<std::shared_ptr<session::Reading>>& readings) override;

    // The printer both print dialogs print on, chosen once for the run.
    reports::PrinterChoice& printerChoice();
    void enablePrint(bool enable) override;
    bool unitCodeError() const override { return bPCUnitcodeError; }
    bool showStoredSignal(const widgets::StoredSignalRequest& request) override;
    void closeSignalWindows(int measureId) override;

    // The measuring panel while a session runs.
    frmMeasure* measuringPanel() const { return measuringPanel_; }
    // How long a measuring panel waits for the instrument (tests shorten it).
    void setMeasureTimings(const MeasureTimings& timings) { measureTimings_ = timings; }
    // How long the cleaning dialog waits (tests shorten it).
    void setCleaningSettings(const instrument::CodedReplySettings& settings) { cleaningSettings_ = settings; }

    // Written by the instrument handshake when the unit code could not be set.
    bool bPCUnitcodeError = false;

private:
    // frmMainMenus.cpp: the toolbar, the hidden menus and the status bar.
    void createToolbar();
    void createMenus();
    void createStatusBar();
    void enableMenuItem(const QString& name, bool enable);
    QAction* addMenuItem(QMenu* menu, const QString& name, const QString& caption,
                         void (frmMain::*command)() = nullptr, const QKeySequence& shortcut = {});
    void tlbToolBar_ButtonClick(QAction* button);
    void setStatisticsMarks(bool on);

    // frmMainStartup.cpp: the second half of start-up, the instrument handshake
    // and the cleaning reminder.
    void prepareWindow();
    app::DatabasePathChoice readStartupSettings(int firstPort, QString& lineSettings);
    bool checkDatabaseFolder(QString& path);
    void applyLineSettings(const QString& text);
    bool quitStartup();
    void PromptPracticeInfo();
    void CheckCleanReminder();
    int ConnectToDevice();
    // Whether a COM port number names a port of this run's shared settings.
    static bool comPortExists(int port);
    void reportNotResponding();

    // frmMainNavigator.cpp: the child windows and the patient list.
    // A review window in the window area, loaded and wired; not yet showing a patient.
    frmViewMeasurements* newReviewWindow();
    // A child window in the window area, closed with its frame; shown by the caller.
    QMdiSubWindow* addChild(QWidget* child);
    void showChild(QWidget* child);
    // Closes the splash and the child windows before a command that needs the
    // window area to itself.
    void clearWindowArea();
    void loadPatientListHidden();
    frmSelectPatient& patientList();
    // Shows the patient list modally in a mode; false when the use ended
    // without a choice (its tag is not empty).
    bool showPatientList(widgets::PatientListMode mode);
    void keepKeysWhileOutOfUse(frmMeasure& panel);

    // frmMain.cpp: the window's own events, close and quit.
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool queryUnload();
    void unload();

    // frmMainCommands.cpp: the commands of the File, View, Window and Help menus.
    void NewMeasure();
    void NewQuickMeasure();
    void OpenPatient();
    void ReviewStatistics();
    void statisticsUnloaded();
    void printMeasurements();
    void about();
    void exitProgram();
    QRect areaBesidePanel() const;
    void cascade();
    void tileHorizontally();

    // frmMainTools.cpp: the commands of the Tools menu.
    void ShowExportWizard();
    void demoPuff();
    void options();
    options::FileProbes optionsFileProbes() const;

    QMdiArea* mdiArea_ = nullptr;
    QToolBar* tlbToolBar = nullptr;
    app::ToolbarKeys* toolbarKeys_ = nullptr;  // the window's child
    std::array<QAction*, ToolbarButtonCount> buttons_{};
    QStatusBar* staStatusBar = nullptr;
    std::array<QLabel*, StatusPanelCount> panels_{};
    std::unique_ptr<app::StatusWindows> statusWindows_;
    std::unique_ptr<instrument::SerialPort> comDataXfer_;
    std::unique_ptr<MDIBackground> mainBackground_;
    app::DatabaseStartup::Operations databaseOperations_ = app::DatabaseStartup::standardOperations();
    bool bForcedExit = false;
    bool systemEnding_ = false;
    bool unloaded_ = false;  // closed: the shutdown has run, the database is closed
    // As read at start; saved again when start-up ends before the window shows.
    std::optional<app::Placement> restoredPlacement_;
    QPointer<statistics::frmViewStatistics> statistics_;
    QPointer<frmMeasure> measuringPanel_;
    MeasureTimings measureTimings_;
    DeviceHandshake deviceHandshake_ = standardHandshake();
    ProcessEnd processEnd_ = standardProcessEnd();
    instrument::CodedReplySettings cleaningSettings_;
    // The patient list's rows, kept for the run; emptied at shutdown after the
    // list has been unloaded.
    patients::CachedPatientList CachedPatientList;
    QPointer<frmSelectPatient> frmSelectPatient_;
    std::unique_ptr<reports::PrinterList> printers_;
    std::unique_ptr<reports::PrinterChoice> printerChoice_;
};
