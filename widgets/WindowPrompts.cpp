/*
 * Shows the program's prompts as modal Qt dialogs and turns their outcome into plain values. Each
 * call that waits first creates a StatusWindowsAside that lasts for the whole call, then runs a
 * dialog over the active window through RunToAnswer, or hands over to RunInputBox. What comes back
 * is a MsgResult, a text or path (none or empty when cancelled), or a colour written only on
 * success. Message boxes are also noted with their owner, so that closing the owner can end the
 * wait.
 */
#include "widgets/WindowPrompts.h"

#include "widgets/BoxAnswers.h"
#include "widgets/InputBox.h"
#include "widgets/StatusWindowsAside.h"
#include "widgets/WindowBoxes.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <array>

namespace app {

namespace {
using Btn = QMessageBox::StandardButton;

// Buttons in the order that a request's defaultButton counts them. Unused places hold NoButton,
// which show() skips: YesNo gives Yes, No and one NoButton.
std::array<Btn, 3> buttonsOf(MsgButtons b) {
    switch (b) {
    case MsgButtons::OK: return {Btn::Ok, Btn::NoButton, Btn::NoButton};
    case MsgButtons::OKCancel: return {Btn::Ok, Btn::Cancel, Btn::NoButton};
    case MsgButtons::AbortRetryIgnore: return {Btn::Abort, Btn::Retry, Btn::Ignore};
    case MsgButtons::YesNoCancel: return {Btn::Yes, Btn::No, Btn::Cancel};
    case MsgButtons::YesNo: return {Btn::Yes, Btn::No, Btn::NoButton};
    case MsgButtons::RetryCancel: return {Btn::Retry, Btn::Cancel, Btn::NoButton};
    }
    return {Btn::Ok, Btn::NoButton, Btn::NoButton};
}

MsgResult resultOf(int button) {
    switch (button) {
    case Btn::Ok: return MsgResult::OK;
    case Btn::Cancel: return MsgResult::Cancel;
    case Btn::Abort: return MsgResult::Abort;
    case Btn::Retry: return MsgResult::Retry;
    case Btn::Ignore: return MsgResult::Ignore;
    case Btn::Yes: return MsgResult::Yes;
    case Btn::No: return MsgResult::No;
    // Any code that is not one of the buttons counts as Cancel, so a caller is never told Yes or
    // OK without that button.
    default: return MsgResult::Cancel;
    }
}

// The suffix a file filter names, "pdf" of "PDF file (*.pdf)"; none for a
// filter of every file or of several kinds.
QString suffixOf(const QString& nameFilter) {
    // Matches only when the closing bracket follows a single suffix at the very end: "(*.pdf)"
    // gives "pdf", while "(*.*)" and "(*.jpg *.png)" do not match and give an empty string, which
    // means no default suffix.
    static const QRegularExpression onlyPattern(QStringLiteral(R"(\(\s*\*\.(\w+)\s*\)\s*$)"));
    return onlyPattern.match(nameFilter).captured(1);
}

// A message answered with a button's letter (Y, or Alt+Y) closes at once, as
// the platform's message boxes do. Shown pressed a moment first, it would
// take the keys typed meanwhile, which the person meant for the window behind.
class MessageBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

    QPushButton* addAnswer(StandardButton button) {
        QPushButton* answer = addButton(button);
        // Alt+letter reaches the button itself as a Shortcut event, not the box, so the box has to
        // filter each button's events to act on it first.
        answer->installEventFilter(this);
        return answer;
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        constexpr auto chords = Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier;
        // Shift is not among the chords, so both y and Shift+Y answer. With Alt, Ctrl or Meta held
        // the key goes on to QMessageBox and keeps its usual meaning.
        if (QAbstractButton* answer = answerOfLetter(e->key()); answer && !(e->modifiers() & chords)) {
            answer->click();
            return;
        }
        QMessageBox::keyPressEvent(e);
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        auto* answer = qobject_cast<QAbstractButton*>(watched);
        if (e->type() != QEvent::Shortcut || !answer || !buttons().contains(answer))
            return QMessageBox::eventFilter(watched, e);
        // click() answers at once. Returning true keeps the event from the button, which would
        // otherwise start its own animated click as well.
        answer->click();
        return true;
    }

private:
    QAbstractButton* answerOfLetter(int key) const {
        // A caption such as "&Yes" gives the shortcut Alt+Y, whose key without the modifier is Y,
        // the value a plain Y key press carries. A button without a shortcut is passed over, since
        // element 0 may be read only when there is one.
        for (QAbstractButton* answer : buttons())
            if (!answer->shortcut().isEmpty() && key == answer->shortcut()[0].key()) return answer;
        return nullptr;
    }
};

QMessageBox::Icon iconOf(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}
}  // namespace

QWidget* dialogOwner() { return QApplication::activeWindow(); }

MsgResult WindowPrompts::show(const MessageRequest& r) {
    const StatusWindowsAside aside;
    MessageBox box(iconOf(r.icon), r.title, r.text, QMessageBox::NoButton, dialogOwner());
    const auto buttons = buttonsOf(r.buttons);
    int count = 0;
    for (Btn b : buttons) {
        if (b == Btn::NoButton) continue;
        QPushButton* pb = box.addAnswer(b);
        // defaultButton counts from 1 over the real buttons: with YesNoCancel, 2 makes No the
        // default. A number that matches no button sets no default here.
        if (++count == r.defaultButton) box.setDefaultButton(pb);
    }
    // The close box answers like the platform's message boxes: Cancel where there
    // is one, else the only button.
    if (r.buttons == MsgButtons::OK) box.setEscapeButton(box.button(Btn::Ok));
    // Must come before the wait, because CloseBoxesOf() can reach the box only while RunToAnswer
    // is running. The entry needs no removal: its pointer turns null when the box goes out of
    // scope.
    NoteBoxOf(r.owner, &box);
    const int answer = app::RunToAnswer(box);
    if (r.buttons == MsgButtons::OK) return MsgResult::OK;
    return resultOf(answer);
}

std::optional<QString> WindowPrompts::input(const InputRequest& r) {
    const StatusWindowsAside aside;
    return RunInputBox(forms_, r);
}

QString WindowPrompts::openFile(const FileRequest& r) {
    const StatusWindowsAside aside;
    // The dialog opens on the folder, with the name filled in if there is one: "/data" and "a.pdf"
    // give "/data/a.pdf".
    QFileDialog dialog(dialogOwner(), r.title, r.fileName.isEmpty() ? r.folder : r.folder + '/' + r.fileName, r.filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (app::RunToAnswer(dialog) != QDialog::Accepted) return {};
    // value(0) yields an empty string if the list is empty, the same result as a cancelled dialog.
    return dialog.selectedFiles().value(0);
}

// A name typed without a suffix gets the chosen filter's, as the platform's
// save dialogs give it, before the dialog asks whether to replace a file.
QString WindowPrompts::saveFile(const FileRequest& r) {
    const StatusWindowsAside aside;
    QFileDialog dialog(dialogOwner(), r.title, r.fileName.isEmpty() ? r.folder : r.folder + '/' + r.fileName,
                       r.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Set once by hand for the filter the dialog starts with; filterSelected reports only the
    // choices made later.
    dialog.setDefaultSuffix(suffixOf(dialog.selectedNameFilter()));
    QObject::connect(&dialog, &QFileDialog::filterSelected,
                     [&dialog](const QString& filter) { dialog.setDefaultSuffix(suffixOf(filter)); });
    if (app::RunToAnswer(dialog) != QDialog::Accepted) return {};
    return dialog.selectedFiles().value(0);
}

QString WindowPrompts::chooseFolder(const FileRequest& r) {
    const StatusWindowsAside aside;
    QFileDialog dialog(dialogOwner(), r.title, r.folder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (app::RunToAnswer(dialog) != QDialog::Accepted) return {};
    return dialog.selectedFiles().value(0);
}

bool WindowPrompts::chooseColor(unsigned int& colour, const QString& title) {
    const StatusWindowsAside aside;
    // The colour is packed with red in the lowest byte: 0xFF8040 is red 0x40, green 0x80 and blue
    // 0xFF. Bits above the third byte are ignored here and come back as zero.
    const QColor initial(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    QColorDialog dialog(initial, dialogOwner());
    dialog.setWindowTitle(title);
    if (app::RunToAnswer(dialog) != QDialog::Accepted) return false;
    const QColor chosen = dialog.selectedColor();
    if (!chosen.isValid()) return false;
    // Packs in the same order as above. The caller's value is written only here, so a cancelled
    // dialog leaves it as it was.
    colour = static_cast<unsigned int>(chosen.red()) | (static_cast<unsigned int>(chosen.green()) << 8) |
             (static_cast<unsigned int>(chosen.blue()) << 16);
    return true;
}

void WindowPrompts::beep() { QApplication::beep(); }

}  // namespace app
