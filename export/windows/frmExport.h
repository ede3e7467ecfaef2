#pragma once

#include "export/ExportChecks.h"
#include "export/ExportFile.h"
#include "export/ExportRun.h"
#include "widgets/TagDialog.h"

#include <QDateTime>
#include <QIcon>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
namespace app {
struct AppContext;
class FormRegistry;
class Prompts;
}  // namespace app
namespace db { class Database; }
namespace widgets { class StatusDisplay; }

namespace exporting {

// What the export wizard works with, handed in by the main window.
struct ExportWizardServices {
    ExportWizardServices(db::Database& database, app::AppContext& appContext, app::Prompts& appPrompts,
                         widgets::StatusDisplay& statusDisplay, app::FormRegistry& formRegistry)
        : db(database), context(appContext), prompts(appPrompts), status(statusDisplay), forms(formRegistry) {}
    db::Database& db;
    app::AppContext& context;
    app::Prompts& prompts;
    widgets::StatusDisplay& status;  // the busy window and the closing message
    app::FormRegistry& forms;        // where the touch file dialog registers itself
    // 1 while the measuring panel is loaded, else 2 while a review window is,
    // else 0: the wizard then opens on its fields page with the current
    // patient ticked.
    int contextWindow = 0;
    // The running session's readings when Export is pressed; none when empty.
    std::function<LiveReadings()> liveReadings;
    DriveProbes drives;
    QString databasePath;  // never overwritten by an export
    QString backupFolder;  // nor the backup copies in it
    QString documentsFolder;
    QString tempFolder;  // empty: the system's temporary folder
    QIcon maleIcon, femaleIcon;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    int exportingMessageMs = 3000;  // how long "Exporting. Please wait..." stays
};

// The export wizard: the patients to export (filtered by group, sex and race)
// on its first page, the patient and measure fields, best or all values and
// the file on its second. Export writes the file whole to a private temporary
// file, checks the destination's drive and copies it into place; a success
// ends the wizard with an empty tag and stores its choices, every failure
// says why and leaves it open to try again or cancel.
class frmExport : public app::TagDialog {
    Q_OBJECT
public:
    explicit frmExport(ExportWizardServices services, QWidget* parent = nullptr);
    ~frmExport() override;

    // The load steps: settings, filters, patient list, field lists and the
    // first page.
    void load();

    int CurrentStep() const { return currentStep_; }
    bool CanGoNext() const { return canGoNext_; }
    bool CanExport() const { return canExport_; }
    QString DestPath() const { return destPath_; }
    QString DestFileName() const { return destFileName_; }
    QString DestFolder() const { return destFolder_; }
    qint64 ExportSize() const { return exportSize_; }

    void FillPatientList();
    void ShowStep(int step);
    void UpdateNavButtons(int step);

    static constexpr int NavCount = 5;

protected:
    void reject() override;  // Cancel and Esc, while Cancel is enabled
    void keyPressEvent(QKeyEvent* e) override;

private:
    // Building (frmExportPages.cpp)
    QWidget* buildPatientsPage();
    QWidget* buildFieldsPage();
    QGroupBox* buildFieldFrame(QWidget* page, const char* frame, const QString& caption, const char* list,
                               const char* all, QTreeWidget*& lvw, QCheckBox*& chk);
    void buildNavigation();
    void connectControls();

    // Loading
    // False, with the failure told, when the group or race list cannot be read.
    bool fillFilters(int lastGroup);
    void tellListUnread(int error);
    void fillFieldList(QTreeWidget* list, QCheckBox* all, const std::vector<FieldItem>& items, const QString& stored);

    // Choosing
    void lvwPatients_ItemCheck();
    void chkSelectAllPatients_Click();
    void lvwPatients_DblClick();
    void fieldList_ItemCheck(QTreeWidget* list, QCheckBox* all);
    void chkFieldsAll_Click(QTreeWidget* list, QCheckBox* all);
    void setSelectAllState(QCheckBox* box, Qt::CheckState state);
    void txtExportFileName_Change();
    void cmdBrowse_Click();
    void cmdNav_Click(int index);

    // The export run (frmExportRun.cpp)
    void runExport();
    ExportRequest exportRequest() const;
    bool writeExportFile(const ExportRequest& request);
    bool copyExportFile(const ExportRequest& request);
    void stopRun(const ExportMessage& message);
    void finishExport();
    void setDestination(const QString& path);
    QString destinationPath() const;

    static QStringList checkedKeys(const QTreeWidget* list);

    ExportWizardServices services_;
    const QString WizardTitle = QStringLiteral("EXPORT");
    int currentStep_ = 0;
    bool canGoNext_ = true;
    bool canExport_ = false;
    QString destPath_, destFileName_, destFolder_;
    qint64 exportSize_ = 0;
    std::unique_ptr<TemporaryExport> temp_;

    QWidget* fraPatientsPage = nullptr;
    QComboBox* cboGroups = nullptr;
    QComboBox* cboSex = nullptr;
    QComboBox* cboRaces = nullptr;
    QTreeWidget* lvwPatients = nullptr;
    QCheckBox* chkSelectAllPatients = nullptr;

    QWidget* fraFieldsPage = nullptr;
    QTreeWidget* lvwPatientsFields = nullptr;
    QCheckBox* chkPatientsFieldsAll = nullptr;
    QTreeWidget* lvwMeasuresFields = nullptr;
    QCheckBox* chkMeasuresFieldsAll = nullptr;
    QLineEdit* txtExportFileName = nullptr;
    QPushButton* cmdBrowse = nullptr;
    std::array<QRadioButton*, 2> opMeasures{};

    std::array<QPushButton*, NavCount> cmdNav{};
};

}  // namespace exporting
