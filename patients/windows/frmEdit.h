#pragma once

#include "widgets/TagDialog.h"

#include <QDate>

class QComboBox;
class QLabel;
class QPushButton;
namespace app { struct AppContext; class DateField; class FilteredLineEdit; class Prompts; }
namespace db { class Database; }

// The patient editor: the data of one patient for New Patient and Edit. The
// caller loads it, fills it, shows it, reads the values and tag() ("" after OK,
// "cancel" after Cancel) and lets it go; the editor writes no patient itself,
// only a group or race added through "Add New...".
class frmEdit : public app::TagDialog {
    Q_OBJECT
public:
    frmEdit(db::Database& db, app::AppContext& context, app::Prompts& prompts, QWidget* parent = nullptr);
    // Locale font, groups and races (an empty race table asks for one at once).
    // False when the groups or races could not be read: the user has been told,
    // and the editor is not to be shown.
    bool load();

    // Chooses the first group entry with that id; nothing when none has it.
    void setGroupID(int groupId);
    bool ReLoadGroups() const { return reloadGroups_; }
    // True when the date lies before today.
    static bool CheckDate(const QDate& date, const QDate& today = QDate::currentDate());

    // The sex box's two items: "Male" (item 1) and "Female" (item 2), each with its picture.
    void setGenderItems(const QIcon& male, const QIcon& female);
    void setMale(bool male);
    // The number shown, and the number it started from (its tag).
    void setPatientNumber(const QString& text);
    void setNames(const QString& lastName, const QString& firstName);
    void setRaceID(int raceId);
    void setBirthDate(const QDate& date);
    void setDataFields(const QString& pf1, const QString& pf2);

    QString lastName() const;
    QString firstName() const;
    QString patientNumberText() const;
    int genderItem() const;  // 1 male, 2 female, 0 none
    int chosenGroupId() const;  // 0 when none
    int chosenRaceId() const;
    QDate birthDate() const;
    QString pf1() const;
    QString pf2() const;
    QString groupText() const;

private:
    void cmdOK_Click();
    bool checkFields();
    void refuse(const QString& text, QWidget* focus);
    bool LoadGroups();
    bool LoadRaces();
    bool fillRaces();
    void EnableOK();
    void cboGroups_Click(int index);
    void cboRaces_Click(int index);
    void AskNewGroup();
    void AskNewRace();
    void askNewEntry(bool group);
    void nameLostFocus(app::FilteredLineEdit* box);
    bool eventFilter(QObject* watched, QEvent* e) override;

    db::Database& db_;
    app::AppContext& context_;
    app::Prompts& prompts_;
    app::FilteredLineEdit* txtLastName = nullptr;
    app::FilteredLineEdit* txtFirstName = nullptr;
    app::FilteredLineEdit* txtID = nullptr;
    QComboBox* cboGroups = nullptr;
    app::DateField* dtpBirthDate = nullptr;
    QComboBox* imgcboGender = nullptr;
    QComboBox* cboRaces = nullptr;
    app::FilteredLineEdit* txtPF1 = nullptr;
    app::FilteredLineEdit* txtPF2 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QString numberTag_;
    bool reloadGroups_ = false;
};
