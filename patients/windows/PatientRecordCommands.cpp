/*
 * Carries out the patient list's commands for adding, editing, merging and deleting a patient.
 * Each runs a dialog or question and writes only if the answer stands; an empty tag() after
 * RunToAnswer means the user went ahead. A failed read or write is told to the user and ends the
 * command. After a successful write the list is marked dirty and then reloaded, except that a new
 * patient in select mode confirms the choice instead. The commands keep no state of their own,
 * only references to the objects they work on.
 */
#include "patients/windows/PatientRecordCommands.h"

#include "core/AppContext.h"
#include "core/DateFormat.h"
#include "core/LocaleFormats.h"
#include "core/Prompts.h"
#include "core/SettingsCatalog.h"
#include "patients/PatientNumbers.h"
#include "patients/PatientRecords.h"
#include "widgets/BoxAnswers.h"
#include "widgets/ListChoiceDialog.h"
#include "patients/windows/PatientPictures.h"
#include "patients/windows/PatientTableModel.h"
#include "widgets/ReadFailure.h"
#include "patients/windows/frmEdit.h"
#include "patients/windows/frmSelectPatient.h"
#include "widgets/frmCAMsgBox.h"

#include <QComboBox>
#include <QTreeView>

namespace {

const QString DuplicateWarning =
    QStringLiteral("WARNING: The patient's last name and date of birth already exist in the database.");

// FormatDate takes a date with a time, so midnight is supplied. The edit check compares this text
// with the list's own birth date column, so the two formats have to agree.
QString shortDate(const QDate& date) {
    return app::FormatDate(QDateTime(date, QTime(0, 0)), app::GetShortDatePattern());
}

patients::PatientFields fieldsOf(const frmEdit& editor) {
    patients::PatientFields f;
    f.lastName = editor.lastName();
    f.firstName = editor.firstName();
    f.male = editor.genderItem() == 1;
    f.groupId = editor.chosenGroupId();
    f.raceId = editor.chosenRaceId();
    f.birthDate = editor.birthDate();
    const QString number = editor.patientNumberText().trimmed();
    // Blank text means no Patient Number and is stored as null, not as 0.
    f.number = number.isEmpty() ? QVariant() : QVariant(number.toLongLong());
    f.pf1 = editor.pf1();
    f.pf2 = editor.pf2();
    return f;
}

QString practiceLocation(const app::AppContext& context) {
    return app::ReadSetting(context, app::settings::DoctorName) + QStringLiteral(" - ") +
           app::ReadSetting(context, app::settings::PracticeName);
}

}  // namespace

// Only references are kept, so the list window, database, context, prompts and registry must
// outlive this object.
PatientRecordCommands::PatientRecordCommands(frmSelectPatient& list, db::Database& db, app::AppContext& context,
                                             app::Prompts& prompts, app::FormRegistry& forms)
    : list_(list), db_(db), context_(context), prompts_(prompts), forms_(forms) {}

// what must hold no marker such as %1: the second arg call searches the text already filled in by
// the first.
void PatientRecordCommands::reportFailure(const char* what, int error) {
    prompts_.message(QStringLiteral("%1 (error %2).").arg(QString::fromLatin1(what)).arg(error), app::MsgButtons::OK,
                     app::MsgIcon::Critical);
}

void PatientRecordCommands::reloadList() {
    context_.bPatientListDirty = true;
    list_.LoadPatientList(list_.shownGroupId(), patients::SortMode::ByName);
}

// False when the editor's lists could not be read (the user has been told).
bool PatientRecordCommands::prepareEditor(frmEdit& editor, bool male) {
    if (!editor.load()) return false;
    editor.setGenderItems(QIcon(QPixmap::fromImage(PatientPictures::sexIcon(true))),
                          QIcon(QPixmap::fromImage(PatientPictures::sexIcon(false))));
    editor.setMale(male);
    return true;
}

// After a group was added in the editor: the list's groups read again, the
// same entry position shown.
void PatientRecordCommands::refillGroupsKeepingEntry() {
    const int position = list_.groupCombo()->currentIndex();
    list_.LoadGroupCombo();
    // A position past the new end becomes -1, no selection: with 3 entries, 2 is kept and 3 is
    // not.
    list_.groupCombo()->setCurrentIndex(position < list_.groupCombo()->count() ? position : -1);
}

void PatientRecordCommands::NewPatient() {
    const QString location = practiceLocation(context_);
    // Worked out before the editor opens, so a full table or a failed read stops the command
    // before the user types anything. The number is only a proposal: the one stored is what the
    // editor holds at the end.
    const db::ReadResult<patients::NumberAllocation> allocated = patients::AllocatePatientNumber(db_);
    if (!allocated.ok()) return app::TellPatientsReadFailure(prompts_, allocated.error);
    const patients::NumberAllocation& number = allocated.value;
    if (number.full) {
        prompts_.message(QStringLiteral("You have reached the maximum number of patients (1.000.000.000) on this "
                                        "database.\r\nPlease, try deleting some older patients."),
                         app::MsgButtons::OK, app::MsgIcon::Information);
        return;
    }
    list_.listView()->setFocus();
    frmEdit editor(db_, context_, prompts_, &list_);
    editor.setWindowTitle(QStringLiteral("New Patient"));
    if (!prepareEditor(editor, true)) return;
    editor.setPatientNumber(QString::number(number.number));
    // Stands unless the lookup below finds the shown group's text among the editor's groups.
    editor.setGroupID(2);
    // A new patient starts in the group the list shows ("Default" while it shows "All").
    const QString shownGroup = list_.groupCombo()->currentText();
    // Found by object name, so the combo in frmEdit has to keep the name cboGroups; findChild
    // gives null when nothing matches, and the pointer is used at once.
    QComboBox* editorGroups = editor.findChild<QComboBox*>("cboGroups");
    const int same = editorGroups->findText(shownGroup, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (same >= 0 && !shownGroup.isEmpty()) editorGroups->setCurrentIndex(same);
    app::RunToAnswer(editor);
    // Done before the tag is looked at, so a group added in an editor that was then cancelled
    // still shows up in the list.
    if (editor.ReLoadGroups()) refillGroupsKeepingEntry();
    if (!editor.tag().isEmpty()) return;

    // Unless the file tells whether the patient is there already, nothing is stored.
    const db::ReadResult<bool> duplicate =
        patients::NameAndBirthDateExist(db_, editor.lastName(), editor.birthDate(), shortDate);
    if (!duplicate.ok()) return app::TellPatientsReadFailure(prompts_, duplicate.error);
    if (duplicate.value) {
        frmCAMsgBox warning(forms_, prompts_, &list_);
        warning.setWindowTitle(app::ApplicationTitle);
        warning.setMessage(DuplicateWarning);
        app::RunToAnswer(warning);
        // Here the warning can still stop the insert; when editing, it is only a notice.
        if (!warning.tag().isEmpty()) return;
    }
    const patients::PatientFields fields = fieldsOf(editor);
    int newId = 0;
    if (const int rc = patients::InsertPatient(db_, fields, location, newId); rc != 0)
        return reportFailure("The patient could not be stored in the database", rc);
    list_.setPatientID(newId);
    // Moves the list to the group the patient was stored in, which may differ from the one shown
    // when the command began.
    const int entry = list_.groupCombo()->findData(fields.groupId);
    if (entry >= 0) list_.chooseGroupEntry(entry);
    // Set before the branch: in select mode the command ends without reloading, and this flag is
    // what marks the list as stale.
    context_.bPatientListDirty = true;
    list_.enableOpen(true);
    if (list_.isSelectMode()) {
        list_.confirmChoice();
        return;
    }
    list_.LoadPatientList(list_.shownGroupId(), patients::SortMode::ByName);
    list_.enableRowCommands(true);
    list_.enableOpen(true);
}

// Looks only at the rows now listed, not the whole table, and wants name and date to match on the
// same row. DisplayName gives the edited name its stored form, so "Smith" and "Anna" are compared
// as "SMITH, ANNA". The edited row is skipped, or an unchanged patient would match itself.
bool PatientRecordCommands::duplicateShownRowExists(const frmEdit& editor, int selectedRow) const {
    const PatientTableModel* model = list_.listModel();
    const QDate wanted = editor.birthDate();
    const QString date = shortDate(wanted);
    const QString name = patients::DisplayName(editor.lastName(), editor.firstName()).toUpper();
    for (int row = 0; row < model->rowCount(); ++row) {
        // The short date shows day and month: only rows sharing both are formatted.
        const QDate birth = model->birthDate(row);
        if (row == selectedRow || birth.day() != wanted.day() || birth.month() != wanted.month()) continue;
        if (model->text(row, PatientTableModel::ColBirthDate) == date &&
            model->text(row, PatientTableModel::ColName).toUpper() == name)
            return true;
    }
    return false;
}

void PatientRecordCommands::EditPatient() {
    const int row = list_.selectedRow();
    if (row < 0) return;
    const int patientId = list_.listModel()->patientId(row);
    const db::ReadResult<std::optional<patients::StoredPatient>> read = patients::ReadPatient(db_, patientId);
    if (!read.ok()) return app::TellPatientsReadFailure(prompts_, read.error);
    const std::optional<patients::StoredPatient>& stored = read.value;
    // The patient was listed but has since gone from the table, so there is nothing to edit.
    if (!stored) return;
    frmEdit editor(db_, context_, prompts_, &list_);
    if (!prepareEditor(editor, stored->Sex.toBool())) return;
    QString lastName, firstName;
    patients::SplitDisplayName(list_.listModel()->text(row, PatientTableModel::ColName), lastName, firstName);
    editor.setNames(lastName, firstName);
    editor.setGroupID(stored->GroupID.toInt());
    editor.setRaceID(stored->RaceID.toInt());
    if (!stored->BirthDate.isNull()) editor.setBirthDate(stored->BirthDate.toDateTime().date());
    // A null number shows as empty text, which fieldsOf turns back into null, so saving does not
    // invent a number.
    editor.setPatientNumber(stored->ID.isNull() ? QString() : QString::number(stored->ID.toLongLong()));
    editor.setDataFields(stored->PF1.toString(), stored->PF2.toString());
    app::RunToAnswer(editor);
    if (!editor.tag().isEmpty()) return;
    if (duplicateShownRowExists(editor, row))
        prompts_.message(DuplicateWarning, app::MsgButtons::OK, app::MsgIcon::Exclamation);
    if (const int rc = patients::UpdatePatient(db_, patientId, fieldsOf(editor)); rc != 0)
        return reportFailure("The patient could not be changed in the database", rc);
    reloadList();
}

// The patient open in a measuring or review window stays as it is.
bool PatientRecordCommands::refuseOpenPatient(int patientId, const QString& name, const char* verb) {
    if (patientId != context_.CurrentPatientID) return false;
    prompts_.message(QStringLiteral("The patient named \"%1\" cannot be %2 because the measure is currently opened.")
                         .arg(name, QString::fromLatin1(verb)),
                     app::MsgButtons::OK, app::MsgIcon::Information);
    return true;
}

void PatientRecordCommands::MergePatient() {
    const int row = list_.selectedRow();
    if (row < 0) return;
    const int source = list_.listModel()->patientId(row);
    // Only the source is checked, as its row is the one the merge deletes.
    if (refuseOpenPatient(source, list_.listModel()->text(row, PatientTableModel::ColName), "merged")) return;
    // A list missing some patients would offer a wrong choice: a failed read shows none.
    const patients::NamedEntries everyone = patients::ReadAllPatients(db_);
    if (!everyone.ok()) return app::TellPatientsReadFailure(prompts_, everyone.error);
    frmEditList dialog(&list_);
    dialog.setWindowTitle(QStringLiteral("Merge Patient to"));
    dialog.setListCaption(list_.patientsCaption());
    // The source must not be offered: merging a patient into itself would leave its measures where
    // they are and then delete it.
    dialog.setExcludedId(source);
    for (const patients::NamedEntry& p : everyone.value) dialog.addEntry(p.text, p.id);
    app::RunToAnswer(dialog);
    if (!dialog.tag().isEmpty()) return;
    if (const int rc = patients::MergePatient(db_, source, dialog.chosenId()); rc != 0)
        return reportFailure("The patients could not be merged", rc);
    reloadList();
}

void PatientRecordCommands::DeletePatient() {
    const int row = list_.selectedRow();
    if (row < 0) return;
    const int patientId = list_.listModel()->patientId(row);
    // Id and name are both taken now, because they are needed again after the question, when the
    // row may show someone else.
    const QString name = list_.listModel()->text(row, PatientTableModel::ColName);
    if (refuseOpenPatient(patientId, name, "deleted")) return;
    const app::MsgResult answer =
        prompts_.message(QStringLiteral("Are you sure you want to delete the patient named \"%1\"?").arg(name),
                         app::MsgButtons::YesNo, app::MsgIcon::Question, 2);
    // The id is the patient's, not the row's: the list may have changed while
    // the question waited. One opened meanwhile stays as well.
    if (answer != app::MsgResult::Yes || refuseOpenPatient(patientId, name, "deleted")) return;
    if (const int rc = patients::DeletePatient(db_, patientId); rc != 0)
        return reportFailure("The patient could not be deleted from the database", rc);
    reloadList();
}
