// Long work of the database that the system's end stops (a logout or a
// shutdown, noted by the program's signal handler): its statements fail at
// once and roll back, whether they are under way or begun afterwards; other
// work goes on.
#include "tests/database/SlowDisk.h"
#include "tests/support/DatabaseFiles.h"

#include "database/engine/JetErrors.h"
#include "database/engine/StopAtEnd.h"
#include "database/engine/Statement.h"
#include "database/engine/Transaction.h"
#include "database/engine/Workspace.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>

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

// A quick check first walks the file's pages in one step of the engine, which
// its progress handler never reaches: the watch stops it there, on a disk slow
// enough that the walk would take seconds. What the work begins afterwards,
// the interrupt spent, stops at once: the check is not begun, the compaction
// stops within its first rows.
TEST_F(StopAtEndTest, AQuickCheckStopsInItsWalkOfThePagesAndWhatBeginsAfterItAtOnce) {
    const QString path = folder.file("large.db");
    const QString copy = folder.file("copy.db");
    int pages = 0;
    {
        db::Database db;
        makeFile(db, path, 4000, 3000);  // a row to a page
        db::Statement count(db, "PRAGMA page_count");
        ASSERT_TRUE(count.next());
        pages = count.value(0).toInt();
    }
    SlowDisk disk;
    db::Database file;
    ASSERT_EQ(file.open(path, db::OpenMode::ReadOnly, QString()), 0);
    const db::StopAtEnd stop;
    disk.requestEndAtRead(pages / 4);
    EXPECT_EQ(db::QuickCheck(file).error, db::err::Interrupted);
    EXPECT_LT(disk.readsSinceRequest(), pages / 4) << "the check walked on through the pages";

    const int readsBefore = disk.readsSinceRequest();
    EXPECT_EQ(db::QuickCheck(file).error, db::err::Interrupted);
    EXPECT_EQ(disk.readsSinceRequest(), readsBefore) << "a check begun after the request read the file";
    file.Close();
    EXPECT_EQ(db::CompactDatabase(path, copy, QString(), QString()), db::err::Interrupted);
    EXPECT_FALSE(QFile::exists(copy));
}
