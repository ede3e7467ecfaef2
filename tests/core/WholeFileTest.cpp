// Writes that a kill can interrupt at any system call: the file is the old
// one or the new one, and what the killed write left beside it goes with the
// next write of the same file.
#include "core/IniFile.h"
#include "core/PrivateFile.h"
#include "core/WholeFile.h"

#include "tests/support/ChildProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <grp.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testing_support::kOrdinaryGid;
using testing_support::kOrdinaryUid;
using testing_support::RunningAsRoot;

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Runs body in a child process, as the ordinary user when the tests run as
// root (so folder permissions hold), and kills it with SIGKILL as it enters
// its `point`-th system call, before that call does anything. True when it
// was killed there, false when body was done before.
bool killedAtSystemCall(int point, const std::function<void()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        if (RunningAsRoot() && (::setgroups(0, nullptr) != 0 || ::setgid(kOrdinaryGid) != 0 ||
                                ::setuid(kOrdinaryUid) != 0))
            ::_exit(121);
        ::raise(SIGSTOP);  // the tracer counts from here
        body();
        ::_exit(0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) return false;
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    int entered = 0;
    for (;;) {
        ::ptrace(PTRACE_SYSCALL, child, nullptr, nullptr);
        if (::waitpid(child, &status, 0) != child || WIFEXITED(status) || WIFSIGNALED(status)) return false;
        __ptrace_syscall_info info {};
        ::ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof info, &info);
        if (info.op == PTRACE_SYSCALL_INFO_ENTRY && ++entered == point) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return true;
        }
    }
}

// The reader skips blank lines: the new text followed by nothing but line ends
// reads as the new text.
bool isNewText(const QByteArray& bytes, const QByteArray& text) {
    if (!bytes.startsWith(text)) return false;
    for (char c : bytes.mid(text.size()))
        if (c != '\n') return false;
    return true;
}

// The folder's files by name, as one line that a failure shows readably.
std::string filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name).join(' ').toStdString();
}

constexpr int MostSystemCalls = 400;  // a write takes a few dozen

const QByteArray OldSettings =
    "[Main]\nDBFileName=/var/lib/tavistel/Tavistel/VTNK7/vtn.mdb\nMaxMeasures=4\n"
    "[Practice Info]\nPracticeName=Hale Eye Care\nDoctorName=Dr. Hale\nAddress1=12 Main Street\n";

}  // namespace

TEST(WholeFile, AnInPlaceRewriteKilledAtAnyPointLeavesTheOldTextOrTheNewOneWithoutAStaleTail) {
    const struct { const char* what; QByteArray text; } cases[] = {
        {"shorter text", "[Main]\nMaxMeasures=3\n[Practice Info]\nPracticeName=Hale\n"},
        {"longer text", OldSettings + "Address2=Suite 4\nCity=Springfield\nPhone=555-0100\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath("Settings.ini");
        int point = 1;
        for (; point < MostSystemCalls; ++point) {
            SCOPED_TRACE(point);
            writeBytes(path, OldSettings);
            testing_support::HandToOrdinaryUser(dir.path());
            // The folder takes no new files, the file itself may be written.
            QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
            const bool killed = killedAtSystemCall(point, [&] { app::WriteFileWhole(path, c.text); });
            QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            const QByteArray now = bytesOf(path);
            if (!killed) {
                EXPECT_EQ(now, c.text) << "a write that ran to its end";
                break;
            }
            EXPECT_TRUE(now == OldSettings || isNewText(now, c.text)) << now.toStdString();
            EXPECT_EQ(filesIn(dir.path()), "Settings.ini");
        }
        EXPECT_GT(point, 5) << "the write was killed at each of its steps";
    }
}

TEST(WholeFile, WhatAKilledWriteLeftBesideTheFileGoesWithTheNextWrite) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Settings.ini");
    const QByteArray newText = "[Main]\nMaxMeasures=3\n";
    int leftBehind = 0;
    int point = 1;
    for (; point < MostSystemCalls; ++point) {
        SCOPED_TRACE(point);
        writeBytes(path, OldSettings);
        testing_support::HandToOrdinaryUser(dir.path());
        const bool killed = killedAtSystemCall(point, [&] { app::WriteFileWhole(path, newText); });
        const QByteArray now = bytesOf(path);
        EXPECT_TRUE(now == OldSettings || now == newText) << now.toStdString();
        if (!killed) break;
        if (filesIn(dir.path()) == "Settings.ini") continue;
        ++leftBehind;
        // The next write, by the same user as the killed one.
        const int status = testing_support::RunInChild(
            [&] { return app::WriteFileWhole(path, OldSettings) ? 0 : 1; }, {.ordinaryUser = true});
        EXPECT_EQ(status, 0);
        EXPECT_EQ(filesIn(dir.path()), "Settings.ini");
        EXPECT_EQ(bytesOf(path), OldSettings);
    }
    EXPECT_GT(point, 5);
    EXPECT_GT(leftBehind, 0) << "some kills fell between making the temporary file and renaming it";
}

TEST(RemoveLeftovers, TakesOnlyThisUsersUnheldFilesOfTheTemplatesForm) {
    QTemporaryDir dir;
    const QString nameTemplate = dir.filePath(".Settings.ini-XXXXXX");
    // A write still at work in another process holds its temporary file.
    int reply[2];
    ASSERT_EQ(::pipe(reply), 0);
    const pid_t writer = testing_support::StartChild([&] {
        app::PrivateFile working(nameTemplate);
        const QByteArray name = QFile::encodeName(QFileInfo(working.path()).fileName()) + '\n';
        if (::write(reply[1], name.constData(), name.size()) != name.size()) return 1;
        ::pause();
        return 0;
    });
    char buffer[64] = {};
    ASSERT_GT(::read(reply[0], buffer, sizeof buffer - 1), 0);
    const QString working = QString::fromLatin1(buffer).trimmed();
    ::close(reply[0]);
    ::close(reply[1]);

    const QStringList leftovers{".Settings.ini-a1B2c3", ".Settings.ini-ZZZZZZ"};
    const QStringList others{"Settings.ini", ".Settings.ini-a1B2c", ".Settings.ini-a1B2c3.bak", ".Settings.ini-a1_2c3",
                             "Settings.ini-a1B2c3", ".Other.ini-a1B2c3"};
    for (const QString& name : leftovers + others) writeBytes(dir.filePath(name), "x");
    QStringList kept = others + QStringList{working};
    if (RunningAsRoot()) {
        // Another user's file of the same form: never this user's to remove.
        writeBytes(dir.filePath(".Settings.ini-Other1"), "x");
        ASSERT_EQ(::chown(QFile::encodeName(dir.filePath(".Settings.ini-Other1")).constData(), kOrdinaryUid,
                          kOrdinaryGid),
                  0);
        kept << ".Settings.ini-Other1";
    }
    kept.sort();

    app::RemoveLeftovers(nameTemplate);
    EXPECT_EQ(filesIn(dir.path()), kept.join(' ').toStdString());

    ::kill(writer, SIGKILL);
    testing_support::WaitForChild(writer);
    app::RemoveLeftovers(nameTemplate);
    kept.removeOne(working);
    EXPECT_EQ(filesIn(dir.path()), kept.join(' ').toStdString()) << "a killed writer holds nothing";
}

// The journals a database engine keeps beside a private file (".x.db-Ab12Cd.new-journal"):
// they go with the file when it goes, and a clean-up takes one only when its
// file is left over or gone, never while a writer holds the file; a hot
// journal is what would put a file at work back after a crash.
TEST(RemoveLeftovers, TakesAJournalOnlyWhenItsFileIsLeftOverOrGone) {
    QTemporaryDir dir;
    const QString nameTemplate = dir.filePath(".x.db-XXXXXX.new");
    const char* const endings[] = {"-journal", "-wal", "-shm"};
    {
        app::PrivateFile failed(nameTemplate);
        ASSERT_TRUE(failed.isOpen());
        for (const char* ending : endings) writeBytes(failed.path() + ending, "journal");
    }
    EXPECT_EQ(filesIn(dir.path()), "") << "a private file that was not placed goes with its journals";

    app::PrivateFile working(nameTemplate, app::LeftoverOwners::Anyone);
    const QString at = QFileInfo(working.path()).fileName();
    writeBytes(working.path() + "-journal", "hot");
    const QStringList leftovers{".x.db-a1B2c3.new", ".x.db-a1B2c3.new-journal", ".x.db-a1B2c3.new-wal",
                                ".x.db-Gone12.new-journal", ".x.db-Gone12.new-shm"};
    for (const QString& name : leftovers) writeBytes(dir.filePath(name), "x");
    writeBytes(dir.filePath("x.db-journal"), "the target's own");

    app::RemoveLeftovers(nameTemplate, app::LeftoverOwners::Anyone);
    EXPECT_EQ(filesIn(dir.path()), QStringList({at, at + "-journal", "x.db-journal"}).join(' ').toStdString());
}
