#pragma once

class frmEdit;
class frmSelectPatient;
namespace app { struct AppContext; class FormRegistry; class Prompts; }
namespace db { class Database; }

// The patient list's four record commands: New Patient, Edit, Merge and Delete.
// Each loads its dialogs, writes the Patients rows and brings the list up to date.
class PatientRecordCommands {
public:
    // forms: where the message boxes the commands show register themselves.
    PatientRecordCommands(frmSelectPatient& list, db::Database& db, app::AppContext& context, app::Prompts& prompts,
                          app::FormRegistry& forms);

    void NewPatient();
    void EditPatient();
    void MergePatient();
    void DeletePatient();

private:
    bool prepareEditor(frmEdit& editor, bool male);
    void refillGroupsKeepingEntry();
    bool duplicateShownRowExists(const frmEdit& editor, int selectedRow) const;
    void reloadList();
    bool refuseOpenPatient(int patientId, const QString& name, const char* verb);
    void reportFailure(const char* what, int error);

    frmSelectPatient& list_;
    db::Database& db_;
    app::AppContext& context_;
    app::Prompts& prompts_;
    app::FormRegistry& forms_;
};
