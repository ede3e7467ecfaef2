/*
 * Checks the path helpers in three groups: text functions run over tables of made-up paths,
 * queries and file operations run on real files, and two services that other code can replace. The
 * disk tests each build a QTemporaryDir, which deletes its contents when the test ends, so they
 * share no files. The base folders and the prompts belong to the whole process, so those tests
 * install their own values before they call the functions under test.
 */
#include "core/Paths.h"

#include "tests/support/ScriptedPrompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// WriteOnly empties a file that already exists, so the old contents never show through. The
// destructor closes the file, which puts the bytes on disk before the caller goes on. A failed
// ASSERT_TRUE leaves only this helper, not the test that called it, and it compiles here only
// because the function returns void.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// A file that cannot be opened and an empty file both give an empty array. Comparing the result
// with non-empty text therefore also proves that the file exists.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(Paths, JoinPathPutsExactlyOneSlashBetween) {
    // Only the end of the folder decides about the slash: "/data" gets one, "/data/" and "/" keep
    // the one they have. If either part is empty no slash is added, so "/data" and "" stay "/data"
    // rather than becoming "/data/".
    const struct { const char* folder; const char* name; const char* joined; } cases[] = {
        {"/data", "x.mdb", "/data/x.mdb"},   {"/data/", "x.mdb", "/data/x.mdb"},
        {"", "x.mdb", "x.mdb"},              {"/data", "", "/data"},
        {"", "", ""},                        {"/", "x.mdb", "/x.mdb"},
        {"/data/", "/x", "/data//x"},  // the name is not examined
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::JoinPath(c.folder, c.name), QString(c.joined)) << c.folder << " + " << c.name;
}

TEST(Paths, SplitsPathsIntoFolderNameAndExtension) {
    // The folder part keeps its closing slash, so in every row folder plus fileName gives the path
    // again, as "/data/" and "vtn.mdb" do. Only the last dot counts: "archive.tar.gz" has the
    // extension ".gz" and keeps ".tar" in its name.
    const struct {
        const char* path;
        const char* fileName;
        const char* folder;
        const char* extension;
        const char* withoutExtension;
        const char* changed;  // ChangeExtension(path, "ldb")
    } cases[] = {
        {"/data/vtn.mdb", "vtn.mdb", "/data/", ".mdb", "/data/vtn", "/data/vtn.ldb"},
        {"/data/", "", "/data/", "", "/data/", "/data/.ldb"},
        {"vtn.mdb", "vtn.mdb", "", ".mdb", "vtn", "vtn.ldb"},
        {"/vtn.mdb", "vtn.mdb", "/", ".mdb", "/vtn", "/vtn.ldb"},
        // A dot in a folder name belongs to the folder, not to the file.
        {"/data/v1.2/vtn", "vtn", "/data/v1.2/", "", "/data/v1.2/vtn", "/data/v1.2/vtn.ldb"},
        // A hidden file's leading dot starts no extension.
        {"/home/u/.vtnrc", ".vtnrc", "/home/u/", "", "/home/u/.vtnrc", "/home/u/.vtnrc.ldb"},
        {"/home/u/.cfg.bak", ".cfg.bak", "/home/u/", ".bak", "/home/u/.cfg", "/home/u/.cfg.ldb"},
        {"/data/a.b c", "a.b c", "/data/", "", "/data/a.b c", "/data/a.ldb"},
        {"/data/archive.tar.gz", "archive.tar.gz", "/data/", ".gz", "/data/archive.tar",
         "/data/archive.tar.ldb"},
        {"", "", "", "", "", ".ldb"},
    };
    for (const auto& c : cases) {
        const QString p = c.path;
        EXPECT_EQ(app::GetFileName(p), QString(c.fileName)) << c.path;
        EXPECT_EQ(app::GetFolderPart(p), QString(c.folder)) << c.path;
        EXPECT_EQ(app::GetExtension(p), QString(c.extension)) << c.path;
        EXPECT_EQ(app::RemoveExtension(p), QString(c.withoutExtension)) << c.path;
        // The result is mostly withoutExtension plus ".ldb", but "/data/a.b c" differs: text with
        // a space after the dot is not reported as an extension, yet ChangeExtension still cuts at
        // that dot and gives "/data/a.ldb".
        EXPECT_EQ(app::ChangeExtension(p, "ldb"), QString(c.changed)) << c.path;
        // These two need no column in the table because the answer is the same for each row: there
        // is no drive part, and the short path is the path itself.
        EXPECT_EQ(app::GetDrivePart(p), QString()) << c.path;
        EXPECT_EQ(app::GetShortPath(p), p);
    }
    // The null is appended as a QChar because a plain C string would already end there, and the
    // function would have nothing to cut.
    EXPECT_EQ(app::TrimAtNull(QString("abc") + QChar(0) + "def"), "abc");
    EXPECT_EQ(app::TrimAtNull("abc"), "abc");
}

TEST(Paths, IsValidFileNameRefusesReservedCharactersAndDeviceNames) {
    // Device names match in either case and as a whole, after one trailing dot is dropped: "con."
    // becomes "con" and is refused, while "con.txt" passes. COM and LPT are refused with one digit
    // from the row's samples 1 and 9, but 0 and 10 are ordinary names.
    const struct { const char* name; bool valid; } cases[] = {
        {"vtn.mdb", true},  {"", false},      {"con.", false},   {"CON", false},
        {"COM1", false},    {"lpt9", false},  {"com0", true},    {"lpt0", true},
        {"con.txt", true},  {"lpt10", true},  {"clock", true},   {"CLOCK$", false},
        {"aux", false},     {"nul.", false},  {"what?", false},  {"a/b", false},
        {"a:b", false},     {"a\"b", false},  {"a|b", false},    {"a*b", false},
        {"prn..", true},    // only one trailing dot is dropped
    };
    for (const auto& c : cases) EXPECT_EQ(app::IsValidFileName(c.name), c.valid) << c.name;
}

TEST(Paths, CreateFolderTreeCreatesEveryLevelAndCountsThem) {
    QTemporaryDir dir;
    const QString deep = dir.path() + "/A/B/C";
    // The base depends on how deep the system puts its temporary folders, so it is measured
    // instead of written down. The result counts the levels of the path, not the folders newly
    // made: the call with the trailing slash finds all of them present and still returns base + 3.
    const int base = app::CreateFolderTree(dir.path());  // existing levels are harmless
    EXPECT_EQ(app::CreateFolderTree(deep), base + 3);
    EXPECT_TRUE(QFileInfo(dir.path() + "/A").isDir());
    EXPECT_TRUE(QFileInfo(deep).isDir());
    EXPECT_EQ(app::CreateFolderTree(deep + "/"), base + 3);  // a trailing "/" is the same
    EXPECT_EQ(app::CreateFolderTree("/"), 0);
}

TEST(Paths, FileSystemQueries) {
    QTemporaryDir dir;
    const QString file = dir.filePath("vtn.mdb");
    writeFile(file, "data");

    EXPECT_TRUE(app::FileExists(file));
    // FileExists accepts a folder as well, so it cannot tell the two apart. FolderExists can, as
    // it turns down the file.
    EXPECT_TRUE(app::FileExists(dir.path()));
    EXPECT_FALSE(app::FileExists(dir.filePath("missing")));
    EXPECT_FALSE(app::FileExists(""));
    EXPECT_TRUE(app::FolderExists(dir.path()));
    EXPECT_FALSE(app::FolderExists(file));
    EXPECT_FALSE(app::FolderExists(""));

    EXPECT_TRUE(app::DriveExists(file));
    EXPECT_FALSE(app::DriveExists(""));
    EXPECT_FALSE(app::DriveExists("relative/x"));

    EXPECT_TRUE(app::IsPathAccessible(dir.path()));
    EXPECT_TRUE(app::IsPathAccessible(file));
    // A name that matches nothing is still accessible as long as the folder around it exists.
    // "missing/deeper" fails because its parent is absent too.
    EXPECT_TRUE(app::IsPathAccessible(dir.filePath("no-match-here")));
    EXPECT_FALSE(app::IsPathAccessible(dir.filePath("missing/deeper")));
    EXPECT_TRUE(app::IsFolderAccessible(dir.path()));
    EXPECT_FALSE(app::IsFolderAccessible(file));
    EXPECT_FALSE(app::IsFolderAccessible(dir.filePath("missing")));

    EXPECT_GT(app::GetDriveFreeSpace(dir.path()), 0);
    // Zero also stands for a folder that does not exist, so a caller cannot read it as a full
    // disk.
    EXPECT_EQ(app::GetDriveFreeSpace(dir.filePath("missing")), 0);
    EXPECT_FALSE(app::IsNetworkPath(dir.path()));
    // A path that has not been made yet gets an answer too. Both checks need the temporary folder
    // to lie on a local file system.
    EXPECT_FALSE(app::IsNetworkPath(dir.filePath("not/yet/made")));
}

TEST(Paths, NetworkFileSystemTypes) {
    // "NFS" shows that case does not matter. An unknown or empty type counts as local.
    for (const char* t : {"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "NFS"})
        EXPECT_TRUE(app::IsNetworkFileSystemType(t)) << t;
    for (const char* t : {"ext4", "btrfs", "tmpfs", "xfs", "overlay", ""})
        EXPECT_FALSE(app::IsNetworkFileSystemType(t)) << t;
}

TEST(Paths, IsFolderWritableLeavesTheFolderAsItWas) {
    QTemporaryDir dir;
    // A file of the name the test might have used must survive it.
    writeFile(dir.filePath("testfile.tmp"), "keep me");
    EXPECT_TRUE(app::IsFolderWritable(dir.path()));
    // Comparing the whole list catches both a lost file and a visible probe file left behind; the
    // contents are checked next, since a probe could have overwritten them under the same name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"testfile.tmp"});
    EXPECT_EQ(readFile(dir.filePath("testfile.tmp")), "keep me");
    EXPECT_FALSE(app::IsFolderWritable(dir.filePath("missing")));
    EXPECT_FALSE(app::IsFolderWritable(""));
}

TEST(Paths, IsFolderWritableIsFalseOnAReadOnlyFolder) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    QTemporaryDir dir;
    const QString locked = dir.filePath("locked");
    ASSERT_TRUE(QDir().mkdir(locked));
    // Reading and entering stay allowed, so the missing write right is the only thing that can
    // make the answer false.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(app::IsFolderWritable(locked));
    // QTemporaryDir removes the tree on leaving the test, and entries inside a folder without the
    // write right could not be deleted.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner);
}

TEST(Paths, ShellFileOperationCopiesOverTargetsAndMakesFolders) {
    QTemporaryDir dir;
    const QString source = dir.filePath("export.csv");
    writeFile(source, "new contents");

    const QString intoNewFolder = dir.filePath("out/sub/export.csv");
    // Neither "out" nor "out/sub" exists yet. The last part of the destination is taken as the new
    // file's name, not as one more folder.
    EXPECT_TRUE(app::ShellFileOperation(source, intoNewFolder, app::FileOperation::Copy, 144));
    EXPECT_EQ(readFile(intoNewFolder), "new contents");

    const QString existing = dir.filePath("old.csv");
    // The old text has 28 bytes and the new one 12. Writing over the start without cutting the
    // file would leave the last 16 bytes behind.
    writeFile(existing, "old contents that are longer");
    EXPECT_TRUE(app::ShellFileOperation(source, existing, app::FileOperation::Copy, 144));
    EXPECT_EQ(readFile(existing), "new contents");

    // An existing folder as destination receives the file under its own name.
    EXPECT_TRUE(app::ShellFileOperation(source, dir.filePath("out"), app::FileOperation::Copy));
    EXPECT_EQ(readFile(dir.filePath("out/export.csv")), "new contents");
    EXPECT_TRUE(QFileInfo::exists(source));

    EXPECT_TRUE(app::ShellFileOperation(source, existing, app::FileOperation::Move));
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_EQ(readFile(existing), "new contents");

    EXPECT_FALSE(app::ShellFileOperation(dir.filePath("missing"), existing, app::FileOperation::Copy));
    // Copying a file onto itself must fail before the target is emptied, or the only copy would be
    // lost. The read below proves that neither failed call touched it.
    EXPECT_FALSE(app::ShellFileOperation(existing, existing, app::FileOperation::Copy));
    EXPECT_EQ(readFile(existing), "new contents");
}

TEST(Paths, ShellFoldersComeFromTheInstalledBaseFolders) {
    app::BaseFolders folders;
    // One folder is given with a trailing slash and the others without. GetShellFolderPath returns
    // each without one, whereas GetSpecialFolderPath adds it.
    folders.commonDocuments = "/srv/shared/";
    folders.commonAppData = "/srv/appdata";
    folders.localAppData = "/home/u/.local/share";
    folders.personal = "/home/u/Documents";
    app::setBaseFolders(folders);

    EXPECT_EQ(app::GetShellFolderPath(app::FolderId::CommonDocuments), "/srv/shared");
    EXPECT_EQ(app::GetShellFolderPath(app::FolderId::CommonAppData), "/srv/appdata");
    EXPECT_EQ(app::GetShellFolderPath(app::FolderId::LocalAppData), "/home/u/.local/share");
    EXPECT_EQ(app::GetSpecialFolderPath(nullptr, app::FolderId::Personal), "/home/u/Documents/");
    EXPECT_EQ(app::GetShellFolderPath(999), "");
    // An unknown id stays empty here too; no lone "/" is added, which would name the root.
    EXPECT_EQ(app::GetSpecialFolderPath(nullptr, 999), "");

    // The folders set above would otherwise stay in force for the tests that follow in the same
    // process.
    app::resetBaseFolders();
    const app::BaseFolders system = app::defaultBaseFolders();
    EXPECT_FALSE(system.commonDocuments.isEmpty());
    EXPECT_FALSE(system.localAppData.isEmpty());
    EXPECT_EQ(app::GetShellFolderPath(app::FolderId::LocalAppData), system.localAppData);
}

TEST(Paths, BrowseForFolderAsksThePromptsService) {
    testing_support::ScriptedPrompts script;
    // One answer is queued for two calls. The first uses it up and loses the trailing slash; the
    // second finds none, which counts as a cancelled dialog and gives empty text.
    script.answerPath("/media/backup/");
    EXPECT_EQ(app::BrowseForFolder(app::prompts(), "Backup folder", "/media"), "/media/backup");
    // This has to stop the test on failure, because first() must not be called on an empty list.
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().first().kind, "folder");
    EXPECT_EQ(app::BrowseForFolder(app::prompts(), "Backup folder", "/media"), "");  // cancelled
}
