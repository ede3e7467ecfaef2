#pragma once

#include "widgets/TagDialog.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
namespace app { class FilteredLineEdit; class FormRegistry; }

// The touch-friendly file dialog used while the pop-up keyboard is on: a name
// box, the files of the current folder with the chosen extension and a folder
// list. There is one root and no drive letters, so no drive list. The caller
// sets the caption, FileName, FileExtension and FileMustExists (and the Open
// button's caption when saving), shows it modally and reads tag() ("" for Open,
// "cancel" for Cancel or Esc) and FileName().
class frmFileDlg : public app::TagDialog {
    Q_OBJECT
public:
    // forms: where the dialog registers itself while it is loaded.
    explicit frmFileDlg(app::FormRegistry& forms, QWidget* parent = nullptr);

    // The full path composed from the current folder and the name box, with
    // "." and the extension added when the name has none.
    QString FileName() const { return fileName_; }
    // Points the lists and the name box at a path; the same path in another
    // case changes nothing.
    void setFileName(const QString& path);
    QString FileExtension() const { return fileExtension_; }
    void setFileExtension(const QString& extension);  // without the dot
    bool FileMustExists() const { return fileMustExists_; }
    void setFileMustExists(bool on);
    void setOpenCaption(const QString& caption);
    QString currentFolder() const { return folder_; }

private:
    bool canAccept() const override;  // Open only while it is enabled
    void setFolder(const QString& folder);
    void fillFolders();
    void fillFiles();
    void composePath();
    void fitCurrentFolderLabel();
    void dirFolders_Change(QListWidgetItem* item);
    void filFiles_Click(QListWidgetItem* item);
    void txtFileName_Change();
    void enableOpenForName();

    QLabel* lblFileName = nullptr;
    app::FilteredLineEdit* txtFileName = nullptr;
    QListWidget* filFiles = nullptr;
    QLabel* lblFolderName = nullptr;
    QLabel* lblCurrFolder = nullptr;
    QListWidget* dirFolders = nullptr;
    QPushButton* cmdOpen = nullptr;
    QPushButton* cmdCancel = nullptr;

    QString folder_;
    QString fileName_ = QStringLiteral("*.*");
    QString fileExtension_ = QStringLiteral("*");
    bool fileMustExists_ = false;
};

namespace app {
// What the touch file dialog opens on.
struct TouchFileRequest {
    QString title;      // "Open", "Save"
    QString path;       // the file it starts on: its folder and its name
    QString extension;  // the files listed, without the dot: "mdb"
    bool save = false;  // Open is captioned "Save" and the file need not exist
};

// Shows the touch file dialog modally over owner, registered in forms while it
// is open: the chosen path, or "" when the user cancelled.
QString ChooseFileByTouch(FormRegistry& forms, QWidget* owner, const TouchFileRequest& request);

// The text, or as many of its leading characters as fit into the width
// followed by "...".
QString FitTextToWidth(const QString& text, const QFontMetrics& metrics, int width);
}  // namespace app
