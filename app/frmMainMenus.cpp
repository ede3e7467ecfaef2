// The main window's toolbar, its menus (hidden for the run, named for the
// windows that reach them) and its status bar, and which commands are on.
#include "app/frmMain.h"

#include "app/StatusWindows.h"
#include "app/ToolbarKeys.h"
#include "core/FormRegistry.h"
#include "core/Twips.h"
#include "resources/ToolbarPictures.h"

#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <utility>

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

}  // namespace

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
    toolbarKeys_ = new app::ToolbarKeys(*this, *tlbToolBar);
    connect(tlbToolBar, &QToolBar::actionTriggered, this, &frmMain::tlbToolBar_ButtonClick);
}

// A button's key names its command; "stats" has no button of its own, and
// "shutdown" (the system's shut-down dialog) no command.
void frmMain::tlbToolBar_ButtonClick(QAction* button) {
    static constexpr std::pair<const char*, void (frmMain::*)()> Commands[] = {
        {"measure", &frmMain::NewMeasure},     {"open", &frmMain::OpenPatient},
        {"stats", &frmMain::ReviewStatistics}, {"print", &frmMain::printMeasurements},
        {"export", &frmMain::ShowExportWizard}, {"demopuff", &frmMain::demoPuff},
        {"tools", &frmMain::options},          {"about", &frmMain::about}};
    const QString key = button->objectName();
    for (const auto& [name, command] : Commands)
        if (key == QLatin1String(name)) return (this->*command)();
}

QAction* frmMain::addMenuItem(QMenu* menu, const QString& name, const QString& caption,
                              void (frmMain::*command)(), const QKeySequence& shortcut) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    // The menus are hidden for the run, and a hidden menu's shortcuts do not
    // act; the item's shortcut belongs to the window as well, so that it acts
    // wherever the keys are in the window, while the item is enabled, and
    // never past a dialog on top.
    item->setShortcut(shortcut);
    if (!shortcut.isEmpty()) addAction(item);
    if (command) connect(item, &QAction::triggered, this, command);
    return item;
}

void frmMain::createMenus() {
    auto named = [](QMenu* m, const char* name) {
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        return m;
    };
    auto topMenu = [this, named](const char* name, const char* caption) {
        return named(menuBar()->addMenu(QString::fromLatin1(caption)), name);
    };
    QMenu* file = topMenu("mnuFile", "&File");
    QMenu* measure = named(file->addMenu(QStringLiteral("&Measure")), "mnuFileMeasure");
    addMenuItem(measure, "mnuFileNewQuickMeasure", "&Quick", &frmMain::NewQuickMeasure, QKeySequence("Ctrl+Q"));
    addMenuItem(measure, "mnuFileNewNormalMeasure", "&Normal", &frmMain::NewMeasure, QKeySequence("Ctrl+M"));
    addMenuItem(file, "mnuFileOpen", "&Open...", &frmMain::OpenPatient, QKeySequence("Ctrl+O"));
    file->addSeparator();
    // Ctrl+P prints wherever the toolbar's Print prints: whatever puts Print
    // in or out of use (the review window, a session, a signal window's
    // steps) takes the item along. Print itself carries no shortcut, for two
    // actions on one key would leave it answered by neither.
    QAction* print = toolbarButton(QStringLiteral("print"));
    QAction* printItem =
        addMenuItem(file, "mnuFilePrint", "Print", &frmMain::printMeasurements, QKeySequence("Ctrl+P"));
    printItem->setEnabled(print->isEnabled());
    connect(print, &QAction::enabledChanged, printItem, &QAction::setEnabled);
    file->addSeparator();
    addMenuItem(file, "mnuFileExit", "E&xit", &frmMain::exitProgram);

    topMenu("mnuEdit", "&Edit")->menuAction()->setVisible(false);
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
// lasts. Its items go with it, for their shortcuts act without the menu.
void frmMain::enableMenuItem(const QString& name, bool enable) {
    if (QMenu* submenu = menu(name)) {
        submenu->setEnabled(enable);
        for (QAction* item : submenu->actions()) item->setEnabled(enable);
    } else if (QAction* item = menuItem(name)) {
        item->setEnabled(enable);
    }
}

void frmMain::EnableMainMenu(bool bEnable) {
    for (const char* name : {"mnuFileMeasure", "mnuFileOpen", "mnuToolsExport", "mnuToolsDemoPuff",
                             "mnuToolsOptions", "mnuViewStats"})
        enableMenuItem(QString::fromLatin1(name), bEnable);
    for (const char* key : {"measure", "open", "tools", "demopuff"})
        toolbarButton(QString::fromLatin1(key))->setEnabled(bEnable);
}

void frmMain::enablePrint(bool enable) { toolbarButton(QStringLiteral("print"))->setEnabled(enable); }

void frmMain::setStatisticsMarks(bool on) {
    if (QAction* item = menuItem(QStringLiteral("mnuViewStats"))) item->setChecked(on);
    if (QAction* button = toolbarButton(QStringLiteral("stats"))) button->setChecked(on);
}
