// The test support that runs part of a test in another process: a rerun of
// the test in a new start of the test program, and a forked child, each
// giving back the exit status and never waiting without end.
#include "tests/support/ChildProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace std::chrono_literals;

TEST(RerunTestInNewProcess, GivesTheStatusAndKillsARerunThatHangs) {
    if (testing_support::IsTestRerun()) {
        if (testing_support::HandedOver() == "hang") QThread::sleep(3600);
        std::_Exit(testing_support::HandedOver().toInt());
    }
    EXPECT_FALSE(testing_support::IsTestRerun());
    EXPECT_EQ(testing_support::RerunTestInNewProcess("7").status, 7);
    EXPECT_EQ(testing_support::RerunTestInNewProcess("0").status, 0);
    const testing_support::RerunResult hung = testing_support::RerunTestInNewProcess("hang", 1s);
    EXPECT_EQ(hung.status, -1);
    EXPECT_TRUE(hung.output.contains("killed: still running after 1000 ms")) << hung.output.toStdString();
}

TEST(RerunTestInNewProcess, TheRerunSharesTheFolderOfTheFirstRun) {
    testing_support::TestFolder folder;
    if (testing_support::IsTestRerun()) {
        QFile file(folder.filePath("from-rerun"));
        std::_Exit(file.open(QIODevice::WriteOnly) ? 0 : 1);
    }
    EXPECT_EQ(testing_support::RerunTestInNewProcess(folder.path()).status, 0);
    EXPECT_TRUE(QFile::exists(folder.filePath("from-rerun")));
}

// A rerun on a screen of its own is handed no folder: its files go to a
// temporary folder of its own, not to the folder the tests run in.
TEST(RerunTestInNewProcess, ARerunHandedNothingHasAFolderOfItsOwn) {
    testing_support::TestFolder folder;
    if (testing_support::IsTestRerun()) {
        const QFileInfo place(folder.path());
        const bool own = place.isAbsolute() && place.isDir() &&
                         QDir(folder.path()).canonicalPath() != QDir::current().canonicalPath();
        std::_Exit(own ? 0 : 1);
    }
    const testing_support::RerunResult rerun = testing_support::RerunTestOnScreen({800, 600});
    EXPECT_EQ(rerun.status, 0) << rerun.output.toStdString();
}

TEST(RunInChild, AChildThatHangsIsKilledAtTheLimit) {
    const pid_t child = testing_support::StartChild([] {
        QThread::sleep(3600);
        return 0;
    });
    EXPECT_EQ(testing_support::WaitForChild(child, 200ms), -1);
    EXPECT_EQ(testing_support::RunInChild([] { return 5; }), 5);
}

TEST(WaitWhileChildRuns, WaitsForWhatItAwaitsAndNoLongerThanTheChildRunsOrTheLimit) {
    const auto sleeper = [] {
        QThread::sleep(3600);
        return 0;
    };
    int looks = 0;
    pid_t child = testing_support::StartChild(sleeper);
    EXPECT_TRUE(testing_support::WaitWhileChildRuns(child, [&] { return ++looks == 3; }));
    EXPECT_EQ(looks, 3);
    EXPECT_EQ(testing_support::WaitForChild(child, 0ms), -1) << "still running, so killed";

    // A limit far beyond the test run's: only the child's end stops the wait.
    child = testing_support::StartChild([] { return 6; });
    EXPECT_FALSE(testing_support::WaitWhileChildRuns(child, [] { return false; }, std::chrono::hours(1)));
    EXPECT_EQ(testing_support::WaitForChild(child), 6) << "the status is left for the wait";

    child = testing_support::StartChild(sleeper);
    EXPECT_FALSE(testing_support::WaitWhileChildRuns(child, [] { return false; }, 200ms));
    EXPECT_EQ(testing_support::WaitForChild(child, 0ms), -1);
}
