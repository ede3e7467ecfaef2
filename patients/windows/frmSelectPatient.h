#pragma once

#include "core/TypedLists.h"
#include "patients/Groups.h"
#include "patients/PatientListQuery.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

class PatientRecordCommands;
class PatientTableModel;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QToolBar;
class QTreeView;
namespace app { struct AppContext; class FormRegistry; class Prompts; class FilteredLineEdit; }
namespace db { class Database; }
namespace patients { class CachedPatientList; }

// "Patient Selection": the one place where a user picks a patient. Loaded hidden
// at the end of start-up and kept loaded until shutdown; each use sets a mode,
// shows it modally and reads tag(), PatientID() and QuickMeasureMode().
class frmSelectPatient : public QDialog {
    Q_OBJECT
public:
    // forms: where the message boxes the list's commands show register themselves.
    frmSelectPatient(db::Database& db, app::AppContext& context, app::Prompts& prompts, app::FormRegistry& forms,
                     patients::CachedPatientList& cache, QWidget* parent = nullptr);
    ~frmSelectPatient() override;

    // Column widths, remembered group and the first list; no messages but a
    // query that cannot run.
    void load();
    // Unload by the program (shutdown): the widths and the group are written
    // only when the last use ended with an empty tag.
    void Unload();

    void MeasureMode();
    void OpenMode();
    void SelectMode();

    QString tag() const { return tag_; }
    int PatientID() const { return patientId_; }
    void setPatientID(int id);
    bool QuickMeasureMode() const { return quickMeasure_; }
    bool isSelectMode() const { return selectMode_; }

    // Fills the list with one group's patients in one order (see the query).
    void LoadPatientList(int groupId, patients::SortMode sortMode);
    void LoadGroupCombo();
    // The group id of the combo's current entry (AllGroupsId when none).
    int shownGroupId() const;
    const app::BooleanList& PatientReadOnlyFlags() const { return readOnlyFlags_; }

    // The four record commands; the patient editor's operations run behind them.
    using Command = std::function<void()>;
    struct RecordCommands {
        Command newPatient, edit, merge, remove;
    };
    void setRecordCommands(RecordCommands commands) { commands_ = std::move(commands); }

    // What the record commands use of the window.
    QTreeView* listView() const { return lvwPatients; }
    PatientTableModel* listModel() const { return model_.get(); }
    QComboBox* groupCombo() const { return cboGroups; }
    int selectedRow() const;  // -1 when none
    void chooseGroupEntry(int index);
    int rememberedGroupPosition() const { return lastGroup_; }
    void setRememberedGroupPosition(int position) { lastGroup_ = position; }
    void enableRowCommands(bool enable);
    void enableOpen(bool enable);
    void confirmChoice();  // empties tag and hides, as a choice does
    QString patientsCaption() const;

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void createControls();
    void createToolbarAndMenu();
    void readColumnWidths();
    void writeSettings();
    void selectRow(int row);
    bool rowReadOnly(int row) const;
    void selectRememberedGroup();
    void cboGroups_Click();
    void AddNewGroup();
    void lvwPatients_ItemClick();
    void lvwPatients_Click();
    void lvwPatients_ClickByKeys();
    void lvwPatients_DblClick();
    void lvwPatients_ContextMenu(const QPoint& pos);
    void followSelectedRowFlag();
    void lvwPatients_ColumnClick(int column);
    bool lvwPatients_KeyDown(int key, Qt::KeyboardModifiers modifiers, const QString& text);
    void tlbCtxMenu_ButtonClick(QAction* button);
    void showSearchBox(bool byNumber, const QString& text);
    void hideSearchBox();
    int rowFound(const QString& wanted) const;
    void txtSearch_Change();
    void chooseNobody();
    void PopupSearch();
    void cmdQuickMeasure_Click();
    void cmdOpen_Click();
    void runCommand(const Command& command);

    db::Database& db_;
    app::AppContext& context_;
    app::Prompts& prompts_;
    patients::CachedPatientList& cache_;
    std::unique_ptr<PatientTableModel> model_;
    RecordCommands commands_;
    std::unique_ptr<PatientRecordCommands> records_;

    QLabel* lblGroups = nullptr;
    QComboBox* cboGroups = nullptr;
    QToolBar* tlbCtxMenu = nullptr;
    QLabel* lblPatients = nullptr;
    QTreeView* lvwPatients = nullptr;
    app::FilteredLineEdit* txtSearch = nullptr;
    QPushButton* cmdQuickMeasure = nullptr;
    QPushButton* cmdOpen = nullptr;
    QPushButton* cmdCancel = nullptr;
    QMenu* mnuPopup = nullptr;
    QAction* mnuPopupSearch = nullptr;
    QAction* mnuPopupNewPatient = nullptr;
    QAction* mnuPopupEdit = nullptr;
    QAction* mnuPopupMerge = nullptr;
    QAction* mnuPopupDelete = nullptr;
    QAction* mnuPopupCancel = nullptr;

    app::BooleanList readOnlyFlags_;
    std::vector<patients::NamedEntry> groups_;
    QString tag_;
    int patientId_ = 0;
    int lastGroup_ = 0;
    bool selectMode_ = false;
    bool quickMeasure_ = false;
    bool sortDescendingNext_ = false;  // the shared direction flag of the two database sorts
    bool numericSearch_ = false;
    bool loading_ = false;
    bool unloading_ = false;
    bool keyboardOpen_ = false;
};
