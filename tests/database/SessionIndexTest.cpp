/*
 * Checks that the lookups by session and by patient are answered through indexes on Measures, by
 * asking SQLite for its query plan instead of timing anything. One test drops and recreates the
 * indexes on a new file, and the other upgrades two older layouts, where rebuilding Measures could
 * lose them. Both end with the same plan check, so an index that exists but does not serve the
 * query would fail as well.
 */
#include "tests/support/DatabaseFiles.h"
#include "tests/support/LayoutFixtures.h"

#include "database/MeasurementDatabase.h"
#include "database/Schema.h"
#include "database/StructureCheck.h"
#include "database/Upgrade.h"
#include "database/engine/Statement.h"

#include "core/AppContext.h"

#include <gtest/gtest.h>

using namespace testing_db;

namespace {
// How the engine would run a query: the plan's lines joined.
QString planOf(db::Database& db, const QString& sql, const QVariantList& values) {
    // EXPLAIN QUERY PLAN makes SQLite describe the query instead of running it; column 3 of each
    // row holds the readable step.
    db::Statement st(db, "EXPLAIN QUERY PLAN " + sql);
    st.bindAll(values);
    QStringList lines;
    while (st.next()) lines << st.value(3).toString();
    return lines.join(" | ");
}

// The session and patient lookups find their rows through the indexes, never
// by reading the whole table.
void expectIndexedLookups(db::Database& db) {
    // The values need not match any row, since it is the plan that is examined, not the result.
    const QString session = planOf(db, "SELECT * FROM Measures WHERE Eye = ? AND SessionDate = ?",
                                   {"R", QDateTime(QDate(2024, 3, 5), QTime(10, 15, 30))});
    EXPECT_TRUE(session.contains("USING INDEX MeasuresBySession")) << session.toStdString();
    const QString patient = planOf(db, "SELECT * FROM Measures WHERE PatientID = ?", {7});
    EXPECT_TRUE(patient.contains("USING INDEX MeasuresByPatient")) << patient.toStdString();
}
}  // namespace

TEST(MeasuresIndexes, ANewFileHasThemAndTheStructureCheckTakesFilesWithAndWithout) {
    Folder folder;
    db::Database db;
    createSeeded(folder.file("vtn.mdb"), db);
    expectIndexedLookups(db);
    EXPECT_EQ(db::CheckDatabaseStructure(db).value, 1);
    ASSERT_EQ(db.Execute("DROP INDEX MeasuresBySession"), 0);
    ASSERT_EQ(db.Execute("DROP INDEX MeasuresByPatient"), 0);
    // The structure check still gives 1 without the indexes, so a file that lacks them counts as a
    // valid layout.
    EXPECT_EQ(db::CheckDatabaseStructure(db).value, 1);
    db::CreateMeasuresIndexes(db);
    db::CreateMeasuresIndexes(db);  // a second time changes nothing
    expectIndexedLookups(db);
}

TEST(MeasuresIndexes, TheUpgradeMakesThemAndTheRelationsRebuildKeepsThem) {
    Folder folder;
    // The context is shared by the whole process, so the folder is pointed at the temporary one
    // for the upgrade and put back at the end.
    const QString saved = app::appContext().SharedDataFolder;
    app::appContext().SharedDataFolder = folder.dir.path() + "/";
    // An older file without the relation: the upgrade rebuilds Measures to add it.
    for (const Older& older : {Older{}, Older{.measuresFields = 51, .oldPatients = false, .oldGroups = false,
                                            .withVersion = true}}) {
        // Named after the field count, so the second layout becomes vtn51.mdb.
        const QString path = folder.file(QString("vtn%1.mdb").arg(older.measuresFields));
        writeLayout(path, olderLayout(older));
        db::Database db;
        ASSERT_EQ(db::UpgradeDatabase(db, app::appContext(), path), 0);
        EXPECT_EQ(db.Relations().value.size(), 1u);
        expectIndexedLookups(db);
        EXPECT_EQ(db::CheckDatabaseStructure(db).value, 1);
    }
    app::appContext().SharedDataFolder = saved;
}
