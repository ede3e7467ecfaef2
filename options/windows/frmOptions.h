#pragma once

#include "options/FileLocations.h"
#include "options/OptionsSettings.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;
namespace app {
struct AppContext;
class FormRegistry;
class Prompts;
class FilteredLineEdit;
}  // namespace app
namespace charting { class UpDownControl; }
namespace db { class Database; }
namespace widgets { class Navigator; }

namespace options {

class TablesPage;

// What the options dialog works with, handed in by the main window.
struct OptionsServices {
    app::AppContext& context;
    app::Prompts& prompts;
    app::FormRegistry& forms;  // where the touch file dialog registers itself
    widgets::Navigator& navigator;
    db::Database& db;
    FileProbes probes;                      // database and backup folder rules
    std::function<bool(int port)> portExists;  // COM<port> is there
};

// The options dialog: general options, the database file and backup folder,
// the practice's names, the groups and races tables, the patient list's
// columns and the serial port. Its settings reach the files through OK (when
// Apply is enabled) or Apply; the port choice and "Show pop-up keyboard"
// change the run at once and Cancel does not undo them. RestartNeeded tells
// the caller that a save stored another database file.
class frmOptions : public QDialog {
    Q_OBJECT
public:
    explicit frmOptions(OptionsServices services, QWidget* parent = nullptr);
    ~frmOptions() override;

    // Reads the settings into the controls (the load of the dialog).
    void load();
    bool RestartNeeded() const { return restartNeeded_; }
    int currentTab() const;

    static constexpr int TabCount = 5;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // Building (frmOptionsPages.cpp)
    void buildButtons();
    QWidget* buildGeneralPage();
    QWidget* buildPracticePage();
    QWidget* buildLayoutPage();
    QWidget* buildPortPage();
    QGroupBox* buildMiscellaneousFrame(QWidget* page);
    QGroupBox* buildLocationsFrame(QWidget* page);
    QGroupBox* buildBackupFrame(QWidget* page);
    app::FilteredLineEdit* makeNameBox(QWidget* parent, const char* name);
    charting::UpDownControl* makeSpin(QWidget* parent, const char* box, const char* spin, int min, int max,
                                      app::FilteredLineEdit*& partner);
    void connectControls();

    void tbsOptions_Click(int tab);
    void namesRule();
    void SaveOptions();
    StoredOptions fromControls() const;
    void fillLayout(const StoredOptions& values);
    void fillPorts();

    void cmdOK_Click();
    void cmdApply_Click();
    void cmdClean_Click();
    void cmbPort_Click(int index);
    void chkShowKeyboard_Click(bool ticked);
    void lvwLayout_ItemCheck(QTreeWidgetItem* item);
    void cmdReset_Click();
    void txtDBFileName_Change();
    void txtBKPFolder_Change();
    void cmdDBFileName_Click();
    void cmdBKPFolder_Click();
    QString chooseDatabaseFile();
    void spinBox_MouseUp(charting::UpDownControl* spin);

    OptionsServices services_;
    SettingsFiles files_;
    QTabBar* tbsOptions = nullptr;
    std::array<QWidget*, TabCount> picOptions{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdApply = nullptr;

    app::FilteredLineEdit* txtMaxMeasures = nullptr;
    charting::UpDownControl* updMaxMeasures = nullptr;
    QCheckBox* chkShowFilteredWaveform = nullptr;
    QCheckBox* chkShowKeyboard = nullptr;
    QPushButton* cmdClean = nullptr;
    QLineEdit* txtDBFileName = nullptr;
    QPushButton* cmdDBFileName = nullptr;
    QLineEdit* txtBKPFolder = nullptr;
    QPushButton* cmdBKPFolder = nullptr;
    app::FilteredLineEdit* txtBKPFreq = nullptr;
    charting::UpDownControl* updBKPFreq = nullptr;
    QCheckBox* chkConfirmExit = nullptr;
    app::FilteredLineEdit* txtDoctorName = nullptr;
    app::FilteredLineEdit* txtPracticeName = nullptr;
    QTreeWidget* lvwLayout = nullptr;
    QPushButton* cmdReset = nullptr;
    QComboBox* cmbPort = nullptr;
    TablesPage* tables_ = nullptr;

    bool restartNeeded_ = false;
    bool dbChanged_ = false;
    bool fillingLayout_ = false;
};

}  // namespace options
