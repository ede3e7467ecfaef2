/*
 * Shows four notes for each eye and copies the right eye's text to the left on request. The
 * constructor builds both columns from the same tables, with row as the kind of note and eye as 0
 * for right and 1 for left, and that pair is the index into boxes_. After that, load reads the
 * name and both eyes' notes before it fills a box. A ticked copy box copies its row at once, and
 * rightChanged then repeats the copy whenever the right text changes.
 */
#include "patients/windows/frmNotes.h"

#include "widgets/ReadFailure.h"
#include "widgets/FilteredLineEdit.h"
#include "widgets/LocaleFont.h"
#include "widgets/WindowLayout.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using app::makeControl;
using app::place;

namespace {

// The three tables are indexed by Row, so their order must follow that enum. The eye number is
// added to the box names, which gives "txtMeds(0)" for the right eye and "txtMeds(1)" for the
// left.
const char* const BoxNames[frmNotes::RowCount] = {"txtMeds", "txtConditions", "txtNotes1", "txtNotes2"};
const char* const RowCaptions[frmNotes::RowCount] = {"Medications", "Conditions", "Exam Notes #1", "Exam Notes #2"};
const char* const CopyNames[frmNotes::RowCount] = {"chkCopyMeds", "chkCopyConditions", "chkCopyNotes1",
                                                   "chkCopyNotes2"};
constexpr int FrameWidth = 4200;
// The copy column starts 120 past the right eye's frame, which ends at 120 + 4200 = 4320. The left
// eye's frame begins at 4440 + 1320 = 5760 and ends at 9960, within the window's 10080.
constexpr int CopyColumn = 4440;
constexpr int RowTop = 720;
constexpr int RowStep = 720;

// True means the character is dropped, so the filter that uses it negates the answer.
bool refusedNoteCharacter(QChar c) {
    return c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char(',') || c == QLatin1Char(';');
}

}  // namespace

frmNotes::frmNotes(db::Database& db, app::Prompts& prompts, int patientId, QWidget* parent)
    : TagDialog(parent), db_(db), prompts_(prompts), patientId_(patientId) {
    setObjectName("frmNotes");
    setWindowTitle(QStringLiteral("Exam notes"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    app::setFixedSizeTwips(this, 10080, 4560);
    for (int eye = 0; eye < 2; ++eye) {
        const int left = eye == 0 ? 120 : CopyColumn + 1320;
        auto* frame = makeControl<QGroupBox>(this, QStringLiteral("fraNotes(%1)").arg(eye));
        place(frame, left, 120, FrameWidth, 3480);
        auto* eyeLabel = makeControl<QLabel>(frame, QStringLiteral("lblEye(%1)").arg(eye),
                                             eye == 0 ? QStringLiteral("R") : QStringLiteral("L"));
        eyeLabel->setFont(QFont(QStringLiteral("Segoe UI"), 20, QFont::Bold));
        place(eyeLabel, 120, 60, 600, 480);
        for (int row = 0; row < RowCount; ++row) {
            auto* caption = new QLabel(QString::fromLatin1(RowCaptions[row]), frame);
            // The caption sits 240 above its box: row 0 has its box at 720 and its caption at 480.
            place(caption, 840, RowTop + row * RowStep - 600 + 360, 3240, 240);
            auto* b = makeControl<app::FilteredLineEdit>(frame, QStringLiteral("%1(%2)").arg(BoxNames[row]).arg(eye));
            place(b, 840, RowTop + row * RowStep, 3240, 360);
            b->setMaxLength(255);
            // Conditions drop only the comma; the other notes also quotes and semicolons.
            if (row == Conditions) b->setCharacterFilter([](QChar c) { return c != QLatin1Char(','); });
            else b->setCharacterFilter([](QChar c) { return !refusedNoteCharacter(c); });
            boxes_[size_t(row)][size_t(eye)] = b;
        }
    }
    auto* copyLabel = new QLabel(QStringLiteral("Copy to left"), this);
    place(copyLabel, CopyColumn, 240, 1200, 240);
    for (int row = 0; row < RowCount; ++row) {
        auto* arrow = new QLabel(QStringLiteral("\u2192"), this);
        // Arrows and copy boxes belong to the window and not to a frame, so the frame's own offset
        // of 120 is added to bring them level with the note boxes.
        place(arrow, CopyColumn, 120 + RowTop + row * RowStep, 360, 360);
        auto* copy = makeControl<QCheckBox>(this, QString::fromLatin1(CopyNames[row]));
        place(copy, CopyColumn + 480, 120 + RowTop + row * RowStep, 300, 360);
        copyBoxes_[size_t(row)] = copy;
        // The clicked signal comes from the user and not from setChecked, which is why
        // chkCopyAll_Click has to call chkCopy_Click itself. The row is captured by value, as the
        // loop variable is gone when the signal arrives.
        connect(copy, &QCheckBox::clicked, this, [this, row] { chkCopy_Click(row); });
        // Fires for text set by load as well as for typing.
        connect(boxes_[size_t(row)][0], &QLineEdit::textChanged, this, [this, row] { rightChanged(row); });
    }
    chkCopyAll = makeControl<QCheckBox>(this, "chkCopyAll", QStringLiteral("Copy all"));
    place(chkCopyAll, CopyColumn, 120 + RowTop + RowCount * RowStep, 1200, 360);
    connect(chkCopyAll, &QCheckBox::clicked, this, &frmNotes::chkCopyAll_Click);
    auto* limit = new QLabel(QStringLiteral("Maximum length 255 characters each field."), this);
    place(limit, 120, 3840, FrameWidth, 300);  // left of "Copy all", which it would cover
    cmdMeasure = makeControl<QPushButton>(this, "cmdMeasure", QStringLiteral("Measure"));
    place(cmdMeasure, 6240, 3720, 1800, 600);
    // Enter presses Measure.
    cmdMeasure->setDefault(true);
    cmdClose = makeControl<QPushButton>(this, "cmdClose", QStringLiteral("Cancel"));
    place(cmdClose, 8160, 3720, 1800, 600);
    cmdClose->setAutoDefault(false);
    connect(cmdMeasure, &QPushButton::clicked, this, &frmNotes::accept);
    connect(cmdClose, &QPushButton::clicked, this, &frmNotes::reject);
    app::ApplyLocaleFont(this);
}

// Every read first, so that a failure leaves nothing of the others shown.
bool frmNotes::readInto(std::array<patients::ExamNotes, 2>& notes, QString& title) {
    const db::ReadResult<std::optional<QVariant>> name = patients::ReadPatientName(db_, patientId_);
    if (!name.ok()) {
        app::TellPatientsReadFailure(prompts_, name.error);
        return false;
    }
    // A patient without a name leaves title empty, and load then keeps the window's general title.
    if (name.value && !name.value->isNull()) title = QStringLiteral("Notes: ") + name.value->toString();
    // In the order of the eye index, so that "R" fills notes[0] and "L" fills notes[1].
    const char* const eyes[2] = {"R", "L"};
    for (int eye = 0; eye < 2; ++eye) {
        db::ReadResult<patients::ExamNotes> read =
            patients::ReadNewestExamNotes(db_, patientId_, QString::fromLatin1(eyes[eye]));
        if (!read.ok()) {
            app::TellMeasurementsReadFailure(prompts_, read.error);
            return false;
        }
        notes[size_t(eye)] = std::move(read.value);
    }
    return true;
}

bool frmNotes::load() {
    // Local copies take the reads. If the second eye fails after the first was read, they are
    // dropped and the boxes have not been touched.
    std::array<patients::ExamNotes, 2> notes;
    QString title;
    if (!readInto(notes, title)) return false;
    if (!title.isEmpty()) setWindowTitle(title);
    for (int eye = 0; eye < 2; ++eye) {
        const patients::ExamNotes& n = notes[size_t(eye)];
        // An eye without a measure keeps its boxes as they are.
        if (!n.found) continue;
        // Must stay in the order of Row, because the position here picks the box that receives the
        // text.
        const QVariant* fields[RowCount] = {&n.Meds, &n.Conditions, &n.Notes1, &n.Notes2};
        for (int row = 0; row < RowCount; ++row)
            if (!fields[row]->isNull()) box(Row(row), eye)->setText(fields[row]->toString());
    }
    return true;
}

// Replaces whatever the left box held, and the old text is not kept; clearing the tick later does
// not bring it back.
void frmNotes::copyRow(int row) { box(Row(row), 1)->setText(box(Row(row), 0)->text()); }

void frmNotes::chkCopy_Click(int row) {
    if (copyBoxes_[size_t(row)]->isChecked()) copyRow(row);
}

void frmNotes::chkCopyAll_Click() {
    for (int row = 0; row < RowCount; ++row) {
        QCheckBox* copy = copyBoxes_[size_t(row)];
        // Rows that already agree with "Copy all" are passed over. With row 0 ticked beforehand,
        // ticking "Copy all" copies rows 1 to 3; clearing it unticks all four rows and copies
        // nothing.
        if (copy->isChecked() == chkCopyAll->isChecked()) continue;
        copy->setChecked(chkCopyAll->isChecked());
        chkCopy_Click(row);
    }
}

void frmNotes::rightChanged(int row) {
    // Either tick is enough to keep the left text following the right.
    if (copyBoxes_[size_t(row)]->isChecked() || chkCopyAll->isChecked()) copyRow(row);
}
