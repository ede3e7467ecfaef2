#include "app/frmMain.h"

#include "core/AppContext.h"
#include "core/FormRegistry.h"
#include "core/IniFile.h"
#include "core/Paths.h"
#include "core/PlotOptions.h"
#include "core/Prompts.h"
#include "core/SettingsCatalog.h"
#include "core/Twips.h"
#include "app/MDIBackground.h"
#include "app/StartupChoices.h"
#include "app/WindowPlacement.h"
#include "app/frmSplash.h"
#include "widgets/AppServices.h"
#include "widgets/LocaleFont.h"
#include "app/DatabaseConnection.h"
#include "app/ExportWizardServices.h"
#include "database/MeasurementDatabase.h"
#include "database/engine/Database.h"
#include "database/windows/DriveType.h"
#include "options/OptionsSettings.h"
#include "statistics/windows/frmViewStatistics.h"
#include "options/windows/frmAbout.h"
#include "options/windows/frmOptions.h"
#include "options/windows/frmPractice.h"
#include "instrument/ComPortMap.h"
#include "instrument/SerialPort.h"
#include "instrument/session/CleanReminder.h"
#include "instrument/session/windows/frmCleanMessage.h"
#include "instrument/session/windows/frmMeasure.h"
#include "instrument/session/windows/frmPuff.h"
#include "widgets/WaitCursor.h"
#include "patients/windows/frmSelectPatient.h"
#include "reports/PrinterChoice.h"
#include "reports/PrinterList.h"
#include "reports/windows/frmPrint.h"
#include "reports/windows/frmPrint2.h"
#include "instrument/session/windows/frmViewSignal.h"
#include "resources/ScenePictures.h"
#include "resources/ToolbarPictures.h"
#include "review/windows/frmViewMeasurements.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <cstdlib>
#include <QHelpEvent>
#include <QLabel>
#include <QMdiArea>
#include <QPointer>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {

struct ToolbarEntry {
    const char* key;  // nullptr: a separator
    const char* caption;
    int image;
    const char* toolTip;  // nullptr: none
};

constexpr ToolbarEntry ToolbarEntries[frmMain::ToolbarButtonCount] = {
    {"measure", "Measure", 1, nullptr},  {"open", "Open", 2, "Open"},
    {nullptr, nullptr, 0, nullptr},      {"print", "Print", 3, "Print"},
    {nullptr, nullptr, 0, nullptr},      {"export", "Export", 4, "Export"},
    {nullptr, nullptr, 0, nullptr},      {"demopuff", "Demo puff", 5, nullptr},
    {nullptr, nullptr, 0, nullptr},      {"tools", "Options", 6, nullptr},
    {nullptr, nullptr, 0, nullptr},      {"about", "About", 7, nullptr},
    {nullptr, nullptr, 0, nullptr}};

QIcon toolbarIcon(int image) {
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(resources::ToolbarImage(image)), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(resources::ToolbarImage(image, true)), QIcon::Active);
    return icon;
}

// Buttons whose command has no tooltip show none (Qt would fall back to the caption).
class NoCaptionToolTips : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::ToolTip) {
            auto* button = qobject_cast<QToolButton*>(watched);
            if (button && button->defaultAction() &&
                button->defaultAction()->property("noToolTip").toBool())
                return true;
        }
        return QObject::eventFilter(watched, e);
    }
};

// Where COM1..COM16 live: the [Device] keys of this run's shared settings.
instrument::ComPortMap comPortMap() { return instrument::ComPortMap::fromSharedSettings(app::appContext()); }
bool comPortExists(int port) { return instrument::ComPortExists(port, comPortMap()); }
}  // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName("frmMain");
    setWindowTitle(app::ApplicationTitle);
    setWindowIcon(QIcon(QPixmap::fromImage(resources::ProgramIcon())));
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName("mdiArea");
    setCentralWidget(mdiArea_);
    move(app::TwipsToPixels(120), app::TwipsToPixels(750));
    resize(app::TwipsToPixels(11760), app::TwipsToPixels(8130));
    comDataXfer_ = std::make_unique<instrument::SerialPort>(comPortMap());
    createToolbar();
    createMenus();
    createStatusBar();
    app::forms().add(this);
}

frmMain::~frmMain() = default;

void frmMain::createToolbar() {
    tlbToolBar = addToolBar(QStringLiteral("Toolbar"));
    tlbToolBar->setObjectName("tlbToolBar");
    tlbToolBar->setMovable(false);
    tlbToolBar->setFloatable(false);
    tlbToolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    tlbToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tlbToolBar->setIconSize(QSize(resources::ToolbarImageSize, resources::ToolbarImageSize));
    tlbToolBar->setFixedHeight(app::TwipsToPixels(690));
    // Tight buttons, so that the caption under the picture fits the bar's height.
    tlbToolBar->setStyleSheet(QStringLiteral("QToolBar { padding: 0px; spacing: 1px; }"
                                             "QToolButton { padding: 0px 6px; margin: 0px; }"));
    auto* filter = new NoCaptionToolTips(this);
    for (int i = 0; i < ToolbarButtonCount; ++i) {
        const ToolbarEntry& entry = ToolbarEntries[i];
        QAction* button = entry.key ? tlbToolBar->addAction(toolbarIcon(entry.image), entry.caption)
                                    : tlbToolBar->addSeparator();
        if (entry.key) {
            button->setObjectName(QString::fromLatin1(entry.key));
            button->setToolTip(entry.toolTip ? QString::fromLatin1(entry.toolTip) : QString());
            button->setProperty("noToolTip", entry.toolTip == nullptr);
            if (QWidget* w = tlbToolBar->widgetForAction(button)) w->installEventFilter(filter);
        }
        buttons_[static_cast<size_t>(i)] = button;
    }
    toolbarButton(QStringLiteral("print"))->setEnabled(false);
    connect(tlbToolBar, &QToolBar::actionTriggered, this, &frmMain::tlbToolBar_ButtonClick);
}

QAction* frmMain::addMenuItem(QMenu* menu, const QString& name, const QString& caption,
                              void (frmMain::*command)(), const QKeySequence& shortcut) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    // The menus are hidden for the run, and a hidden menu's shortcuts do not
    // act: the toolbar stays the one way in.
    item->setShortcut(shortcut);
    if (command) connect(item, &QAction::triggered, this, command);
    return item;
}

void frmMain::createMenus() {
    auto topMenu = [this](const char* name, const char* caption) {
        QMenu* m = menuBar()->addMenu(QString::fromLatin1(caption));
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        return m;
    };
    QMenu* file = topMenu("mnuFile", "&File");
    QMenu* measure = file->addMenu(QStringLiteral("&Measure"));
    measure->setObjectName("mnuFileMeasure");
    measure->menuAction()->setObjectName("mnuFileMeasure");
    addMenuItem(measure, "mnuFileNewQuickMeasure", "&Quick", &frmMain::NewQuickMeasure, QKeySequence("Ctrl+Q"));
    addMenuItem(measure, "mnuFileNewNormalMeasure", "&Normal", &frmMain::NewMeasure, QKeySequence("Ctrl+M"));
    addMenuItem(file, "mnuFileOpen", "&Open...", &frmMain::OpenPatient, QKeySequence("Ctrl+O"));
    file->addSeparator();
    addMenuItem(file, "mnuFilePrint", "Print", &frmMain::printMeasurements, QKeySequence("Ctrl+P"))
        ->setEnabled(false);
    file->addSeparator();
    addMenuItem(file, "mnuFileExit", "E&xit", &frmMain::exitProgram);

    topMenu("mnuEdit", "&Edit");
    QMenu* view = topMenu("mnuView", "&View");
    addMenuItem(view, "mnuViewStats", "&Statistics", &frmMain::ReviewStatistics)->setCheckable(true);
    QMenu* tools = topMenu("mnuTools", "&Tools");
    addMenuItem(tools, "mnuToolsDemoPuff", "&Demo Puff...", &frmMain::demoPuff);
    tools->addSeparator();
    addMenuItem(tools, "mnuToolsExport", "&Export...", &frmMain::ShowExportWizard);
    tools->addSeparator();
    addMenuItem(tools, "mnuToolsOptions", "&Options...", &frmMain::options);
    QMenu* window = topMenu("mnuWindow", "&Window");
    addMenuItem(window, "mnuWindowCascade", "&Cascade", &frmMain::cascade);
    addMenuItem(window, "mnuWindowTileHorz", "Tile Horizontal", &frmMain::tileHorizontally);
    addMenuItem(window, "mnuWindowVert", "Tile Vertical");
    QMenu* help = topMenu("mnuHelp", "&Help");
    addMenuItem(help, "mnuHelpAbout", "&About...", &frmMain::about);
    menu(QStringLiteral("mnuEdit"))->menuAction()->setVisible(false);
}

void frmMain::createStatusBar() {
    staStatusBar = new QStatusBar(this);
    staStatusBar->setObjectName("staStatusBar");
    for (int i = 0; i < StatusPanelCount; ++i) {
        auto* panel = new QLabel(staStatusBar);
        panel->setObjectName(QStringLiteral("Panels(%1)").arg(i + 1));
        staStatusBar->addWidget(panel, 1);
        panels_[static_cast<size_t>(i)] = panel;
    }
    setStatusBar(staStatusBar);
    statusWindows_ = std::make_unique<app::StatusWindows>(app::forms(), staStatusBar);
}

QAction* frmMain::toolbarButton(const QString& key) const {
    for (QAction* button : buttons_)
        if (button && !key.isEmpty() && button->objectName() == key) return button;
    return nullptr;
}

QAction* frmMain::toolbarButton(int index) const {
    return (index >= 1 && index <= ToolbarButtonCount) ? buttons_[static_cast<size_t>(index - 1)] : nullptr;
}

QMenu* frmMain::menu(const QString& name) const { return menuBar()->findChild<QMenu*>(name); }

QAction* frmMain::menuItem(const QString& name) const { return menuBar()->findChild<QAction*>(name); }

// A submenu item follows its menu's enabled state, which enabling the main
// window passes down to it; so the menu itself is disabled, and the state
// lasts.
void frmMain::enableMenuItem(const QString& name, bool enable) {
    if (QMenu* submenu = menu(name)) submenu->setEnabled(enable);
    else if (QAction* item = menuItem(name)) item->setEnabled(enable);
}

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
    if (database.run(path, choice.firstStart) == app::DatabaseStartup::Outcome::Quit) return quitStartup();
    // Stored only once the file is there: a first start that was cut short is
    // a first start again, not a missing database.
    if (choice.writeBack && database.path() == choice.path)
        app::WriteSetting(app::appContext(), app::settings::DBFileName, path);
    app::appContext().CurrentPatientID = 0;
    PromptPracticeInfo();
    AttemptDeviceConnection();
    app::appContext().bPatientListDirty = false;
    loadPatientListHidden();
    return true;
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
    app::RestoreWindowPlacement(app::appContext(), this);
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

bool frmMain::quitStartup() {
    quit();
    return false;
}

// Asks for the practice's name and doctor when either is missing (a name of
// blanks counts as given); start-up goes on whatever the answer.
void frmMain::PromptPracticeInfo() {
    const QString settings = app::SettingsFilePath(app::appContext());
    const options::PracticeNames names = options::ReadPracticeNames(settings);
    if (!names.doctorName.isEmpty() && !names.practiceName.isEmpty()) return;
    app::CloseSplash();
    options::frmPractice dialog(settings, this);
    dialog.exec();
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
        app::prompts().message(frmMeasure::NotRespondingText(), app::MsgButtons::OK, app::MsgIcon::Critical);
    }
    return result;
}

frmMain::DeviceHandshake frmMain::standardHandshake(const instrument::HandshakeTimeouts& timeouts) {
    return [timeouts](instrument::SerialPort& port, const std::function<void()>& unitCodeFailed) {
        return instrument::ConnectToDevice(port, timeouts, unitCodeFailed);
    };
}

// Every 30 days, the cleaning dialog; the first run only records the day.
void frmMain::CheckCleanReminder() {
    session::CheckCleanReminder({app::PreferencesFilePath(app::appContext()), QDate::currentDate()},
                                [] { app::CloseSplash(); }, [this] { openCleaningDialog(); });
}

// The patient list is loaded hidden here and stays loaded until shutdown.
void frmMain::loadPatientListHidden() {
    if (frmSelectPatient_) return;
    frmSelectPatient_ = new frmSelectPatient(db::DBConnection(), app::appContext(), app::prompts(), app::forms(),
                                             CachedPatientList, this);
    app::forms().add(frmSelectPatient_);
    frmSelectPatient_->load();
}

frmSelectPatient& frmMain::patientList() {
    loadPatientListHidden();
    return *frmSelectPatient_;
}

bool frmMain::showPatientList(widgets::PatientListMode mode) {
    frmSelectPatient& list = patientList();
    switch (mode) {
    case widgets::PatientListMode::Measure: list.MeasureMode(); break;
    case widgets::PatientListMode::Open: list.OpenMode(); break;
    case widgets::PatientListMode::QuickSave: list.SelectMode(); break;
    }
    list.exec();
    return list.tag().isEmpty();
}

void frmMain::EnableMainMenu(bool bEnable) {
    for (const char* name : {"mnuFileMeasure", "mnuFileOpen", "mnuToolsExport", "mnuToolsDemoPuff",
                             "mnuToolsOptions", "mnuViewStats"})
        enableMenuItem(QString::fromLatin1(name), bEnable);
    for (const char* key : {"measure", "open", "tools", "demopuff"})
        toolbarButton(QString::fromLatin1(key))->setEnabled(bEnable);
}

void frmMain::activateFromOtherInstance() {
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
}

void frmMain::quit() {
    bForcedExit = true;
    close();
}

void frmMain::tlbToolBar_ButtonClick(QAction* button) {
    const QString key = button->objectName();
    if (key == QLatin1String("measure")) NewMeasure();
    else if (key == QLatin1String("open")) OpenPatient();
    else if (key == QLatin1String("stats")) ReviewStatistics();
    else if (key == QLatin1String("print")) printMeasurements();
    else if (key == QLatin1String("export")) ShowExportWizard();
    else if (key == QLatin1String("demopuff")) demoPuff();
    else if (key == QLatin1String("tools")) options();
    else if (key == QLatin1String("about")) about();
    // "shutdown" would offer the system's shut-down dialog; no button carries it.
}

void frmMain::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    if (measuringPanel_) measuringPanel_->SetWindowSizeAndPosition();
}

// The main window cannot stay minimised while a measuring session runs.
void frmMain::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange || !measuringPanel_ || !isMinimized()) return;
    setWindowState(windowState() & ~Qt::WindowMinimized);
    measuringPanel_->SetWindowSizeAndPosition();
}

void frmMain::closeEvent(QCloseEvent* e) {
    if (!queryUnload()) {
        e->ignore();
        return;
    }
    unload();
    e->accept();
}

bool frmMain::queryUnload() {
    app::CloseSplash();
    if (app::ReadFlagSetting(app::appContext(), app::settings::ConfirmExit) && !bForcedExit) {
        const app::MsgResult answer = app::prompts().message(
            QStringLiteral("Are you sure you want to quit?"), app::MsgButtons::YesNo, app::MsgIcon::Question);
        if (answer != app::MsgResult::Yes) return false;
    }
    // The measuring panel's close rules come first: it may ask, refuse, and
    // unloads its own signal windows.
    if (measuringPanel_ && !measuringPanel_->close()) return false;
    // The child windows run their own close handling; one that refuses keeps
    // the program running.
    return app::UnloadAllChildForms(mdiArea_);
}

void frmMain::unload() {
    // The patient window is deleted later and its list view reads the cached
    // list until then (a pending layout would read a cleared one and crash);
    // the list then goes with the main window.
    if (frmSelectPatient_) {
        frmSelectPatient_->Unload();
        frmSelectPatient_->deleteLater();
    } else {
        CachedPatientList.clear();
    }
    if (comDataXfer_->PortOpen()) comDataXfer_->setPortOpen(false);
    db::CloseMeasurementDatabase(db::DBConnection());
    app::SaveWindowPlacement(app::appContext(), this);
}

// The windows these roads open arrive with their subsystems.
int frmMain::choosePatient(widgets::PatientListMode mode) {
    if (!showPatientList(mode)) return 0;
    if (mode == widgets::PatientListMode::Measure && frmSelectPatient_->QuickMeasureMode()) return 0;
    return frmSelectPatient_->PatientID();
}
// Measure: the patient to measure (or a quick session) from the list, then the
// measuring panel.
void frmMain::NewMeasure() {
    app::CloseSplash();
    app::UnloadAllChildForms(mdiArea_);  // a window that stays open does not stop the command
    if (!showPatientList(widgets::PatientListMode::Measure)) return;
    app::appContext().CurrentPatientID = frmSelectPatient_->QuickMeasureMode() ? 0 : frmSelectPatient_->PatientID();
    openMeasuringPanel(app::appContext().CurrentPatientID);
}
// Opens the measuring panel in its fixed order: load, the serial port lent,
// the port opened, then shown and the instrument tested.
void frmMain::openMeasuringPanel(int patientId) {
    if (measuringPanel_) return;
    app::CloseSplash();
    closeAllChildWindows();
    app::appContext().CurrentPatientID = patientId;
    auto* panel = new frmMeasure(*this, *this, *statusWindows_, db::DBConnection(), app::appContext(),
                                 app::prompts(), app::forms(), measureTimings_);
    measuringPanel_ = panel;
    panel->load();
    panel->InitializeComDataXfer(*comDataXfer_);
    if (panel->OpenRS232(true) != 0) {
        app::prompts().message(frmMeasure::NotRespondingText(), app::MsgButtons::OK, app::MsgIcon::Critical);
        panel->unloadPanel();
        return;
    }
    panel->show();
    panel->raise();
    panel->Initialize();
}
void frmMain::closeAllChildWindows() { mdiArea_->closeAllSubWindows(); }

// The review window's signal window: the first loaded one is reused, whatever it shows.
bool frmMain::showStoredSignal(const widgets::StoredSignalRequest& request) {
    frmViewSignal* window = nullptr;
    for (QMdiSubWindow* sub : mdiArea_->subWindowList())
        if ((window = qobject_cast<frmViewSignal*>(sub))) break;
    if (window) {
        mdiArea_->setActiveSubWindow(window);
        disconnect(window, &frmViewSignal::ShowPrevSignal, nullptr, nullptr);
        disconnect(window, &frmViewSignal::ShowNextSignal, nullptr, nullptr);
    } else {
        window = new frmViewSignal(db::DBConnection(), app::prompts(), app::appContext(), app::forms());
        mdiArea_->addSubWindow(window);
    }
    window->setTag(QString::number(request.measureId));
    window->setReadOnly(request.readOnly);
    if (auto* close = window->findChild<QPushButton*>(QStringLiteral("cmdClose"))) close->setEnabled(true);
    const std::pair<const char*, bool> steps[2] = {{"cmdPrev", request.prevEnabled}, {"cmdNext", request.nextEnabled}};
    for (const auto& [name, enabled] : steps)
        if (auto* button = window->findChild<QPushButton*>(QString::fromLatin1(name))) {
            button->show();
            button->setEnabled(enabled);
        }
    window->setGraphMode(request.graphMode);
    if (request.showPrev) connect(window, &frmViewSignal::ShowPrevSignal, this, request.showPrev);
    if (request.showNext) connect(window, &frmViewSignal::ShowNextSignal, this, request.showNext);
    if (!window->ReadAir(request.measureId)) {
        window->unload();
        return false;
    }
    window->show();
    return true;
}

void frmMain::enablePrint(bool enable) {
    toolbarButton(QStringLiteral("print"))->setEnabled(enable);
    enableMenuItem(QStringLiteral("mnuFilePrint"), enable);
}

void frmMain::closeSignalWindows(int measureId) {
    for (QMdiSubWindow* sub : mdiArea_->subWindowList())
        if (auto* window = qobject_cast<frmViewSignal*>(sub))
            if (measureId < 0 || window->tag().toInt() == measureId) window->unload();
}

frmViewMeasurements* frmMain::newReviewWindow() {
    auto* review = new frmViewMeasurements(db::DBConnection(), app::appContext(), app::prompts(), app::forms(),
                                           *this, *statusWindows_);
    review->setAttribute(Qt::WA_DeleteOnClose);
    app::forms().add(review);
    review->load();
    review->InitializeComDataXfer(comDataXfer_.get());
    return review;
}

void frmMain::showChild(QWidget* child) {
    QMdiSubWindow* sub = mdiArea_->addSubWindow(child, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->showMaximized();
}

void frmMain::openReview(int patientId, const QDateTime& sessionDate) {
    frmViewMeasurements* review = newReviewWindow();
    if (sessionDate.isValid()) review->SelectDate(sessionDate);
    review->LoadMeasurements(patientId);
    showChild(review);
}

// Open: a patient from the list, then the review window on an emptied window
// area. A cancelled list leaves the open child windows as they are.
void frmMain::OpenPatient() {
    app::CloseSplash();
    if (!showPatientList(widgets::PatientListMode::Open)) return;
    app::UnloadAllChildForms(mdiArea_);
    QCoreApplication::processEvents();  // the closed windows go before the review window comes
    const int patientId = frmSelectPatient_->PatientID();
    app::appContext().CurrentPatientID = patientId;
    frmViewMeasurements* review = newReviewWindow();
    if (review->LoadMeasurements(patientId)) {
        showChild(review);
        return;
    }
    app::prompts().message(QStringLiteral("There are no measurements for this patient."), app::MsgButtons::OK,
                           app::MsgIcon::Information);
    enablePrint(false);
    review->close();
}

reports::PrinterChoice& frmMain::printerChoice() {
    if (!printerChoice_) {
        printers_ = std::make_unique<reports::SystemPrinterList>();
        printerChoice_ =
            std::make_unique<reports::PrinterChoice>(*printers_, app::PreferencesFilePath(app::appContext()));
    }
    return *printerChoice_;
}

bool frmMain::openReportPrintDialog(const reports::ReviewPrintRequest& request) {
    reports::frmPrint dlg(db::DBConnection(), printerChoice(), app::appContext(), app::prompts(), *statusWindows_,
                          request);
    dlg.load();
    dlg.exec();
    return dlg.printed();
}

void frmMain::openSessionPrintDialog(const std::vector<std::shared_ptr<session::Reading>>& readings) {
    reports::frmPrint2 dlg(printerChoice(), app::appContext(), app::prompts(), *statusWindows_, readings,
                           reports::ShowPrinterSetupDialog, this);
    dlg.load();
    dlg.hidePlotChoice();
    dlg.exec();
}

void frmMain::NewQuickMeasure() { openMeasuringPanel(0); }
// The statistics view: a second run of the command closes it. The view opens
// over a window area emptied of other child windows.
void frmMain::ReviewStatistics() {
    if (statistics_) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(statistics_->parentWidget())) sub->close();
        else statistics_->close();
        return;
    }
    setStatisticsMarks(true);
    app::CloseSplash();
    app::UnloadAllChildForms(mdiArea_);
    auto* view = new statistics::frmViewStatistics(db::DBConnection(), app::PreferencesFilePath(app::appContext()));
    statistics_ = view;
    connect(view, &statistics::frmViewStatistics::unloaded, this, &frmMain::statisticsUnloaded);
    QMdiSubWindow* sub = mdiArea_->addSubWindow(view, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    view->load();
    sub->showMaximized();
}

void frmMain::setStatisticsMarks(bool on) {
    if (QAction* item = menuItem(QStringLiteral("mnuViewStats"))) item->setChecked(on);
    if (QAction* button = toolbarButton(QStringLiteral("stats"))) button->setChecked(on);
}

// The view's unload clears the marks and closes the other child windows, never
// the main window or the hidden patient list.
void frmMain::statisticsUnloaded() {
    setStatisticsMarks(false);
    for (QMdiSubWindow* sub : mdiArea_->subWindowList())
        if (!statistics_ || sub->widget() != statistics_) sub->close();
    statistics_.clear();  // unloaded, though deleted only later: the next run opens a new view
}
// Print belongs to the measuring panel while a session runs (its session
// printout), else to the review window.
void frmMain::printMeasurements() {
    if (measuringPanel_) {
        measuringPanel_->PrintMeasurements();
        return;
    }
    if (auto* review = app::forms().find<frmViewMeasurements>(QStringLiteral("frmViewMeasurements")))
        review->PrintMeasurements();
}
// The export wizard, also while a measuring session runs (its readings can
// then be exported); the other child windows stay open.
void frmMain::ShowExportWizard() {
    app::CloseSplash();
    exporting::frmExport wizard(MainExportServices(*statusWindows_, measuringPanel_), this);
    wizard.load();
    wizard.exec();
}
// The demonstration puff, with the serial control lent; the child windows stay.
void frmMain::demoPuff() {
    frmPuff dialog(app::prompts(), this);
    dialog.Initialize(*comDataXfer_);
    dialog.exec();
}
// The options dialog. Another database file takes effect only after a restart;
// another serial port is taken over at once, with the cleaning reminder.
void frmMain::options() {
    app::CloseSplash();
    app::UnloadAllChildForms(mdiArea_);
    const int portBefore = app::appContext().ComPortNumber;
    bool restart = false;
    {
        options::frmOptions dialog({app::appContext(), app::prompts(), app::forms(), *this, db::DBConnection(),
                                    optionsFileProbes(), comPortExists},
                                   this);
        dialog.load();
        dialog.exec();
        restart = dialog.RestartNeeded();
    }
    if (restart) {
        app::prompts().message(QStringLiteral("Veltrano must be restarted to take effect the changes."),
                               app::MsgButtons::OK, app::MsgIcon::Exclamation);
        processEnd_();
        return;
    }
    const int port = app::appContext().ComPortNumber;
    if (port <= 0) return;
    if (comDataXfer_->PortOpen() && comDataXfer_->setPortOpen(false) != 0) {
        app::prompts().message(frmMeasure::NotRespondingText(), app::MsgButtons::OK, app::MsgIcon::Critical);
        return;
    }
    comDataXfer_->setCommPort(port);
    if (port != portBefore) CheckCleanReminder();
}

// Every change the options dialog made is stored already; the database is
// closed so that its file is left whole, and nothing else of the shutdown runs
// (the window placement is not saved).
frmMain::ProcessEnd frmMain::standardProcessEnd() {
    return [] {
        db::CloseMeasurementDatabase(db::DBConnection());
        std::_Exit(0);
    };
}

options::FileProbes frmMain::optionsFileProbes() const {
    return options::StandardProbes(db::DBConnection().path(), [](const QString& folder) {
        switch (db::GetDriveType(folder)) {
        case db::DriveKind::Removable: return options::DriveKind::Removable;
        case db::DriveKind::CDRom: return options::DriveKind::CdRom;
        default: return options::DriveKind::Other;
        }
    });
}

void frmMain::about() {
    app::CloseSplash();
    options::frmAbout dialog(app::prompts(), this);
    dialog.exec();
}

void frmMain::openCleaningDialog() {
    frmCleanMessage dialog(app::prompts(), this, cleaningSettings_);
    dialog.Initialize(*comDataXfer_);
    dialog.exec();
}
void frmMain::exitProgram() { close(); }
void frmMain::cascade() { mdiArea_->cascadeSubWindows(); }
void frmMain::tileHorizontally() { mdiArea_->tileSubWindows(); }
