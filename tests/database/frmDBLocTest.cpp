#include "core/AppContext.h"
#include "core/FormRegistry.h"
#include "database/windows/DriveType.h"
#include "database/windows/frmDBLoc.h"
#include "tests/support/DatabaseFiles.h"
#include "tests/support/LayoutFixtures.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using testing_support::ScriptedPrompts;

const QString RemovableMessage =
    "The VTN database can not be located on a removable or CD-ROM drive type.";

// The button is looked up by object name; a name the dialog lacks gives a null pointer, so
// renaming a button in the form means changing these strings too.
void click(QWidget* dialog, const char* button) {
    QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
}

// A dialog whose drives are all fixed unless a test says otherwise.
struct Dialog {
    frmDBLoc window{app::appContext(), app::prompts(), app::forms()};
    Dialog() {
        // Ignores the folder asked about, so the result does not depend on which drive the machine
        // running the test uses.
        window.setDriveTypeSource([](const QString&) { return db::DriveKind::Fixed; });
        window.show();
    }
};

}  // namespace

TEST(frmDBLoc, LoadsWithItsTitleMessageAndNoAnswer) {
    ScriptedPrompts script;
    frmDBLoc window{app::appContext(), app::prompts(), app::forms()};
    EXPECT_EQ(window.windowTitle(), "Veltrano");
    EXPECT_EQ(window.DialogResult, 0);
    EXPECT_EQ(window.findChild<QLabel*>("lblMessage")->text(),
              "The selected database is missing, please choose another one or create a new blank database.");
    EXPECT_EQ(window.findChild<QPushButton*>("cmdDbLoc")->text(), "Choose another database...");
    // The window has not been shown yet, so the one beep comes from its construction.
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().front().kind, "beep");
    window.show();
    // The picture is only written out; no expectation compares it with anything.
    window.grab().save(QDir(testing_support::testOutputDir()).filePath("missing-database-dialog.png"));
}

TEST(frmDBLoc, ChoicesGiveTheirResultsAndMessages) {
    testing_db::Folder folder;
    const QString current = folder.file("current.mdb");
    const QString older = folder.file("old.mdb");
    const QString notADatabase = folder.file("notes.mdb");
    testing_db::writeLayout(current, testing_db::currentLayout());
    testing_db::writeLayout(older, testing_db::olderLayout({}));
    testing_db::writeFile(notADatabase, "just some text, no database");

    // Each row is one choice and its outcome. A refused file leaves the result 0, FileName() empty
    // and the dialog open for another try. The drive rows choose the valid current file, so only
    // the drive kind can cause their refusal. gone.mdb is never written, and choosing it brings no
    // message from the prompts.
    const struct {
        const char* what;
        QString chosen;        // "" : the file choice is cancelled
        int drive;
        int result;
        QString fileName;
        QString message;
        bool stillShown;
    } cases[] = {
        {"cancelled choice", "", db::DriveKind::Fixed, 0, "", "", true},
        {"valid current file", current, db::DriveKind::Fixed, 2, current, "", false},
        {"valid older layout", older, db::DriveKind::Fixed, 2, older, "", false},
        {"not a database", notADatabase, db::DriveKind::Fixed, 0, "",
         "The database named \"" + notADatabase + "\" is not a valid VTN database.", true},
        {"missing file", folder.file("gone.mdb"), db::DriveKind::Fixed, 0, "", "", true},
        {"removable drive", current, db::DriveKind::Removable, 0, "", RemovableMessage, true},
        {"CD-ROM drive", current, db::DriveKind::CDRom, 0, "", RemovableMessage, true}};
    for (const auto& c : cases) {
        ScriptedPrompts script;
        frmDBLoc window{app::appContext(), app::prompts(), app::forms()};
        QStringList probedFolders;
        window.setDriveTypeSource([&](const QString& f) {
            probedFolders << f;
            return c.drive;
        });
        window.setDlgFileName(folder.file("vtn.mdb"));
        window.show();
        // Drops the opening beep; otherwise it, not the file request, would be the first entry
        // checked below.
        script.clear();
        script.answerPath(c.chosen);
        click(&window, "cmdDbLoc");
        EXPECT_EQ(window.DialogResult, c.result) << c.what;
        EXPECT_EQ(window.FileName(), c.fileName) << c.what;
        EXPECT_EQ(window.isVisible(), c.stillShown) << c.what;
        EXPECT_EQ(script.messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.what;
        if (!c.message.isEmpty()) {
            EXPECT_EQ(script.shown().back().icon, app::MsgIcon::Exclamation);
        }
        ASSERT_FALSE(script.shown().isEmpty());
        const auto& request = script.shown().front();
        EXPECT_EQ(request.kind, "open");
        if (!c.chosen.isEmpty()) {
            // The probe gets the folder with its trailing slash, not the file, and just once:
            // choosing old.mdb in /tmp/a would record only "/tmp/a/". A cancelled choice is left
            // out of this check.
            EXPECT_EQ(probedFolders, QStringList{folder.dir.path() + "/"}) << c.what;
        }
    }
}

TEST(frmDBLoc, BlankAndCancelEndTheDialog) {
    ScriptedPrompts script;
    Dialog blank;
    click(&blank.window, "cmdBlankDB");
    EXPECT_EQ(blank.window.DialogResult, 1);
    EXPECT_FALSE(blank.window.isVisible());

    Dialog cancel;
    click(&cancel.window, "cmdCancel");
    EXPECT_EQ(cancel.window.DialogResult, 0);
    EXPECT_EQ(cancel.window.FileName(), "");
    EXPECT_FALSE(cancel.window.isVisible());

    Dialog esc;
    QTest::keyClick(&esc.window, Qt::Key_Escape);
    EXPECT_TRUE(esc.window.isVisible()) << "no cancel button: Esc does nothing";
}

// Keeps the file requests, to see where a choice starts and what it offers.
struct RecordingPrompts : ScriptedPrompts {
    QList<app::FileRequest> requests;
    QString openFile(const app::FileRequest& request) override {
        // Recorded before the base class answers, so a scripted or cancelled answer still works as
        // usual.
        requests.append(request);
        return ScriptedPrompts::openFile(request);
    }
};

TEST(frmDBLoc, TheFileChoiceStartsFromTheMissingDatabase) {
    RecordingPrompts script;
    Dialog dialog;
    dialog.window.setDlgFileName("/srv/practice/vtn.mdb");
    // No path was queued, so the choice comes back as cancelled.
    click(&dialog.window, "cmdDbLoc");
    ASSERT_EQ(script.requests.size(), 1);
    EXPECT_EQ(script.requests[0].folder, "/srv/practice/");
    EXPECT_EQ(script.requests[0].fileName, "vtn.mdb");
    EXPECT_EQ(script.requests[0].filter, "VTN Database (*.mdb)");
    EXPECT_EQ(dialog.window.DialogResult, 0) << "a cancelled choice changes nothing";
    EXPECT_TRUE(dialog.window.isVisible());
}

TEST(frmDBLoc, WithThePopUpKeyboardTheTouchFileDialogIsUsed) {
    ScriptedPrompts script;
    testing_db::Folder folder;
    const QString current = folder.file("vtn.mdb");
    testing_db::writeLayout(current, testing_db::currentLayout());
    // This flag lives in the shared application context, so it is reset right after the click,
    // before the expectations, to keep it from reaching later tests.
    app::appContext().bShowKeyboard = true;
    Dialog dialog;
    dialog.window.setDlgFileName(current);
    // The click below does not return until the modal file dialog closes, so the steps that work
    // that dialog are queued first and run from its event loop.
    QTimer::singleShot(0, [&] {
        QWidget* touch = QApplication::activeModalWidget();
        ASSERT_NE(touch, nullptr);
        EXPECT_EQ(touch->objectName(), "frmFileDlg");
        EXPECT_EQ(touch->windowTitle(), "Open");
        EXPECT_EQ(touch->findChild<QLineEdit*>("txtFileName")->text(), "vtn.mdb");
        QTest::mouseClick(touch->findChild<QPushButton*>("cmdOpen"), Qt::LeftButton);
    });
    click(&dialog.window, "cmdDbLoc");
    app::appContext().bShowKeyboard = false;
    EXPECT_EQ(dialog.window.DialogResult, 2);
    EXPECT_EQ(dialog.window.FileName(), current);
    // The opening beep is in the script as well, so the kinds are checked rather than an empty
    // list.
    for (const auto& shown : script.shown()) EXPECT_NE(shown.kind, "open") << "no common file dialog";
}

TEST(DriveType, OrdinaryFoldersAreOnAFixedDrive) {
    testing_db::Folder folder;
    // Checked by what the kind is not, which leaves room for a temporary folder on some other kind
    // of drive.
    EXPECT_NE(db::GetDriveType(folder.dir.path()), db::DriveKind::Removable);
    // This path does not exist, and the answer must still not be CD-ROM.
    EXPECT_NE(db::GetDriveType(folder.file("not/yet/there")), db::DriveKind::CDRom);
    EXPECT_FALSE(db::IsRemovableBlockDevice("no-such-device0"));
}
