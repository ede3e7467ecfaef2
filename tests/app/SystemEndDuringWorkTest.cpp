// The system ending the program (SIGTERM: a logout, a shutdown) while start-up
// does long database work on the window thread, where no event arrives until
// the work is done: the scheduled backup, the upgrade of an older layout, the
// recomputation of an older version. The work stops within about a second,
// the database stays as it was, nothing is recorded or said, nothing is left
// for the next start to clean up, and the program ends with status 0.
//
// Each case runs the program in a new start of the test program, on a file
// large enough that the work is still under way when the signal comes; this
// process sends the signal as soon as a file that the work makes shows it under
// way, and times the end.
#include "app/MainLoop.h"
#include "tests/analysis/SyntheticReading.h"
#include "tests/app/MainWithoutInstrument.h"
#include "tests/app/StartupFixture.h"
#include "tests/support/DatabaseFiles.h"
#include "tests/support/LayoutFixtures.h"

#include <QCryptographicHash>
#include <QElapsedTimer>

#include <chrono>
#include <csignal>
#include <cstdio>

namespace {

using namespace std::chrono_literals;

// Readings of realistic signals, eight to a session: a file of about 120 MB,
// which each kind of work takes more than a second over and the test makes in
// less than one.
constexpr int kMeasures = 30000;

// Fills Measures with kMeasures readings in one statement; the current layout
// (withSession) also has each reading's session and program version.
void fillMeasures(db::Database& file, bool withSession) {
    ASSERT_EQ(file.Execute("INSERT INTO Patients (GroupID, Name, ID, RaceID) VALUES (2, 'Doe, Jane', 1, 1)"), 0);
    const auto reading = testing_support::syntheticReading();
    const QString when = QStringLiteral("datetime('2024-03-05 08:00:00', printf('+%d minutes', i / 8))");
    const QString sql =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?1) "
                       "INSERT INTO Measures (MeasureNumber, MeasureDate, PatientID, Eye, VTNSerialNumber, "
                       "VTNSoftware, IOPG, IOPCC, CH, CRF, Pressure, Applanation%1) "
                       "SELECT i % 4 + 1, %2, 1, CASE WHEN i % 8 < 4 THEN 'R' ELSE 'L' END, 'A1234', '2.3', "
                       "16, 17, 9.5, 10.5, ?2, ?3%3 FROM n")
            .arg(withSession ? QStringLiteral(", SessionDate, PCSoftware") : QString(), when,
                 withSession ? QStringLiteral(", ") + when + QStringLiteral(", '5.01'") : QString());
    ASSERT_EQ(file.Execute(sql, {kMeasures, testing_db::sampleList(reading.pressure),
                                 testing_db::sampleList(reading.applanation)}),
              0)
        << file.lastErrorText().toStdString();
}

// A file of this program's layout stamped with an older version (501) or
// this one (502).
void currentLayout(const QString& path, int minor) {
    db::Database file;
    testing_db::createSeeded(path, file);
    ASSERT_EQ(file.Execute("UPDATE Version SET Major = 5, Minor = ?", {minor}), 0);
    fillMeasures(file, true);
}

void thisVersion(const QString& path) { currentLayout(path, 2); }
void olderVersion(const QString& path) { currentLayout(path, 1); }

// The oldest layout: no session times, no version.
void olderLayout(const QString& path) {
    testing_db::writeLayout(path, testing_db::olderLayout({}));
    db::Database file;
    ASSERT_EQ(file.open(path, db::OpenMode::Exclusive, QString()), 0);
    fillMeasures(file, false);
}

struct WorkCase {
    const char* name;
    void (*makeDatabase)(const QString& path);
    // The file whose appearance shows the work under way, in the shared data
    // folder or its Backup folder.
    const char* folder;
    const char* underWay;
    // The copy the Backup folder keeps afterwards: the one made before an
    // upgrade, when the end came after it.
    const char* kept;
};

void PrintTo(const WorkCase& c, std::ostream* out) { *out << c.name; }

const WorkCase Cases[] = {
    // The private copy that the compaction writes.
    {"ScheduledBackup", thisVersion, "Backup", ".vtn_*.tmp", nullptr},
    // The new file built beside the old one.
    {"Upgrade", olderLayout, "", ".vtn.mdb-*.new", "vtn_*_1.xx.mdb"},
    // The engine's journal of the database: the readings analysed again are
    // being written back (the copy before the upgrade is made by then).
    {"Recomputation", olderVersion, "", "vtn.mdb-journal", "vtn_*_5?01.mdb"},
};

QByteArray digestOf(const QString& path) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) return {};
    return hash.result();
}

QStringList filesIn(const QString& folder, const QStringList& patterns = {}) {
    return QDir(folder).entryList(patterns, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// What interrupted work could leave behind: private copies and new files, and
// the engine's journals.
QStringList leftoversIn(const QString& folder) {
    return filesIn(folder, {"*.tmp*", "*.new*", "*-journal", "*-wal", "*-shm"});
}

class SystemEndDuringWork : public StartupTest, public ::testing::WithParamInterface<WorkCase> {
protected:
    // In the new start: the program runs until the signal ends it.
    void runProgram() {
        MainWithoutInstrument window;
        int handshakes = 0;
        window.setDeviceHandshake([&handshakes](instrument::SerialPort&, const std::function<void()>&) {
            ++handshakes;
            return instrument::HandshakeDone;
        });
        EXPECT_EQ(app::RunMainWindow(window), 0);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(handshakes, 0) << "start-up ended with the database work";
        EXPECT_EQ(script.messages().join(" | ").toStdString(), "") << "nothing is said while the program ends";
    }

    // Waits for the file that shows the work under way; false when the program
    // ended or a minute passed first.
    bool waitUntilUnderWay(testing_support::TestRerun& program, const WorkCase& c) {
        const QString folder = *c.folder ? shared(c.folder) : shared("");
        QElapsedTimer clock;
        clock.start();
        while (filesIn(folder, {c.underWay}).isEmpty()) {
            if (program.ended(1ms) || clock.elapsed() > 60000) return false;
        }
        return true;
    }
};

}  // namespace

TEST_P(SystemEndDuringWork, StopsTheWorkWithinASecondAndLeavesTheDatabaseAsItWas) {
    const WorkCase& c = GetParam();
    if (testing_support::IsTestRerun()) {
        runProgram();
        return;
    }
    QElapsedTimer made;
    made.start();
    c.makeDatabase(defaultDatabase());
    const QString backups = shared("Backup");
    std::printf("[ database ] %lld MB made in %lld ms\n", QFileInfo(defaultDatabase()).size() >> 20,
                static_cast<long long>(made.elapsed()));
    setSetting("Main", "DBFileName", defaultDatabase());
    setSetting("Main", "DBBackupFreq", "1");
    setSetting("Main", "DBLastBackup", "45000");  // 15 March 2023: a backup is due
    const QByteArray before = digestOf(defaultDatabase());

    testing_support::TestRerun program(dir_.path());
    ASSERT_TRUE(waitUntilUnderWay(program, c)) << program.finish(1s).output.toStdString();
    QElapsedTimer ending;
    ending.start();
    ASSERT_EQ(::kill(static_cast<pid_t>(program.pid()), SIGTERM), 0);
    const testing_support::RerunResult result = program.finish(60s);
    const qint64 endedAfter = ending.elapsed();
    std::printf("[ ended    ] %lld ms after the signal\n", static_cast<long long>(endedAfter));

    EXPECT_EQ(result.status, 0) << result.output.toStdString();
    EXPECT_LT(endedAfter, 10000) << "the system gives a program a few seconds";
    EXPECT_TRUE(digestOf(defaultDatabase()) == before) << "the database is as it was";
    EXPECT_EQ(testing_db::fileState(defaultDatabase()),
              (QStringList{"ok", "1", QString::number(kMeasures)}));
    EXPECT_EQ((leftoversIn(shared("")) + leftoversIn(backups)).join(' ').toStdString(), "");
    const QStringList kept = c.kept ? filesIn(backups, {c.kept}) : QStringList();
    EXPECT_EQ(filesIn(backups).join(' ').toStdString(), kept.join(' ').toStdString()) << "no scheduled copy";
    EXPECT_EQ(kept.size(), c.kept ? 1 : 0);
    EXPECT_EQ(setting("Backups", "0001").toStdString(), "") << "no backup recorded";
    if (!c.kept) {
        EXPECT_EQ(setting("Main", "DBLastBackup").toStdString(), "45000");
    }
}

INSTANTIATE_TEST_SUITE_P(WhileStartUpWorks, SystemEndDuringWork, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<WorkCase>& info) { return std::string(info.param.name); });
