/*
 * Exercises the file dialog, first through its setters and widgets and then as a modal call that
 * returns the chosen path. A full path given to the dialog is split into a folder and a name, and
 * FileName puts the two together again, adding the extension where the name has none. The files
 * are created in temporary folders that go away with each test. In the modal tests the person's
 * part is registered before the call, because the call returns only once the dialog has closed.
 */
#include "widgets/frmFileDlg.h"

#include "core/FormRegistry.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/PersonKeys.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

// One registry serves all the dialogs here; being static, it outlives them.
app::FormRegistry forms;

// Holds two files with the mdb extension in different case, one with another extension, and an
// empty sub folder.
struct Folder {
    QTemporaryDir dir;
    Folder() {
        QDir(dir.path()).mkdir("sub");
        for (const char* name : {"vtn.mdb", "old.MDB", "notes.txt"}) {
            QFile f(dir.filePath(name));
            f.open(QIODevice::WriteOnly);
        }
    }
    // Only composes a path; the file need not exist, as with missing.mdb.
    QString path(const QString& name) const { return dir.filePath(name); }
};

QLineEdit* nameBox(QWidget* d) { return d->findChild<QLineEdit*>("txtFileName"); }
QPushButton* openButton(QWidget* d) { return d->findChild<QPushButton*>("cmdOpen"); }
QListWidget* files(QWidget* d) { return d->findChild<QListWidget*>("filFiles"); }

QStringList names(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

}  // namespace

TEST(frmFileDlg, StartsWithItsDefaultsInTheCurrentFolder) {
    frmFileDlg dlg(forms);
    EXPECT_EQ(dlg.FileName(), "*.*");
    EXPECT_EQ(dlg.FileExtension(), "*");
    EXPECT_FALSE(dlg.FileMustExists());
    EXPECT_EQ(dlg.currentFolder(), QDir::cleanPath(QDir::currentPath()));
    // No existing file is asked for at this point, so Open is off because the default name picks
    // out no file.
    EXPECT_FALSE(openButton(&dlg)->isEnabled());
}

TEST(frmFileDlg, ComposesThePathAndAddsTheExtensionOnlyWhenMissing) {
    Folder folder;
    frmFileDlg dlg(forms);
    dlg.setFileExtension("mdb");
    // The file list is filtered by the extension, so notes.txt does not appear in it.
    dlg.setFileName(folder.path("vtn.mdb"));
    EXPECT_EQ(dlg.currentFolder(), QDir::cleanPath(folder.dir.path()));
    EXPECT_EQ(nameBox(&dlg)->text(), "vtn.mdb");
    EXPECT_EQ(names(files(&dlg)), (QStringList{"old.MDB", "vtn.mdb"})) << "*.mdb in any case";
    dlg.show();
    // "data" has no extension and gets .mdb, while "data.bak" keeps its own even though it is not
    // the dialog's.
    const struct { QString typed; QString composed; } cases[] = {
        {"data", folder.path("data.mdb")}, {"data.bak", folder.path("data.bak")}};
    for (const auto& c : cases) {
        nameBox(&dlg)->clear();
        QTest::keyClicks(nameBox(&dlg), c.typed);
        EXPECT_EQ(dlg.FileName(), c.composed);
        EXPECT_TRUE(openButton(&dlg)->isEnabled()) << "no existing file needed";
    }
    nameBox(&dlg)->clear();
    // Eight characters are dropped one by one as they are typed, and the letters around them stay.
    QTest::keyClicks(nameBox(&dlg), "a/b:c*?\"<>|d");
    EXPECT_EQ(nameBox(&dlg)->text(), "abcd") << "characters a file name cannot hold are dropped";
}

TEST(frmFileDlg, AnExistingFileIsNeededWhenAskedFor) {
    Folder folder;
    frmFileDlg dlg(forms);
    dlg.setFileExtension("mdb");
    dlg.setFileMustExists(true);
    dlg.setFileName(folder.path("missing.mdb"));
    dlg.show();
    EXPECT_FALSE(openButton(&dlg)->isEnabled());
    QListWidget* list = files(&dlg);
    // The list holds old.MDB and then vtn.mdb, so item 1 below is vtn.mdb. Stopping on another
    // count keeps that index valid.
    ASSERT_EQ(list->count(), 2);
    QListWidgetItem* vtn = list->item(1);
    // The click goes to the viewport because the list draws its items there and visualItemRect
    // gives its coordinates. The dialog has to be shown first for the item to have a place.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(vtn).center());
    EXPECT_EQ(nameBox(&dlg)->text(), "vtn.mdb");
    EXPECT_EQ(dlg.FileName(), folder.path("vtn.mdb"));
    EXPECT_TRUE(openButton(&dlg)->isEnabled());
    QTest::mouseClick(openButton(&dlg), Qt::LeftButton);
    // An empty tag marks a file taken; Esc leaves "cancel" in it.
    EXPECT_EQ(dlg.tag(), "");
    EXPECT_FALSE(dlg.isVisible());
}

TEST(frmFileDlg, TheSamePathInAnotherCaseChangesNothingAndEscCancels) {
    Folder folder;
    frmFileDlg dlg(forms);
    dlg.setFileName(folder.path("vtn.mdb"));
    // Makes the box differ from the name set before, so that a reload by setFileName would be
    // seen.
    nameBox(&dlg)->setText("typed.mdb");
    const QString composed = dlg.FileName();
    // The path equals the present one except for case, so it is ignored; taken as new, it would
    // put TYPED.MDB in the box.
    dlg.setFileName(composed.toUpper());
    EXPECT_EQ(nameBox(&dlg)->text(), "typed.mdb");
    dlg.show();
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_EQ(dlg.tag(), "cancel");
}

TEST(frmFileDlg, TheFolderListMovesIntoASubFolder) {
    Folder folder;
    frmFileDlg dlg(forms);
    dlg.setFileName(folder.path("vtn.mdb"));
    auto* list = dlg.findChild<QListWidget*>("dirFolders");
    QListWidgetItem* sub = nullptr;
    // Folder names are compared without the blanks around them. If none matches, sub stays null
    // and the test stops before using it.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().trimmed() == "sub") sub = list->item(i);
    ASSERT_NE(sub, nullptr);
    // Sends the list's own signal, so the result does not depend on whether the platform activates
    // items by one click or two.
    emit list->itemActivated(sub);
    EXPECT_EQ(dlg.currentFolder(), QDir::cleanPath(folder.path("sub")));
    EXPECT_EQ(nameBox(&dlg)->text(), "") << "moving to a folder empties the name box";
    EXPECT_EQ(files(&dlg)->count(), 0);
}

// The missing file's dialog opens on the missing name; a person tabs into the
// file list and moves with the keys: the file reached goes into the name box
// as a click puts it there, the keys stay in the list, and Enter opens it.
// Tabbing in puts the keys on the first file without choosing it; a key
// that stays on it chooses it all the same.
TEST(frmFileDlg, AFileReachedWithTheKeysIsTheOneEnterOpens) {
    QTemporaryDir dir;
    for (const char* name : {"alpha.mdb", "beta.mdb", "gamma.mdb"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Tab puts the keys on alpha.mdb, so Down reaches beta.mdb. The three files fit on one page,
    // so Page Down goes to the last. Up and Space on the first file do not move, yet must still
    // choose it.
    const struct {
        const char* name;
        bool save;
        std::vector<Qt::Key> keys;
        const char* file;
    } cases[] = {
        {"Down", false, {Qt::Key_Down}, "beta.mdb"},
        {"End", false, {Qt::Key_End}, "gamma.mdb"},
        {"End then Up", false, {Qt::Key_End, Qt::Key_Up}, "beta.mdb"},
        {"Down then Home", false, {Qt::Key_Down, Qt::Key_Home}, "alpha.mdb"},
        {"Up on the first file", false, {Qt::Key_Up}, "alpha.mdb"},
        {"Page Down", false, {Qt::Key_PageDown}, "gamma.mdb"},
        {"a typed letter", false, {Qt::Key_G}, "gamma.mdb"},
        {"Space on the first file", false, {Qt::Key_Space}, "alpha.mdb"},
        {"Down when saving", true, {Qt::Key_Down}, "beta.mdb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled in while the dialog is open and checked after it has closed; if the list is never
        // reached they stay empty and false, and the checks fail.
        QString named;
        bool openOn = false;
        testing_support::whenShown<frmFileDlg>([&](frmFileDlg& dlg) {
            if (testing_support::tabTo("filFiles")) {
                for (Qt::Key key : c.keys) testing_support::pressAsPerson(key);
                named = nameBox(&dlg)->text();
                openOn = openButton(&dlg)->isEnabled();
                EXPECT_EQ(testing_support::focusedName(), "filFiles") << "the keys stay in the list";
                testing_support::pressAsPerson(Qt::Key_Return);
            }
            // If Enter did not close the dialog, this does; otherwise the call below would never
            // return.
            if (dlg.isVisible()) dlg.reject();
        });
        // The last value is true for saving. With false the file must exist, so the missing name
        // offers nothing to open until the keys choose a file.
        const QString chosen = app::ChooseFileByTouch(
            forms, nullptr, {c.save ? "Save" : "Open", dir.filePath("missing.mdb"), "mdb", c.save});
        EXPECT_EQ(named.toStdString(), c.file) << "the name box";
        EXPECT_TRUE(openOn);
        EXPECT_EQ(chosen.toStdString(), dir.filePath(c.file).toStdString()) << "Enter opens the file reached";
    }
}

// The dialog opens on the name its caller gives; where the file must exist,
// Open and Enter take it only when it does.
TEST(frmFileDlg, ANameGivenForAFileThatMustExistIsOpenedOnlyWhenItExists) {
    Folder folder;
    const struct {
        const char* name;
        bool chosen;
    } cases[] = {{"vtn.mdb", true}, {"missing.mdb", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool openOn = false;
        // The state of Open is read before Enter, which may close the dialog. For missing.mdb
        // Enter does nothing, so Esc ends the dialog and the call returns an empty string.
        testing_support::whenShown<frmFileDlg>([&](frmFileDlg& dlg) {
            openOn = openButton(&dlg)->isEnabled();
            EXPECT_EQ(testing_support::focusedName(), "txtFileName");
            testing_support::pressAsPerson(Qt::Key_Return);
            if (dlg.isVisible()) testing_support::pressAsPerson(Qt::Key_Escape);
        });
        const QString chosen = app::ChooseFileByTouch(forms, nullptr, {"Open", folder.path(c.name), "mdb", false});
        EXPECT_EQ(openOn, c.chosen);
        EXPECT_EQ(chosen.toStdString(), c.chosen ? folder.path(c.name).toStdString() : "");
    }
}

TEST(FitTextToWidth, CutsWithThreeDotsOnlyWhenTheTextDoesNotFit) {
    // The checks compare widths measured with these same metrics, so they do not depend on the
    // exact size of the letters.
    const QFontMetrics metrics(QFont("Liberation Sans", 9));
    const QString path = "/var/lib/tavistel/Tavistel/VTNK7/Backup";
    EXPECT_EQ(app::FitTextToWidth(path, metrics, 2000), path);
    // The text is cut at its end: what stands before the dots is the start of the path, and the 80
    // includes the dots.
    const QString cut = app::FitTextToWidth(path, metrics, 80);
    EXPECT_TRUE(cut.endsWith("...")) << cut.toStdString();
    EXPECT_TRUE(path.startsWith(cut.chopped(3)));
    EXPECT_LE(metrics.horizontalAdvance(cut), 80);
}
