// The second half of start-up: the window prepared, the settings of the run
// read, the database opened, the practice asked for, the instrument prepared
// and the patient list loaded.
#include "app/frmMain.h"
#include "widgets/BoxAnswers.h"

#include "app/DatabaseConnection.h"
#include "app/MDIBackground.h"
#include "app/StartupChoices.h"
#include "app/WindowPlacement.h"
#include "app/frmSplash.h"
#include "core/AppContext.h"
#include "core/IniFile.h"
#include "core/Paths.h"
#include "core/PlotOptions.h"
#include "core/Prompts.h"
#include "core/SettingsCatalog.h"
#include "instrument/ComPortMap.h"
#include "instrument/SerialPort.h"
#include "instrument/session/CleanReminder.h"
#include "options/OptionsSettings.h"
#include "options/windows/frmPractice.h"
#include "resources/ScenePictures.h"
#include "widgets/LocaleFont.h"
#include "widgets/WaitCursor.h"

#include <QMenuBar>
#include <QStatusBar>

bool frmMain::load() {
    app::ApplyLocaleFont(this);
    const int firstPort = app::FirstExistingPort(comPortExists);
    bForcedExit = false;
    prepareWindow();
    app::ResetPlotOptions(app::appContext());
    QString lineSettings;
    const app::DatabasePathChoice choice = readStartupSettings(firstPort, lineSettings);
    QString path = choice.path;
    if (!checkDatabaseFolder(path)) return quitStartup();
    applyLineSettings(lineSettings);
    app::DatabaseStartup database(db::DBConnection(), *statusWindows_, databaseOperations_);
    if (database.run(path, choice.firstStart) != app::DatabaseStartup::Outcome::Opened) return quitStartup();
    // Stored only once the file is there: a first start that was cut short is
    // a first start again, not a missing database.
    if (choice.writeBack && database.path() == choice.path)
        app::WriteSetting(app::appContext(), app::settings::DBFileName, path);
    app::appContext().CurrentPatientID = 0;
    PromptPracticeInfo();
    if (!systemEnding_) AttemptDeviceConnection();
    app::appContext().bPatientListDirty = false;
    loadPatientListHidden();
    return true;
}

bool frmMain::quitStartup() {
    quit();
    return false;
}

bool frmMain::comPortExists(int port) {
    return instrument::ComPortExists(port, instrument::ComPortMap::fromSharedSettings(app::appContext()));
}

// Menus and status bar out of sight, the toolbar's demonstration puff shown,
// the pop-up keyboard off, the remembered placement and the background picture.
void frmMain::prepareWindow() {
    for (const char* name : {"mnuFile", "mnuEdit", "mnuView", "mnuTools", "mnuWindow", "mnuHelp"})
        menu(QString::fromLatin1(name))->menuAction()->setVisible(false);
    menuBar()->setVisible(false);
    staStatusBar->setVisible(false);
    for (int index : {7, 8, 9}) toolbarButton(index)->setVisible(true);
    app::appContext().bShowKeyboard = false;
    restoredPlacement_ = app::RestoreWindowPlacement(app::appContext(), this);
    mainBackground_ = std::make_unique<MDIBackground>();
    mainBackground_->setClient(this);
    mainBackground_->setGraphic(resources::BackgroundPicture());
    mainBackground_->setGraphicPosition(MDIBackground::Stretched);
    mainBackground_->setAutoRefresh(true);
}

// The database path (to be stored back when none was stored), the serial port
// and the line settings, which are rewritten at every start.
app::DatabasePathChoice frmMain::readStartupSettings(int firstPort, QString& lineSettings) {
    app::IniFile ini;
    ini.setPath(app::SettingsFilePath(app::appContext()));
    ini.setSection(QString::fromLatin1(app::settings::DBFileName.section));
    ini.setKey(QString::fromLatin1(app::settings::DBFileName.key));
    QString stored = ini.Value();
    if (!ini.Success()) stored.clear();
    const QString defaultPath = app::GetShortPath(app::DefaultDatabasePath(app::appContext()));
    const app::DatabasePathChoice choice =
        app::ChooseDatabasePath(stored, defaultPath, app::FileExists(defaultPath));

    ini.setSection(QString::fromLatin1(app::settings::Port.section));
    ini.setKey(QString::fromLatin1(app::settings::Port.key));
    const app::PortChoice port = app::ChoosePort(firstPort, ini.Value());
    app::appContext().ComPortNumber = port.comPortNumber;
    if (port.setControl) comDataXfer_->setCommPort(port.comPortNumber);

    ini.setKey(QString::fromLatin1(app::settings::SerialSettings.key));
    ini.setValue(app::DefaultSerialSettings);
    ini.setDefault(app::DefaultSerialSettings);
    lineSettings = ini.Value();
    return choice;
}

// A database folder that cannot be reached: the default location, or the end.
bool frmMain::checkDatabaseFolder(QString& path) {
    const QString folder = app::GetFolderPart(path);
    if (app::FolderExists(folder)) return true;
    app::CloseSplash();
    const app::MsgResult answer = app::prompts().message(app::FolderQuestionText(app::IsNetworkPath(folder)),
                                                         app::MsgButtons::YesNo, app::MsgIcon::Question);
    if (answer != app::MsgResult::Yes) return false;
    path = app::GetShortPath(app::DefaultDatabasePath(app::appContext()));
    app::WriteSetting(app::appContext(), app::settings::DBFileName, path);
    return true;
}

void frmMain::applyLineSettings(const QString& text) {
    if (!comDataXfer_->setSettings(text)) comDataXfer_->setSettings(app::DefaultSerialSettings);
}

// Asks for the practice's name and doctor when either is missing (a name of
// blanks counts as given); start-up goes on whatever the answer.
void frmMain::PromptPracticeInfo() {
    const QString settings = app::SettingsFilePath(app::appContext());
    const options::PracticeNames names = options::ReadPracticeNames(settings);
    if (!names.doctorName.isEmpty() && !names.practiceName.isEmpty()) return;
    app::CloseSplash();
    options::frmPractice dialog(settings, this);
    app::RunToAnswer(dialog);
}

// Prepares the instrument before the user can do anything; the window stays
// disabled meanwhile, as the handshake runs no window events.
void frmMain::AttemptDeviceConnection() {
    setEnabled(false);
    int result = instrument::HandshakeDone;
    {
        app::WaitCursor busy;
        result = ConnectToDevice();
    }
    bPCUnitcodeError = result == instrument::HandshakeUnitCodeNotSet;
    if (bPCUnitcodeError) {
        app::prompts().message(QStringLiteral("Error setting VTN PC unitcode. Please check your device or serial "
                                              "connection and restart the program."),
                               app::MsgButtons::OK, app::MsgIcon::Critical);
        enableMenuItem(QStringLiteral("mnuFileMeasure"), false);
        toolbarButton(QStringLiteral("measure"))->setEnabled(false);
    }
    statusWindows_->HideStatusMessage();
    setEnabled(true);
    if (result != instrument::HandshakeNotResponding) CheckCleanReminder();
}

int frmMain::ConnectToDevice() {
    const int result = deviceHandshake_(*comDataXfer_, [] { app::CloseSplash(); });
    if (result == instrument::HandshakeNotResponding) {
        statusWindows_->HideStatusMessage();
        app::CloseSplash();
        reportNotResponding();
    }
    return result;
}

frmMain::DeviceHandshake frmMain::standardHandshake(const instrument::HandshakeTimeouts& timeouts) {
    return [timeouts](instrument::SerialPort& port, const std::function<void()>& unitCodeFailed) {
        return instrument::ConnectToDevice(port, timeouts, unitCodeFailed);
    };
}

void frmMain::reportNotResponding() {
    app::prompts().message(frmMeasure::NotRespondingText(), app::MsgButtons::OK, app::MsgIcon::Critical);
}

// Every 30 days, the cleaning dialog; the first run only records the day.
void frmMain::CheckCleanReminder() {
    session::CheckCleanReminder({app::PreferencesFilePath(app::appContext()), QDate::currentDate()},
                                [] { app::CloseSplash(); }, [this] { openCleaningDialog(); });
}
