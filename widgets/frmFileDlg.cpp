/*
 * Lets the user pick or type a file name in one folder at a time. The current folder, the name box
 * and the extension are the inputs, and composePath() joins them into fileName_, the result.
 * Moving to a folder clears the name and refills both lists; a change of the name composes the
 * path again and decides whether Open is enabled. That button's state is also what canAccept()
 * goes by.
 */
#include "widgets/frmFileDlg.h"

#include "core/FormRegistry.h"
#include "core/Paths.h"
#include "widgets/BoxAnswers.h"
#include "widgets/FilteredLineEdit.h"
#include "widgets/OnScreenKeyboard.h"
#include "widgets/LocaleFont.h"
#include "widgets/SelectionByKeys.h"
#include "widgets/WindowLayout.h"

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using app::makeControl;
using app::place;

namespace {
constexpr int PathRole = Qt::UserRole;
// Characters the name box refuses. The two slashes are among them, so a typed name cannot contain
// a folder part.
const QString ReservedNameCharacters = QStringLiteral("\\/:*?<>|\"");

QLabel* makeCaption(QWidget* parent, const QString& name, const QString& text, int left, int top) {
    QLabel* label = makeControl<QLabel>(parent, name, text);
    app::placeAt(label, left, top);
    label->adjustSize();
    return label;
}
}  // namespace

frmFileDlg::frmFileDlg(app::FormRegistry& forms, QWidget* parent)
    : TagDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("frmFileDlg");
    app::setFixedSizeTwips(this, 8010, 5715);
    lblFileName = makeCaption(this, "lblFileName", QStringLiteral("File name"), 120, 120);
    txtFileName = makeControl<app::FilteredLineEdit>(this, "txtFileName");
    place(txtFileName, 120, 405, 3825, 330);
    txtFileName->setFont(QFont(QStringLiteral("Segoe UI"), 9));
    txtFileName->setCharacterFilter([](QChar c) { return !ReservedNameCharacters.contains(c); });
    auto* files = makeControl<app::SelectionByKeys<QListWidget>>(this, "filFiles");
    // The lambda reads the member filFiles only when it runs, after the assignment below. The
    // local variable is needed because onSelectionByKeys() belongs to the template class, not to
    // QListWidget.
    files->onSelectionByKeys([this] { filFiles_Click(filFiles->currentItem()); });
    filFiles = files;
    place(filFiles, 120, 840, 3825, 3240);
    filFiles->setFont(QFont(QStringLiteral("Segoe UI"), 12));
    lblFolderName = makeCaption(this, "lblFolderName", QStringLiteral("Folders"), 4065, 120);
    lblCurrFolder = makeControl<QLabel>(this, "lblCurrFolder");
    place(lblCurrFolder, 4080, 465, 3825, 225);
    dirFolders = makeControl<QListWidget>(this, "dirFolders");
    place(dirFolders, 4065, 840, 3825, 3195);
    cmdOpen = app::makeButton(this, "cmdOpen", QStringLiteral("Open"), {4170, 4995, 1800, 600},
                              this, &frmFileDlg::accept);
    cmdOpen->setEnabled(false);
    cmdOpen->setDefault(true);
    cmdCancel = app::makeButton(this, "cmdCancel", QStringLiteral("Cancel"),
                                {6090, 4995, 1800, 600}, this, &frmFileDlg::reject);
    cmdCancel->setAutoDefault(false);

    connect(txtFileName, &QLineEdit::textChanged, this, &frmFileDlg::txtFileName_Change);
    connect(txtFileName, &app::FilteredLineEdit::released, this,
            [this] { app::OpenOnScreenKeyboard(txtFileName); });
    connect(filFiles, &QListWidget::itemClicked, this, &frmFileDlg::filFiles_Click);
    // Acts on activation, not on every change of the current row: fillFolders() sets the current
    // row itself and would otherwise set off another move.
    connect(dirFolders, &QListWidget::itemActivated, this, &frmFileDlg::dirFolders_Change);
    setFolder(QDir::currentPath());
    app::ApplyLocaleFont(this);
    forms.add(this);
}

void frmFileDlg::setFileName(const QString& path) {
    if (path.compare(fileName_, Qt::CaseInsensitive) == 0) return;
    fileName_ = path;
    const QString folder = app::GetFolderPart(path);
    // The folder has to come first, because setFolder() clears the name box. A folder that does
    // not exist is left out: the lists stay where they are, and the name goes into the box, whose
    // change joins it to the current folder.
    if (!folder.isEmpty() && app::FolderExists(folder)) setFolder(folder);
    txtFileName->setText(app::GetFileName(path));
}

void frmFileDlg::setFileExtension(const QString& extension) {
    if (extension.compare(fileExtension_, Qt::CaseInsensitive) == 0) return;
    fileExtension_ = extension;
    fillFiles();
}

// Open follows the rule of the name box at once, also for the name already there.
void frmFileDlg::setFileMustExists(bool on) {
    fileMustExists_ = on;
    enableOpenForName();
}

void frmFileDlg::setOpenCaption(const QString& caption) { cmdOpen->setText(caption); }

void frmFileDlg::setFolder(const QString& folder) {
    // Removes "..", doubled slashes and a trailing slash, so "/data/../tmp/" becomes "/tmp" and
    // fillFolders() can split it into plain levels.
    folder_ = QDir::cleanPath(folder);
    fitCurrentFolderLabel();
    // Comes after folder_ is set, because the change signal runs composePath(), which reads it.
    txtFileName->clear();
    fillFolders();
    fillFiles();
}

// The folder list in the style of the classic one: every level from the root
// down to the current folder, then the current folder's sub-folders indented
// below it. Activating an entry moves there.
void frmFileDlg::fillFolders() {
    dirFolders->clear();
    // For "/data/lists" the rows are "/", then "data" indented by 2 spaces and "lists" by 4, with
    // the sub-folders at 6. For the root itself there are no levels, and "/" is the only row above
    // its sub-folders.
    QStringList levels = folder_.split('/', Qt::SkipEmptyParts);
    QString path = QStringLiteral("/");
    auto addEntry = [this](const QString& text, const QString& target, int depth) {
        auto* item = new QListWidgetItem(QString(depth * 2, ' ') + text, dirFolders);
        item->setData(PathRole, target);
    };
    addEntry(QStringLiteral("/"), path, 0);
    for (int i = 0; i < levels.size(); ++i) {
        path = app::JoinPath(path, levels[i]);
        addEntry(levels[i], path, i + 1);
    }
    // At this point the last row is the current folder. Once the sub-folders are added it no
    // longer is, so this line must stay above them.
    dirFolders->setCurrentRow(dirFolders->count() - 1);
    const QStringList children = QDir(folder_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& child : children)
        addEntry(child, app::JoinPath(folder_, child), int(levels.size()) + 1);
}

void frmFileDlg::fillFiles() {
    filFiles->clear();
    const QStringList pattern{QStringLiteral("*.") + fileExtension_};
    filFiles->addItems(QDir(folder_).entryList(pattern, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void frmFileDlg::composePath() {
    fileName_ = app::JoinPath(folder_, txtFileName->text());
    // In "/data" with the extension "mdb", the name "club" becomes "/data/club.mdb", while
    // "club.txt" keeps its own extension.
    if (app::GetExtension(fileName_).isEmpty()) fileName_ += QLatin1Char('.') + fileExtension_;
}

void frmFileDlg::fitCurrentFolderLabel() {
    lblCurrFolder->setText(app::FitTextToWidth(folder_, QFontMetrics(lblCurrFolder->font()),
                                               lblCurrFolder->width()));
}

void frmFileDlg::dirFolders_Change(QListWidgetItem* item) {
    // The path is taken out of the item before setFolder() runs, since refilling the list deletes
    // the item.
    if (item) setFolder(item->data(PathRole).toString());
}

void frmFileDlg::filFiles_Click(QListWidgetItem* item) {
    if (!item) return;
    txtFileName->setText(item->text());
    // Setting a text equal to the one in the box sends no change signal, so the path is composed
    // here as well.
    composePath();
    cmdOpen->setEnabled(!fileMustExists_ || app::FileExists(fileName_));
}

void frmFileDlg::txtFileName_Change() {
    composePath();
    enableOpenForName();
}

void frmFileDlg::enableOpenForName() {
    // When the file must exist, the composed path is tested, not the typed text: "club" enables
    // Open if "club.mdb" is there. Otherwise a name that is not empty is enough.
    cmdOpen->setEnabled(fileMustExists_ ? app::FileExists(fileName_) : !txtFileName->text().isEmpty());
}

bool frmFileDlg::canAccept() const { return cmdOpen->isEnabled(); }

namespace app {
QString ChooseFileByTouch(FormRegistry& forms, QWidget* owner, const TouchFileRequest& request) {
    frmFileDlg dialog(forms, owner);
    dialog.setWindowTitle(request.title);
    if (request.save) dialog.setOpenCaption(request.title);
    dialog.setFileName(request.path);
    dialog.setFileExtension(request.extension);
    // Comes after the path is set, because it tests the composed path and so settles whether Open
    // is enabled when the dialog appears.
    if (!request.save) dialog.setFileMustExists(true);
    app::RunToAnswer(dialog);
    // The tag tells the outcome: it is empty only for Open. FileName() always holds some path,
    // even after Cancel, so it may not be returned unchecked.
    return dialog.tag().isEmpty() ? dialog.FileName() : QString();
}

QString FitTextToWidth(const QString& text, const QFontMetrics& metrics, int width) {
    const QString ellipsis = QStringLiteral("...");
    // Room for the dots is set aside first. With characters 10 pixels wide and a width of 100, the
    // dots take 30, so a text of 12 characters keeps its first 7.
    const int room = width - metrics.horizontalAdvance(ellipsis);
    int fit = 0;
    while (fit < text.size() && metrics.horizontalAdvance(text.left(fit + 1)) <= room) ++fit;
    // If not even one character fits, the result is the dots alone; an empty text comes back
    // empty.
    return fit < text.size() ? text.left(fit) + ellipsis : text;
}
}  // namespace app
