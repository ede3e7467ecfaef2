/*
 * Shows one patient's data for editing and hands the confirmed values back to the caller. The
 * constructor builds and wires the fields; load then fills the group and race boxes, and the
 * setters for their ids come after it because they search those boxes. Changes to the names or the
 * date lead to EnableOK, which opens the OK button; pressing it runs checkFields, which refuses
 * the first field that fails. The last entry of both boxes, marked by AddNewId, leads to
 * askNewEntry, which stores a new name, reads the box again and chooses the entry found under that
 * name.
 */
#include "patients/windows/frmEdit.h"

#include "core/AppContext.h"
#include "core/NumberText.h"
#include "core/Prompts.h"
#include "patients/Groups.h"
#include "patients/PatientRecords.h"
#include "patients/windows/NewEntryName.h"
#include "widgets/DateField.h"
#include "widgets/ReadFailure.h"
#include "widgets/FilteredLineEdit.h"
#include "widgets/LocaleFont.h"
#include "widgets/OnScreenKeyboard.h"
#include "widgets/TouchPopups.h"
#include "widgets/WindowLayout.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

using app::makeControl;
using app::place;

namespace {

// Item data of the "Add New..." entry, which stands for no record. The click handlers compare
// against it, and chosenGroupId and chosenRaceId turn it into 0, so neither -1 nor 0 can serve as
// the id of a real group or race.
constexpr int AddNewId = -1;
const QString AddNewText = QStringLiteral("Add New...");

QFont segoe(int points) { return QFont(QStringLiteral("Segoe UI"), points); }

// True lets the character into a name box; both kinds of quote, the comma and the semicolon are
// kept out.
bool nameCharacter(QChar c) {
    return c != QLatin1Char('"') && c != QLatin1Char('\'') && c != QLatin1Char(',') && c != QLatin1Char(';');
}

// Every blank-separated word with a capital first letter and small other letters.
QString properCase(const QString& text) {
    QString out = text;
    bool wordStart = true;
    // The word flag is set again after each character, so just a blank starts a new word: "mARY
    // ann" becomes "Mary Ann", but "ANNA-MARIA" becomes "Anna-maria".
    for (QChar& c : out) {
        c = wordStart ? c.toUpper() : c.toLower();
        wordStart = c == QLatin1Char(' ');
    }
    return out;
}

}  // namespace

frmEdit::frmEdit(db::Database& db, app::AppContext& context, app::Prompts& prompts, QWidget* parent)
    : TagDialog(parent), db_(db), context_(context), prompts_(prompts) {
    setObjectName("frmEdit");
    setWindowTitle(QStringLiteral("Edit"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    app::setFixedSizeTwips(this, 7335, 5610);
    int top = 120;
    // Puts a caption and its box on the next line and moves top down by 480, so the order of the
    // calls is the order on screen. Nine rows starting at 120 leave top at 120 + 9 * 480 = 4440,
    // where the note goes, above the buttons at 4920.
    auto row = [this, &top](const char* caption, QWidget* box) {
        auto* label = new QLabel(QString::fromLatin1(caption), this);
        label->setFont(segoe(9));
        place(label, 120, top + 60, 2400, 300);
        place(box, 2640, top, 4560, 420);
        box->setFont(segoe(12));
        top += 480;
    };
    // The boxes are wired to EnableOK before cmdOK exists. That works because the constructor puts
    // no text into them, so textChanged cannot fire until the button is there.
    auto textBox = [this](const char* name, int maxLength) {
        auto* box = makeControl<app::FilteredLineEdit>(this, QString::fromLatin1(name));
        box->setMaxLength(maxLength);
        connect(box, &QLineEdit::textChanged, this, &frmEdit::EnableOK);
        return box;
    };
    txtLastName = textBox("txtLastName", 100);
    row("Last Name (*)", txtLastName);
    txtFirstName = textBox("txtFirstName", 100);
    row("First Name (*)", txtFirstName);
    txtID = textBox("txtID", 0);
    // Replaces the zero length given to textBox, which would leave no room for a number.
    txtID->setMaxLength(32767);
    txtID->setReadOnly(true);
    txtID->setCharacterFilter([](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    row("Patient Number", txtID);
    cboGroups = makeControl<QComboBox>(this, "cboGroups");
    row("Group", cboGroups);
    dtpBirthDate = makeControl<app::DateField>(this, "dtpBirthDate");
    dtpBirthDate->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    // Set before dateChanged is connected further down, as EnableOK would otherwise run while
    // cmdOK is still null.
    dtpBirthDate->setDate(QDate(1965, 1, 1));
    row("Birth Date", dtpBirthDate);
    imgcboGender = makeControl<QComboBox>(this, "imgcboGender");
    row("Sex", imgcboGender);
    cboRaces = makeControl<QComboBox>(this, "cboRaces");
    row("Race", cboRaces);
    txtPF1 = textBox("txtPF1", 255);
    row("Patient Data Field 1", txtPF1);
    txtPF2 = textBox("txtPF2", 255);
    row("Patient Data Field 2", txtPF2);
    auto* note = new QLabel(QStringLiteral("(*) Required fields"), this);
    note->setFont(segoe(9));
    place(note, 120, top, 3000, 300);
    cmdOK = makeControl<QPushButton>(this, "cmdOK", QStringLiteral("OK"));
    place(cmdOK, 3480, 4920, 1800, 480);
    cmdOK->setEnabled(false);
    cmdCancel = makeControl<QPushButton>(this, "cmdCancel", QStringLiteral("Cancel"));
    place(cmdCancel, 5400, 4920, 1800, 480);
    for (QPushButton* b : {cmdOK, cmdCancel}) {
        // Without this, Enter typed in a field would press one of the buttons, as QDialog does
        // with auto-default buttons.
        b->setAutoDefault(false);
        b->setFont(segoe(9));
    }

    for (app::FilteredLineEdit* name : {txtLastName, txtFirstName}) {
        name->setCharacterFilter(nameCharacter);
        name->installEventFilter(this);
    }
    for (app::FilteredLineEdit* box : {txtLastName, txtFirstName, txtPF1, txtPF2})
        connect(box, &app::FilteredLineEdit::released, this, [this, box] {
            if (context_.bShowKeyboard) app::OpenOnScreenKeyboard(box, box == txtLastName || box == txtFirstName);
        });
    dtpBirthDate->installEventFilter(this);
    connect(dtpBirthDate, &app::DateField::dateChanged, this, &frmEdit::EnableOK);
    connect(imgcboGender, &QComboBox::currentIndexChanged, this, &frmEdit::EnableOK);
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // filling a box or setting an id from code cannot open the "Add New..." question.
    connect(cboGroups, &QComboBox::activated, this, &frmEdit::cboGroups_Click);
    connect(cboRaces, &QComboBox::activated, this, &frmEdit::cboRaces_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmEdit::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmEdit::reject);
}

// Groups are read before races, and a failed group read skips the races, so the user gets one
// message and not two. Call it before setGroupID and setRaceID, which find nothing in empty boxes.
bool frmEdit::load() {
    app::ApplyLocaleFont(this);
    reloadGroups_ = false;
    return LoadGroups() && LoadRaces();
}

// The entries read, then "Add New..." last. A failed read is told and leaves the
// box as it was: an editor must never offer fewer groups or races than there are.
static bool fillBox(QComboBox* box, const patients::NamedEntries& read, app::Prompts& prompts) {
    if (!read.ok()) {
        app::TellPatientsReadFailure(prompts, read.error);
        return false;
    }
    // Reached after a good read, so the old entries go just when their replacements are at hand.
    box->clear();
    for (const patients::NamedEntry& e : read.value) box->addItem(e.text, e.id);
    box->addItem(AddNewText, AddNewId);
    return true;
}

bool frmEdit::LoadGroups() {
    if (!fillBox(cboGroups, patients::ReadEditorGroups(db_), prompts_)) return false;
    // Qt makes the first item current when an empty combo box is filled. Undoing that leaves the
    // group open, and checkFields then demands a choice instead of taking the first group
    // silently.
    cboGroups->setCurrentIndex(-1);
    return true;
}

bool frmEdit::fillRaces() { return fillBox(cboRaces, patients::ReadRaces(db_), prompts_); }

// Unlike the group, the race starts on its first entry. The handler is called by hand because
// setCurrentIndex does not send activated: with no races stored, entry 0 is "Add New..." and the
// question for a name opens at once. The result tells whether the read worked, not whether a race
// was added.
bool frmEdit::LoadRaces() {
    if (!fillRaces()) return false;
    cboRaces->setCurrentIndex(0);
    cboRaces_Click(0);
    return true;
}

void frmEdit::cboGroups_Click(int index) {
    if (cboGroups->itemData(index).toInt() == AddNewId) AskNewGroup();
    else EnableOK();
}

void frmEdit::cboRaces_Click(int index) {
    if (cboRaces->itemData(index).toInt() == AddNewId) AskNewRace();
    else EnableOK();
}

// The texts include "Add New..." itself, so askNewEntry hands that one over too, along with the
// names of the stored entries.
static QStringList entryTexts(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
    return texts;
}

void frmEdit::AskNewGroup() { askNewEntry(true); }
void frmEdit::AskNewRace() { askNewEntry(false); }

// "Add New..." of the group or race box. A group that cannot be added leaves no
// entry chosen, so OK names the missing group; a race keeps the first entry.
void frmEdit::askNewEntry(bool group) {
    QComboBox* box = group ? cboGroups : cboRaces;
    QString name;
    if (NewEntryName::ask(prompts_, group ? NewEntryName::Kind::Group : NewEntryName::Kind::Race, entryTexts(box),
                          name) != NewEntryName::Outcome::Accepted) {
        // Giving up the question goes back to the first entry for both boxes. If that is "Add
        // New..." because nothing is stored, the chosen id still counts as 0.
        box->setCurrentIndex(0);
        return;
    }
    // A name that could not be stored is told, and no entry is chosen for it.
    if (const int rc = group ? patients::AddGroup(db_, name) : patients::AddRace(db_, name); rc != 0) {
        prompts_.message(QStringLiteral("The %1 could not be added to the database (error %2).")
                             .arg(group ? QStringLiteral("group") : QStringLiteral("race"))
                             .arg(rc),
                         app::MsgButtons::OK, app::MsgIcon::Critical);
        box->setCurrentIndex(group ? -1 : 0);
        return;
    }
    // Noted before the box is read again: the group is in the database by now, even if that read
    // fails, and ReLoadGroups has to say so.
    if (group) reloadGroups_ = true;
    // Races go through fillRaces and not LoadRaces, whose click on entry 0 could open this same
    // question again from inside itself.
    if (!(group ? LoadGroups() : fillRaces())) {
        box->setCurrentIndex(group ? -1 : 0);
        return;
    }
    // The new entry is found by its exact text, as AddGroup and AddRace return an error number and
    // no id. If the text is not found, index is -1: a group is then left unchosen, while a race
    // falls back to entry 0.
    const int index = box->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    box->setCurrentIndex(index >= 0 || group ? index : 0);
}

// A birth date whose typed parts make no date (31 February) cannot be
// confirmed: no other date may be stored in its place. The field shows it in red.
void frmEdit::EnableOK() {
    // Names of blanks alone count as empty. Group, race and sex do not hold the button back;
    // checkFields asks for them once OK is pressed.
    cmdOK->setEnabled(!txtLastName->text().trimmed().isEmpty() && !txtFirstName->text().trimmed().isEmpty() &&
                      dtpBirthDate->date().isValid());
}

void frmEdit::refuse(const QString& text, QWidget* focus) {
    prompts_.message(text, app::MsgButtons::OK, app::MsgIcon::Information);
    focus->setFocus();
}

// Stops at the first field that fails, so the user sees one message at a time. In the return lines
// the comma operator runs refuse, which tells the reason and moves the focus, and then yields
// false.
bool frmEdit::checkFields() {
    const QString again = QStringLiteral("\r\nPlease choose another value.");
    if (txtLastName->text().trimmed().isEmpty())
        return refuse(QStringLiteral("The Last Name field cannot be left in blank."), txtLastName), false;
    if (txtFirstName->text().trimmed().isEmpty())
        return refuse(QStringLiteral("The First Name field cannot be left in blank."), txtFirstName), false;
    if (txtID->text().trimmed().isEmpty())
        return refuse(QStringLiteral("The ID field cannot be left in blank."), txtID), false;
    if (imgcboGender->currentIndex() < 0)
        return refuse(QStringLiteral("Please, select an item from the sex field."), imgcboGender), false;
    // An id of 0 covers both an empty choice and "Add New..." left standing in the box.
    if (chosenGroupId() == 0)
        return refuse(QStringLiteral("Please, select an item from the Groups field."), cboGroups), false;
    if (chosenRaceId() == 0)
        return refuse(QStringLiteral("Please, select an item from the race field."), cboRaces), false;
    // The numbers are compared as values and not as text. With a starting number of 12, a shown 12
    // passes without a query, while 15 is looked up in the database.
    const double n = app::ParseLeadingNumber(txtID->text());
    const double t = app::ParseLeadingNumber(numberTag_);
    if (n > 0 && n != t) {
        // An unread answer lets no number through: it could be another patient's.
        const db::ReadResult<bool> used = patients::PatientNumberUsed(db_, static_cast<qint64>(n));
        if (!used.ok()) {
            app::TellPatientsReadFailure(prompts_, used.error);
            txtID->setFocus();
            return false;
        }
        if (used.value)
            return refuse(QStringLiteral("The ID was already used by another patient.") + again, txtID), false;
    }
    if (n == 0) return refuse(QStringLiteral("The ID cannot be \"0\".") + again, txtID), false;
    return true;
}

void frmEdit::cmdOK_Click() {
    if (checkFields()) accept();
}

// The tidied text goes back into the box, so lastName and firstName return it trimmed and with its
// capitals set.
void frmEdit::nameLostFocus(app::FilteredLineEdit* box) { box->setText(properCase(box->text().trimmed())); }

bool frmEdit::eventFilter(QObject* watched, QEvent* e) {
    // The filter sees the focus leave before the box does. No branch here swallows an event: it
    // goes on to the base class afterwards.
    if (e->type() == QEvent::FocusOut && (watched == txtLastName || watched == txtFirstName))
        nameLostFocus(static_cast<app::FilteredLineEdit*>(watched));
    if (watched == dtpBirthDate) {
        // The date is judged again on leaving or pressing the field, besides the check made on
        // dateChanged.
        if (e->type() == QEvent::FocusOut || e->type() == QEvent::MouseButtonPress) EnableOK();
        if (e->type() == QEvent::MouseButtonRelease && context_.bShowKeyboard) app::OpenDatePopup(dtpBirthDate);
    }
    return TagDialog::eventFilter(watched, e);
}

// Today itself gives false, since the date has to be earlier.
bool frmEdit::CheckDate(const QDate& date, const QDate& today) { return date < today; }

void frmEdit::setGroupID(int groupId) {
    const int index = cboGroups->findData(groupId);
    // An id that is not in the box leaves the present choice alone. The second test is needed
    // because findData(-1) would find the "Add New..." entry.
    if (index >= 0 && groupId != AddNewId) cboGroups->setCurrentIndex(index);
}

// The order matters: setMale takes index 0 for male, and genderItem counts from the same order.
// Call this before setMale, which has nothing to choose from in an empty box.
void frmEdit::setGenderItems(const QIcon& male, const QIcon& female) {
    imgcboGender->clear();
    imgcboGender->addItem(male, QStringLiteral("Male"));
    imgcboGender->addItem(female, QStringLiteral("Female"));
}

void frmEdit::setMale(bool male) { imgcboGender->setCurrentIndex(male ? 0 : 1); }

// Text and tag are set together, so a number that is left unchanged passes checkFields as the
// patient's own.
void frmEdit::setPatientNumber(const QString& text) {
    txtID->setText(text);
    numberTag_ = text;
}

void frmEdit::setNames(const QString& lastName, const QString& firstName) {
    txtLastName->setText(lastName);
    txtFirstName->setText(firstName);
}

void frmEdit::setRaceID(int raceId) {
    const int index = cboRaces->findData(raceId);
    if (index >= 0 && raceId != AddNewId) cboRaces->setCurrentIndex(index);
}

void frmEdit::setBirthDate(const QDate& date) { dtpBirthDate->setDate(date); }

void frmEdit::setDataFields(const QString& pf1, const QString& pf2) {
    txtPF1->setText(pf1);
    txtPF2->setText(pf2);
}

QString frmEdit::lastName() const { return txtLastName->text(); }
QString frmEdit::firstName() const { return txtFirstName->text(); }
QString frmEdit::patientNumberText() const { return txtID->text(); }
// Shifts the index by one: no choice is -1 and gives 0, "Male" gives 1 and "Female" gives 2.
int frmEdit::genderItem() const { return imgcboGender->currentIndex() + 1; }
QDate frmEdit::birthDate() const { return dtpBirthDate->date(); }
QString frmEdit::pf1() const { return txtPF1->text(); }
QString frmEdit::pf2() const { return txtPF2->text(); }
QString frmEdit::groupText() const { return cboGroups->currentText(); }

// Both "nothing chosen" and "Add New..." come back as 0, so callers have a single value to test.
int frmEdit::chosenGroupId() const {
    const int id = cboGroups->currentIndex() >= 0 ? cboGroups->currentData().toInt() : 0;
    return id == AddNewId ? 0 : id;
}

int frmEdit::chosenRaceId() const {
    const int id = cboRaces->currentIndex() >= 0 ? cboRaces->currentData().toInt() : 0;
    return id == AddNewId ? 0 : id;
}
