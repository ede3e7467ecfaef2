/*
 * Edits the note of one stored measure. The opener calls setMeasureID first, which keeps the id
 * and fills the box; OK then writes the text back under that same id. The dialog closes as
 * accepted once the write has succeeded or the box was empty. An event filter on the box drops
 * certain typed characters before they arrive.
 */
#include "patients/windows/frmNotes2.h"

#include "core/Prompts.h"
#include "patients/MeasureNotes.h"
#include "widgets/ReadFailure.h"
#include "widgets/LocaleFont.h"
#include "widgets/WindowLayout.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

using app::makeControl;
using app::place;

namespace {
// Compares the whole text of the key, so arrows and other keys that carry no text, or a different
// one, pass through.
bool refusedNoteKey(const QString& text) {
    return text == QLatin1String("\"") || text == QLatin1String("'") || text == QLatin1String(",") ||
           text == QLatin1String(";");
}
}  // namespace

frmNotes2::frmNotes2(db::Database& db, app::Prompts& prompts, QWidget* parent)
    : TagDialog(parent), db_(db), prompts_(prompts) {
    setObjectName("frmNotes2");
    setWindowTitle(QStringLiteral("Notes"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    app::setFixedSizeTwips(this, 6480, 4200);
    txtNotes = makeControl<QPlainTextEdit>(this, "txtNotes");
    place(txtNotes, 120, 120, 6240, 3240);
    // Long lines stay on one line and are reached with the scroll bar, so the line breaks seen are
    // those in the note.
    txtNotes->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtNotes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtNotes->installEventFilter(this);
    cmdOK = makeControl<QPushButton>(this, "cmdOK", QStringLiteral("OK"));
    place(cmdOK, 2640, 3480, 1800, 480);
    cmdCancel = makeControl<QPushButton>(this, "cmdCancel", QStringLiteral("Cancel"));
    place(cmdCancel, 4560, 3480, 1800, 480);
    // Keeps Enter from pressing a button through QDialog's auto-default handling.
    for (QPushButton* b : {cmdOK, cmdCancel}) b->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmNotes2::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmNotes2::reject);
}

bool frmNotes2::setMeasureID(int measureId) {
    app::ApplyLocaleFont(this);
    measureId_ = measureId;
    const db::ReadResult<std::optional<QVariant>> note = patients::ReadMeasureNote(db_, measureId);
    if (!note.ok()) {
        app::TellMeasurementsReadFailure(prompts_, note.error);
        return false;
    }
    // A measure without a note leaves the box untouched, which still counts as a good read.
    if (note.value && !note.value->isNull()) txtNotes->setPlainText(note.value->toString());
    return true;
}

QString frmNotes2::notes() const { return txtNotes->toPlainText(); }

// An empty box keeps the note that is stored; an id no measure has writes nothing.
void frmNotes2::cmdOK_Click() {
    // Blanks alone are not empty here: the text is not trimmed, so they would be stored.
    if (!txtNotes->toPlainText().isEmpty()) {
        if (const int rc = patients::WriteMeasureNote(db_, measureId_, txtNotes->toPlainText()); rc != 0) {
            prompts_.message(QStringLiteral("The note could not be stored in the database (error %1).").arg(rc),
                             app::MsgButtons::OK, app::MsgIcon::Critical);
            // Returning before accept keeps the dialog open with the text in it, so the user can
            // try again or cancel.
            return;
        }
    }
    accept();
}

bool frmNotes2::eventFilter(QObject* watched, QEvent* e) {
    if (watched == txtNotes && e->type() == QEvent::KeyPress &&
        refusedNoteKey(static_cast<QKeyEvent*>(e)->text()))
        return true;
    return TagDialog::eventFilter(watched, e);
}
