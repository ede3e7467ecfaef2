/*
 * Exercises the steps of a start around the main window: keeping to one running instance per
 * folder, choosing and creating the data folders, falling back or ending when one cannot be used,
 * and showing the splash. Where another process or an ordinary user is needed, a child runs the
 * step and reports through its exit status, its output or a pipe. The base folders, the
 * application context, the default locale and the umask belong to the whole process, so a test
 * that changes them puts them back before it ends.
 */
#include "core/AppContext.h"
#include "core/FormRegistry.h"
#include "core/Paths.h"
#include "app/DataFolders.h"
#include "app/Main.h"
#include "app/SingleInstance.h"
#include "app/frmSplash.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EventWaits.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestFiles.h"

#include <QCoreApplication>
#include <sys/mount.h>
#include <sys/stat.h>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLocalSocket>
#include <QLocale>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace app;

namespace {

// Carries the folder from the parent test to the second process, whose test skips itself when the
// variable is empty.
const char* const ChildFolderVariable = "VELTRANO_TEST_INSTANCE_FOLDER";

// Names and modification times of everything under a folder.
QStringList snapshot(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        out << it.filePath() + " " + QString::number(it.fileInfo().lastModified().toMSecsSinceEpoch());
    }
    // Directory iteration has no fixed order; without the sort two equal trees could compare as
    // different.
    out.sort();
    return out;
}

constexpr int kGuardMs = static_cast<int>(testing_support::kHangGuard.count());

}  // namespace

// The second process of the test below, run only by it.
TEST(SingleInstanceChild, DISABLED_ASecondStartOnlyAsksTheFirstToComeForward) {
    const QString folder = qEnvironmentVariable(ChildFolderVariable);
    if (folder.isEmpty()) GTEST_SKIP() << "runs only as the second process";
    SingleInstance second(folder);
    EXPECT_TRUE(second.activatePreviousInstance());
}

TEST(SingleInstance, ASecondProcessExitsAtOnceAndTheFirstReceivesActivate) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("user/Tavistel/VTNK7");
    // Held by pointer so that reset() can end the first instance in the middle of the test.
    auto first = std::make_unique<SingleInstance>(folder);
    EXPECT_FALSE(first->activatePreviousInstance()) << "nobody runs yet";
    ASSERT_TRUE(first->becomeRunningInstance());
    QSignalSpy activations(first.get(), &SingleInstance::activateRequested);
    // Taken once the first instance is running, so whatever that step wrote is in both snapshots
    // and a difference points to the second process.
    const QStringList before = snapshot(dir.path());

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(ChildFolderVariable, folder);
    // Lets the child start its Qt application on a machine without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(env);
    // Must be in place before start(), or the end of a very quick child could be missed.
    QSignalSpy finished(&second, &QProcess::finished);
    second.start(QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=SingleInstanceChild.*", "--gtest_also_run_disabled_tests"});
    // The spy's wait() runs an event loop, so this process can serve the child's request
    // meanwhile. QProcess::waitForFinished() would not run that loop, and the child could be left
    // without an answer.
    ASSERT_TRUE(finished.wait(kGuardMs)) << "the second process must end by itself";
    const QString output = QString::fromLocal8Bit(second.readAllStandardOutput());
    EXPECT_EQ(second.exitCode(), 0) << output.toStdString();
    // Exit code 0 is not enough: a filter that matches nothing and a skipped test end with 0 too.
    // The count of one passed test shows that the child did its work.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    // The signal may already have come while the child was awaited; waiting then would look for a
    // second one and run to the time limit.
    if (activations.isEmpty()) activations.wait(kGuardMs);
    EXPECT_EQ(activations.size(), 1);
    EXPECT_EQ(snapshot(dir.path()), before) << "the second process touched no file";

    // Once the first instance is gone, the next start becomes the running one.
    first.reset();
    SingleInstance third(folder);
    EXPECT_FALSE(third.activatePreviousInstance());
    EXPECT_TRUE(third.becomeRunningInstance());
}

TEST(SingleInstance, OnlyTheWordActivateIsHeard) {
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    ASSERT_TRUE(first.becomeRunningInstance());
    QSignalSpy activations(&first, &SingleInstance::activateRequested);
    QLocalSocket socket;
    // A bare socket allows a line of the test's own choosing to be sent to the running instance.
    socket.connectToServer(first.socketPath());
    ASSERT_TRUE(socket.waitForConnected(kGuardMs));
    socket.write("shutdown\n");
    socket.waitForBytesWritten(kGuardMs);
    // The first drops the line once it has read it.
    ASSERT_TRUE(testing_support::waitUntil([&] { return socket.state() == QLocalSocket::UnconnectedState; }));
    // Checked only after the disconnect, since before it an empty spy could just mean that the
    // line had not been read yet.
    EXPECT_TRUE(activations.isEmpty());
    // Goes straight to becomeRunningInstance(), like a start that found nobody running but was
    // overtaken before it got the lock.
    SingleInstance another(dir.path());
    EXPECT_FALSE(another.becomeRunningInstance()) << "the lock is held";
    EXPECT_TRUE(activations.wait(kGuardMs)) << "a start that loses the race still asks for the front";
}

TEST(DataFolders, SharedFolderFollowsThePlatformAndEveryLevelIsCreated) {
    QTemporaryDir dir;
    // CreateDataFolders() writes its paths into the shared context, so a copy is kept to restore
    // at the end.
    const AppContext saved = appContext();
    BaseFolders bases;
    bases.commonDocuments = dir.filePath("docs");
    bases.commonAppData = dir.filePath("appdata");
    bases.localAppData = dir.filePath("local/share");
    setBaseFolders(bases);
    // The documents base needs both the flag and a major version of 6 or 10 here: {true, 5, 1}
    // misses on the version and {false, 6, 0} on the flag, so both give "appdata".
    const struct { PlatformVersion platform; QString sharedBase; } cases[] = {
        {{true, 6, 0}, "docs"}, {{true, 10, 0}, "docs"}, {{true, 5, 1}, "appdata"}, {{false, 6, 0}, "appdata"}};
    for (const auto& c : cases) {
        const DataFolders folders = DataFolderPaths(c.platform);
        EXPECT_EQ(folders.shared, dir.filePath(c.sharedBase + "/Tavistel/VTNK7"));
        EXPECT_EQ(folders.user, dir.filePath("local/share/Tavistel/VTNK7"));
    }
    CreateDataFolders();
    EXPECT_EQ(appContext().SharedDataFolder, dir.filePath("docs/Tavistel/VTNK7")) << "no trailing separator";
    EXPECT_EQ(appContext().UserDataFolder, dir.filePath("local/share/Tavistel/VTNK7")) << "no trailing separator";
    EXPECT_TRUE(QDir(dir.filePath("docs/Tavistel/VTNK7")).exists());
    EXPECT_TRUE(QDir(dir.filePath("local/share/Tavistel/VTNK7")).exists());
    EXPECT_EQ(JoinPath(appContext().SharedDataFolder, "Settings.ini"),
              dir.filePath("docs/Tavistel/VTNK7/Settings.ini"));
    EXPECT_EQ(JoinPath(appContext().UserDataFolder, "Preferences.ini"),
              dir.filePath("local/share/Tavistel/VTNK7/Preferences.ini"));

    // With an empty base the result is relative, "Tavistel/VTNK7". A leading slash would make it a
    // folder at the root of the file system.
    bases.commonDocuments.clear();
    setBaseFolders(bases);
    EXPECT_EQ(DataFolderPaths().shared, "Tavistel/VTNK7") << "a base the platform cannot give";
    // Without these two resets later tests in this process would work with paths in a temporary
    // folder that is gone.
    resetBaseFolders();
    appContext() = saved;
}

// Nothing has changed a patient before the run starts: the first patient list
// is loaded because it is empty, not because the run began with a change on record.
TEST(AppContext, ARunBeginsWithNoPatientListChangeOnRecord) {
    EXPECT_FALSE(AppContext{}.bPatientListDirty);
}

TEST(frmSplash, ShowsTheVersionInTheLocalesFormCentred) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(frmSplash::VersionText(), "Version: 5.02 Revision: 0000");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(frmSplash::VersionText(), "Version: 5,02 Revision: 0000");
    QLocale::setDefault(saved);

    frmSplash splash;
    EXPECT_EQ(splash.size(), QSize(640, 480));
    auto* version = splash.findChild<QLabel*>("lblVersion");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text(), frmSplash::VersionText());
    // Equal margins make twice x plus the width equal to 640; the tolerance of 2 allows for
    // rounding. A label 201 wide at x 219 gives 639 and passes.
    EXPECT_NEAR(version->x() * 2 + version->width(), 640, 2);
    EXPECT_EQ(version->y(), 256);
    EXPECT_FALSE(splash.findChild<QLabel*>("lblCopyright")->text().isEmpty());
    EXPECT_EQ(splash.timer()->interval(), 2000);
    EXPECT_FALSE(splash.timer()->isActive()) << "Main enables it";
    const QImage shot = splash.grab().toImage();
    shot.save(QDir(testing_support::testOutputDir()).filePath("splash.png"));
    EXPECT_NE(shot.pixelColor(20, 20), QColor(Qt::white)) << "the picture covers the window";
}

TEST(frmSplash, AClickOrTheTimerUnloadsIt) {
    auto* clicked = new frmSplash;
    clicked->show();
    QTest::mouseClick(clicked, Qt::LeftButton);
    EXPECT_FALSE(forms().IsFormLoaded("frmSplash"));

    QPointer<frmSplash> timed = new frmSplash;
    timed->hide();  // a hidden splash is still loaded and still closed by its timer
    ASSERT_TRUE(forms().IsFormLoaded("frmSplash"));
    // Shortened from the 2000 ms checked above, so that the test need not sit out the full time.
    timed->timer()->setInterval(10);
    timed->timer()->start();
    EXPECT_TRUE(testing_support::waitUntil([] { return !forms().IsFormLoaded("frmSplash"); }));
    // Unloading may leave the deletion pending. Sending deferred deletes here means the QPointer
    // check does not depend on whether the wait above already handled them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(timed.isNull());
    CloseSplash();  // nothing loaded: nothing happens
}

TEST(DataFolders, ASharedFolderThisUserCannotWriteInIsNamedWithTheReason) {
    QTemporaryDir dir;
    const QString shared = dir.filePath("Tavistel/VTNK7");
    QDir().mkpath(shared);
    testing_support::HandToOrdinaryUser(dir.path());
    QFile::setPermissions(shared, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    // 0: usable, 1: refused with a reason, as an ordinary user sees it.
    const auto problemAsUser = [](const QString& folder) {
        // Root may write whatever the permission bits say, so the question is put in a child
        // running as an ordinary user. Only its exit status comes back, hence the 0 and 1.
        return testing_support::RunInChild([&] { return app::SharedFolderProblem(folder).isEmpty() ? 0 : 1; },
                                           {.ordinaryUser = true});
    };
    EXPECT_EQ(problemAsUser(shared), 1);
    EXPECT_EQ(problemAsUser(dir.filePath("missing")), 1);
    // The counterpart: a folder this user may write in is accepted, so the two refusals are not
    // caused by running in the child.
    EXPECT_EQ(problemAsUser(dir.path()), 0);
    QFile::setPermissions(shared, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The problem is taken from the missing folder while the text is about shared, which shows
    // that name and reason come from separate arguments.
    const QString text = app::SharedFolderFallbackText(shared, app::SharedFolderProblem(dir.filePath("missing")),
                                                       "/home/anna/.local/share/Tavistel/VTNK7");
    EXPECT_TRUE(text.contains("\"" + shared + "\"")) << text.toStdString();
    EXPECT_TRUE(text.contains("does not exist")) << text.toStdString();
    EXPECT_TRUE(text.contains("\"tavistel\"")) << text.toStdString();
}

namespace {
// A file system mounted read-only over a folder, holding the folders given
// (made while it could still be written); unmounted when the object goes.
// Mounting needs root: readOnly() tells whether it was done.
class ReadOnlyFileSystem {
public:
    // The order is fixed: mount a writable tmpfs, make the folders in it, then remount it
    // read-only. Folders made before the mount would be hidden beneath it, and after the remount
    // they could not be made. If only the remount fails, readOnly() is false but the destructor
    // still unmounts.
    ReadOnlyFileSystem(const QString& mountPoint, const QStringList& folders) : at_(QFile::encodeName(mountPoint)) {
        QDir().mkpath(mountPoint);
        mounted_ = ::mount("tmpfs", at_.constData(), "tmpfs", 0, "size=1m,mode=0755") == 0;
        if (!mounted_) return;
        for (const QString& folder : folders) QDir(mountPoint).mkpath(folder);
        readOnly_ = ::mount(nullptr, at_.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    ~ReadOnlyFileSystem() {
        // MNT_DETACH takes the mount out of the tree even while something in it is still in use,
        // where a plain unmount would fail as busy.
        if (mounted_) ::umount2(at_.constData(), MNT_DETACH);
    }
    // A copy would unmount the same mount point a second time.
    ReadOnlyFileSystem(const ReadOnlyFileSystem&) = delete;
    ReadOnlyFileSystem& operator=(const ReadOnlyFileSystem&) = delete;
    bool readOnly() const { return readOnly_; }

private:
    QByteArray at_;
    bool mounted_ = false;
    bool readOnly_ = false;
};
}  // namespace

TEST(DataFolders, ASharedFolderOnAReadOnlyFileSystemIsNamedSoAndTheUsersOwnIsUsedInstead) {
    QTemporaryDir dir;
    // Declared after dir and so destroyed before it: the mount is gone by the time QTemporaryDir
    // removes the tree.
    ReadOnlyFileSystem disk(dir.filePath("common"), {"Tavistel/VTNK7"});
    if (!disk.readOnly()) GTEST_SKIP() << "mounting a file system needs root";
    const QString shared = dir.filePath("common/Tavistel/VTNK7");
    const QString own = dir.filePath("local/Tavistel/VTNK7");
    const AppContext saved = appContext();
    BaseFolders bases;
    // Both shared bases lead into the read-only mount, so it does not matter which of them the
    // platform selects.
    bases.commonDocuments = bases.commonAppData = dir.filePath("common");
    bases.localAppData = dir.filePath("local");
    bases.personal = dir.filePath("documents");
    setBaseFolders(bases);
    CreateDataFolders();
    {
        testing_support::ScriptedPrompts prompts;
        // Finds the shared folder unusable, says so once and points SharedDataFolder at the user's
        // own folder. The whole message list is compared, so a second message would fail the test.
        UseWritableDataFolders(prompts);
        EXPECT_EQ(prompts.messages(),
                  QStringList{"The shared data folder \"" + shared +
                              "\" cannot be used: the folder is on a read-only file system.\n\nVTN keeps this user's "
                              "settings and database in \"" + own +
                              "\" instead, apart from the other users of this computer."});
        EXPECT_EQ(prompts.shown().value(0).icon, MsgIcon::Exclamation);
        EXPECT_EQ(appContext().SharedDataFolder, own);
    }
    resetBaseFolders();
    appContext() = saved;

    // A folder to be made there: the level that refuses it, in the system's words.
    const FolderProblem missing = SharedFolderProblem(dir.filePath("common/Tavistel/Other"));
    // "Tavistel" exists on the mount and "Other" does not, so the path quoted is the existing
    // parent that refused the new folder, not the folder asked for.
    EXPECT_EQ(missing.reason, "the folder does not exist and cannot be made (\"" + dir.filePath("common/Tavistel") +
                                  "\": Read-only file system)");
    EXPECT_FALSE(SharedFolderFallbackText(shared, missing, own).contains("tavistel"));

    // This user's own folder there: the start ends, naming the reason.
    testing_support::ScriptedPrompts prompts;
    SingleInstance instance(shared);
    // The value is the status the program ends with; no value would mean that the start goes on.
    EXPECT_EQ(BecomeRunningInstance(instance, shared, prompts), 1);
    EXPECT_EQ(prompts.messages(), QStringList{"The data folder \"" + shared +
                                              "\" cannot be used: the folder is on a read-only file system.\n\nVTN "
                                              "will now close."});
}

namespace {
// The start's step into the user's folder in a child process of the ordinary
// user: the status it ends with ("go on" when it does not) and the messages it
// showed, one line each with its icon.
std::string startIntoUserFolderAsUser(const QString& own) {
    // The report is text, too much for an exit status, so it travels through a pipe opened before
    // the child starts, which gives both processes its ends.
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return "no pipe";
    testing_support::RunInChild(
        [&] {
            CreateFolderTree(own);  // as Main's first step does, which fails without a word
            testing_support::ScriptedPrompts prompts;
            SingleInstance instance(own);
            const std::optional<int> end = BecomeRunningInstance(instance, own, prompts);
            QString report = end ? QString::number(*end) : QStringLiteral("go on");
            for (const auto& shown : prompts.shown())
                report += QStringLiteral("\n%1: %2").arg(int(shown.icon)).arg(shown.text);
            const QByteArray bytes = report.toUtf8();
            return ::write(pipeEnds[1], bytes.constData(), bytes.size()) == bytes.size() ? 0 : 1;
        },
        {.ordinaryUser = true});
    ::close(pipeEnds[1]);
    QByteArray report;
    char buffer[4096];
    // read() returns 0 only when no process holds the write end any more, which is why the parent
    // closes its own copy first; otherwise this loop would never end.
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, n);
    ::close(pipeEnds[0]);
    return report.toStdString();
}
}  // namespace

TEST(DataFolders, AUserFolderThatCannotBeMadeIsNamedWithTheReasonAndTheStartEndsWithAFailure) {
    QTemporaryDir dir;
    const QString local = dir.filePath("home/.local");
    const QString own = local + "/share/Tavistel/VTNK7";
    QDir().mkpath(local);
    testing_support::HandToOrdinaryUser(dir.path());
    // Search permission stays, so the child can still reach the folder and fails only when it
    // tries to make "share" inside it.
    const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                          QFile::ReadOther | QFile::ExeOther;
    QFile::setPermissions(local, readOnly);
    // The expected report is the status 1, then a line with the icon's number and the text. The
    // path in brackets is local, the deepest level that exists, not own.
    EXPECT_EQ(startIntoUserFolderAsUser(own),
              ("1\n" + QString::number(int(MsgIcon::Critical)) + ": The data folder \"" + own +
                  "\" cannot be used: the folder does not exist and cannot be made (\"" + local +
                  "\": Permission denied).\n\nVTN will now close.")
                  .toStdString());
    EXPECT_FALSE(QFileInfo::exists(local + "/share"));

    // The same folder once it can be made: the start goes on without a word.
    QFile::setPermissions(local, readOnly | QFile::WriteOwner);
    EXPECT_EQ(startIntoUserFolderAsUser(own), "go on");
    EXPECT_TRUE(QFileInfo(own).isDir());
}

TEST(DataFolders, AGroupSharedFolderMakesTheProgramsFilesWritableByTheGroup) {
    QTemporaryDir dir;
    // umask() can only be read by setting it: each call returns the mask before it. Starting from
    // 022 makes the result independent of the environment.
    const mode_t saved = ::umask(022);
    app::ShareFilesWithGroupOf(dir.path());  // not set-group-ID: nothing changes
    // Returns what the call above left and sets 022 again for the second half.
    EXPECT_EQ(::umask(022), mode_t(022));
    ::chmod(QFile::encodeName(dir.path()).constData(), 02770);
    app::ShareFilesWithGroupOf(dir.path());
    // With the set-group-ID bit on the folder the mask goes from 022 to 002, so a file created
    // with mode 0666 gets 0664 instead of 0644. The same call puts the original mask back.
    EXPECT_EQ(::umask(saved), mode_t(002));
}
