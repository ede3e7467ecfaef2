// Long work of the database that the system's end stops (a logout or a
// shutdown, noted by the program's signal handler): its statements fail at
// once and roll back, whether they are under way or begun afterwards; other
// work goes on.
#include "tests/support/DatabaseFiles.h"

#include "database/engine/JetErrors.h"
#include "database/engine/StopAtEnd.h"
#include "database/engine/Statement.h"
#include "database/engine/Transaction.h"
#include "database/engine/Workspace.h"

#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <optional>
#include <thread>

using namespace testing_db;

namespace {
// The request forgotten when the test ends, as the program's watch forgets it.
struct StopAtEndTest : ::testing::Test {
    void TearDown() override { db::ForgetEndRequest(); }

    // A file of `rows` rows of `width` characters each.
    static void makeFile(db::Database& db, const QString& path, int rows, int width) {
        ASSERT_EQ(db.create(path), 0);
        ASSERT_EQ(db.Execute("CREATE TABLE t (id INTEGER PRIMARY KEY, n INTEGER, a TEXT)"), 0);
        ASSERT_EQ(db.Execute("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < ?1) "
                             "INSERT INTO t SELECT i, 0, printf('%.*c', ?2, 'x') FROM c",
                             {rows, width}),
                  0);
    }
    static qint64 sumOf(db::Database& db) {
        db::Statement st(db, "SELECT total(n) FROM t");
        return st.next() ? st.value(0).toLongLong() : -1;
    }
    Folder folder;
};

// note_end(x): notes the end request when x is 5000, and gives x.
void noteEndAtRow5000(sqlite3_context* context, int, sqlite3_value** values) {
    const sqlite3_int64 x = sqlite3_value_int64(values[0]);
    if (x == 5000) db::NoteEndRequest();
    sqlite3_result_int64(context, x);
}
}  // namespace

TEST_F(StopAtEndTest, TheRequestStopsAStatementOfLongWorkUnderWayAndNoOtherWork) {
    const struct {
        const char* name;
        bool longWork;
        int rc;
        qint64 sum;
    } cases[] = {
        {"long work: stopped, rolled back", true, db::err::Interrupted, 0},
        // A session saved as the system ends is kept.
        {"other work: done", false, 0, 10000LL * 10001 / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db::Database db;
        makeFile(db, folder.file(QString("%1.db").arg(c.longWork)), 10000, 10);
        ASSERT_EQ(sqlite3_create_function(db.handle(), "note_end", 1, SQLITE_UTF8, nullptr, noteEndAtRow5000,
                                          nullptr, nullptr),
                  SQLITE_OK);
        int rc = -1;
        {
            std::optional<db::StopAtEnd> stop;
            if (c.longWork) stop.emplace();
            db::Transaction tx(db);
            rc = db.Execute("UPDATE t SET n = note_end(id)");
            if (rc == 0) rc = tx.commit();
        }
        EXPECT_TRUE(db::EndRequested());
        db::ForgetEndRequest();
        EXPECT_EQ(rc, c.rc);
        EXPECT_EQ(sumOf(db), c.sum);
    }
}

// The quick check of a whole file is one step of the engine: what stops it is
// the interrupt of the running statement, not the progress of its steps.
TEST_F(StopAtEndTest, AQuickCheckUnderWayStops) {
    const QString path = folder.file("large.db");
    {
        db::Database db;
        makeFile(db, path, 100000, 1000);
    }
    db::Database file;
    ASSERT_EQ(file.open(path, db::OpenMode::ReadOnly, QString()), 0);
    std::atomic<bool> checking{false}, requested{false};
    QElapsedTimer sinceRequest;
    std::thread request([&] {
        while (!checking) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        sinceRequest.start();
        db::NoteEndRequest();
        requested = true;
    });
    db::ReadResult<bool> whole;
    bool requestedBefore = false;
    {
        const db::StopAtEnd stop;
        checking = true;
        whole = db::QuickCheck(file);
        requestedBefore = requested;
    }
    request.join();
    if (!requestedBefore) GTEST_SKIP() << "the check was over before the request came";
    const qint64 stoppedAfter = sinceRequest.elapsed();
    std::printf("[ stopped  ] %lld ms after the request\n", static_cast<long long>(stoppedAfter));
    EXPECT_EQ(whole.error, db::err::Interrupted) << "the check went on after the request";
    EXPECT_LT(stoppedAfter, 10000);
}

TEST_F(StopAtEndTest, LongWorkBegunAfterTheRequestStopsAtOnce) {
    const QString path = folder.file("source.db");
    {
        db::Database db;
        makeFile(db, path, 20000, 100);
    }
    const QString copy = folder.file("copy.db");
    db::Database file;
    ASSERT_EQ(file.open(path, db::OpenMode::ReadOnly, QString()), 0);
    db::NoteEndRequest();
    const db::StopAtEnd stop;
    EXPECT_EQ(db::QuickCheck(file).error, db::err::Interrupted);
    file.Close();
    EXPECT_EQ(db::CompactDatabase(path, copy, QString(), QString()), db::err::Interrupted);
    EXPECT_FALSE(QFile::exists(copy));
}
