/*
 * Asks what to do about a missing database and keeps the answer for the caller. A button either
 * sets DialogResult and hides the window, or leads through a file choice to acceptChoice, which
 * alone can answer UseChosenFile. A refused or abandoned choice leaves the window open with its
 * answer unchanged, so the user can try again. The path in dlgFileName_ is where a file choice
 * starts, while fileName_ holds only an accepted file.
 */
#include "database/windows/frmDBLoc.h"

#include "core/AppContext.h"
#include "core/FormRegistry.h"
#include "core/Paths.h"
#include "core/Prompts.h"
#include "widgets/MessageBoxWindow.h"
#include "widgets/WindowLayout.h"
#include "widgets/frmFileDlg.h"
#include "database/MeasurementDatabase.h"
#include "database/windows/DriveType.h"
#include "resources/MessagePictures.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

using app::makeControl;
using app::place;

namespace {
// The buttons share one row under the 1500 twips high panel. Auto-default is off because Qt turns
// it on for buttons in a dialog, and Enter would then press one of them.
QPushButton* makeButton(QWidget* parent, const char* name, const char* caption, int left, int width) {
    QPushButton* button = makeControl<QPushButton>(parent, QString::fromLatin1(name), QString::fromLatin1(caption));
    place(button, left, 1620, width, 600);
    button->setAutoDefault(false);
    button->setFont(QFont(QStringLiteral("Segoe UI"), 9));
    return button;
}
}  // namespace

frmDBLoc::frmDBLoc(const app::AppContext& ctx, app::Prompts& prompts, app::FormRegistry& forms, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ctx_(ctx),
      prompts_(prompts),
      forms_(forms),
      driveType_(db::GetDriveType) {
    setObjectName("frmDBLoc");
    app::setFixedSizeTwips(this, 7650, 2340);
    picTop = makeControl<QWidget>(this, "picTop");
    place(picTop, 0, 0, 7650, 1500);
    imgMsg = makeControl<QLabel>(picTop, "imgMsg");
    place(imgMsg, 120, 120, 480, 480);
    imgMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    imgMsg->setPixmap(QPixmap::fromImage(resources::ErrorPicture()));
    lblMessage = makeControl<QLabel>(picTop, "lblMessage",
        QStringLiteral("The selected database is missing, please choose another one or create a new "
                       "blank database."));
    lblMessage->setFont(QFont(QStringLiteral("Segoe UI"), 9));
    lblMessage->setWordWrap(true);
    // The font and the fixed width must be set before adjustSize(), which then finds the height
    // the wrapped text needs.
    lblMessage->setFixedWidth(app::TwipsToPixels(5685));
    app::placeAt(lblMessage, 720, 120);
    lblMessage->adjustSize();
    // Positions are in twips with gaps of 120: 240 + 2625 ends at 2865 and the next button starts
    // at 2985; the last ends at 5730 + 1800 = 7530 of 7650.
    cmdBlankDB = makeButton(this, "cmdBlankDB", "Create a new blank database", 240, 2625);
    cmdDbLoc = makeButton(this, "cmdDbLoc", "Choose another database...", 2985, 2625);
    cmdCancel = makeButton(this, "cmdCancel", "Cancel", 5730, 1800);
    connect(cmdBlankDB, &QPushButton::clicked, this, &frmDBLoc::cmdBlankDB_Click);
    connect(cmdDbLoc, &QPushButton::clicked, this, &frmDBLoc::cmdDbLoc_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDBLoc::cmdCancel_Click);

    // Load: the look of current systems, the program's title, no answer yet,
    // and the exclamation sound.
    app::PaintMessagePanel(picTop);
    setWindowTitle(app::ApplicationTitle);
    DialogResult = Cancelled;
    prompts_.beep();
    forms.add(this);
}

void frmDBLoc::cmdBlankDB_Click() {
    DialogResult = CreateBlank;
    hide();
}

// DialogResult is still Cancelled here, since the two other answers hide the window as soon as
// they are set.
void frmDBLoc::cmdCancel_Click() { hide(); }

void frmDBLoc::cmdDbLoc_Click() {
    const QString path = ctx_.bShowKeyboard ? chooseWithTouchDialog() : chooseWithFileDialog();
    // An empty path means that nothing was chosen.
    if (!path.isEmpty()) acceptChoice(path);
}

QString frmDBLoc::chooseWithTouchDialog() {
    return app::ChooseFileByTouch(forms_, this, {QStringLiteral("Open"), dlgFileName_, QStringLiteral("mdb")});
}

QString frmDBLoc::chooseWithFileDialog() {
    app::FileRequest request;
    request.title = QStringLiteral("Open");
    request.filter = QStringLiteral("VTN Database (*.mdb)");
    request.folder = app::GetFolderPart(dlgFileName_);
    request.fileName = app::GetFileName(dlgFileName_);
    const QString chosen = prompts_.openFile(request);
    // Remembered before acceptChoice has judged the file, so after a refusal the next choice
    // starts from the same place.
    if (!chosen.isEmpty()) dlgFileName_ = chosen;
    return chosen;
}

// Checks the drive before touching the file. Only removable and CD-ROM drives are refused; an
// unknown kind, also the result when no drive source is set, passes on to the file checks.
void frmDBLoc::acceptChoice(const QString& path) {
    const int kind = driveType_ ? driveType_(app::GetFolderPart(path)) : db::DriveKind::Unknown;
    if (kind == db::DriveKind::Removable || kind == db::DriveKind::CDRom) {
        prompts_.message(
            QStringLiteral("The VTN database can not be located on a removable or CD-ROM drive type."),
            app::MsgButtons::OK, app::MsgIcon::Exclamation);
        return;
    }
    // A path without a file is dropped without a message, and the window stays open.
    if (!app::FileExists(path)) return;
    if (db::IsValidDatabase(path)) {
        DialogResult = UseChosenFile;
        fileName_ = path;
        hide();
        return;
    }
    prompts_.message(
        QStringLiteral("The database named \"%1\" is not a valid VTN database.").arg(path),
        app::MsgButtons::OK, app::MsgIcon::Exclamation);
}

// QDialog calls this on Esc and would hide the window; the empty body keeps it open.
void frmDBLoc::reject() {}

// The base version calls reject() and ignores the event if the window is still visible. As
// reject() does nothing here, that would block the closing, so the event is accepted directly.
void frmDBLoc::closeEvent(QCloseEvent* e) {
    // Without a close box the window is closed only by the system: that is a
    // cancel, and the answer stays what it was.
    e->accept();
}
