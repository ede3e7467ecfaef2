#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
namespace app {
struct AppContext;
class FormRegistry;
class Prompts;
}  // namespace app

// The dialog start-up shows when the database named in the settings cannot be
// opened: create a new blank database, choose another existing database file,
// or cancel (the program then ends). The answer is in DialogResult (0 cancel,
// 1 new blank database, 2 the file of FileName()); the buttons only hide the
// window, so the caller reads the answer and then unloads it.
class frmDBLoc : public QDialog {
    Q_OBJECT
public:
    static constexpr int Cancelled = 0, CreateBlank = 1, UseChosenFile = 2;
    // Gives the drive kind of a folder (numbers of db::DriveKind).
    using DriveTypeSource = std::function<int(const QString& folder)>;

    // ctx: whether the touch file dialog stands in for the system's; prompts:
    // the sound, the file choice and the messages; forms: the registry of the
    // loaded windows the dialog, and the touch file dialog it opens, join.
    frmDBLoc(const app::AppContext& ctx, app::Prompts& prompts, app::FormRegistry& forms,
             QWidget* parent = nullptr);

    int DialogResult = Cancelled;
    QString FileName() const { return fileName_; }

    // The file the choice starts from: the path of the missing database.
    void setDlgFileName(const QString& path) { dlgFileName_ = path; }
    QString dlgFileName() const { return dlgFileName_; }

    void setDriveTypeSource(DriveTypeSource source) { driveType_ = std::move(source); }

    void reject() override;  // no cancel button: Esc does nothing

private:
    void cmdBlankDB_Click();
    void cmdDbLoc_Click();
    void cmdCancel_Click();
    QString chooseWithTouchDialog();
    QString chooseWithFileDialog();
    void acceptChoice(const QString& path);
    void closeEvent(QCloseEvent* e) override;

    QWidget* picTop = nullptr;
    QLabel* imgMsg = nullptr;
    QLabel* lblMessage = nullptr;
    QPushButton* cmdBlankDB = nullptr;
    QPushButton* cmdDbLoc = nullptr;
    QPushButton* cmdCancel = nullptr;
    const app::AppContext& ctx_;
    app::Prompts& prompts_;
    app::FormRegistry& forms_;
    QString fileName_;
    QString dlgFileName_;
    DriveTypeSource driveType_;
};
