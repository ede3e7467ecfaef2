/*
 * Builds small database files from layouts held in memory and checks the verdict the structure
 * check gives each: 1 for a layout it takes as current, 2 for an older one, 0 for the rest. One
 * test runs a table of cases that start from the current layout, an older one or a list of tables
 * written by hand; checkOf writes each to a folder of its own, opens it and hands back the
 * verdict. The other test sets a password first and expects the verdict to stay 1.
 */
#include "tests/support/DatabaseFiles.h"
#include "tests/support/LayoutFixtures.h"

#include "database/StructureCheck.h"
#include "database/engine/Workspace.h"

#include <functional>
#include <gtest/gtest.h>

using namespace testing_db;

namespace {
// The field is found by name and dereferenced unchecked, so it must exist in the layout. The
// reference points into the layout itself, which lets a case change the field in place.
db::FieldDef& fieldOf(Layout& layout, const QString& table, const QString& field) {
    return *tableOf(layout, table).field(field);
}

// Checks with EXPECT, since the ASSERT macros need a function that returns void. The database is
// declared after the folder and so is destroyed before it.
int checkOf(const Layout& layout) {
    Folder folder;
    const QString path = folder.file("vtn.mdb");
    writeLayout(path, layout);
    db::Database db;
    EXPECT_EQ(db.open(path, db::OpenMode::Exclusive, QString()), 0);
    return db::CheckDatabaseStructure(db).value;
}
}  // namespace

// Being short of fields does not by itself make a file older: Measures with 22 or 41 fields gives
// 2, but with 50, one less than the current 51, it gives 0. A changed name among 40 fields still
// gives 2, while a changed size or type in the full table can give 0.
TEST(CheckDatabaseStructure, TellsCurrentOlderAndForeignLayoutsApart) {
    const struct {
        const char* what;
        std::function<Layout()> layout;
        int expected;
    } cases[] = {
        {"current", [] { return currentLayout(); }, 1},
        {"current without relation", [] { return Layout(olderLayout({51, false, false, true})); }, 1},
        {"an extra table", [] { Layout l = currentLayout(); l.push_back({"Doctors", {db::KeyField("DoctorID")}, {}, {}}); return l; }, 0},
        {"no Version", [] { Layout l = currentLayout(); removeTable(l, "Version"); return l; }, 2},
        {"none of the five", [] { return Layout{{"Doctors", {db::KeyField("DoctorID")}, {}, {}}}; }, 0},
        {"no tables at all", [] { return Layout{}; }, 0},
        {"Measures 22", [] { return olderLayout({22, false, false, true}); }, 2},
        {"Measures 36", [] { return olderLayout({36, false, false, true}); }, 2},
        {"Measures 37", [] { return olderLayout({37, false, false, true}); }, 2},
        {"Measures 38", [] { return olderLayout({38, false, false, true}); }, 2},
        {"Measures 40", [] { return olderLayout({40, false, false, true}); }, 2},
        {"Measures 41", [] { return olderLayout({41, false, false, true}); }, 2},
        {"oldest file", [] { return olderLayout({}); }, 2},
        {"Measures 50", [] { Layout l = currentLayout(); removeField(l, "Measures", "SA_WS"); return l; }, 0},
        {"Measures 40 with an odd field",
         [] { Layout l = olderLayout({40, false, false, true}); fieldOf(l, "Measures", "IOPG").Name = "Odd"; return l; }, 2},
        {"Patients 7", [] { Layout l = currentLayout(); for (const char* f : {"Location", "Notes", "PF1", "PF2"}) removeField(l, "Patients", f); return l; }, 2},
        {"Groups 2", [] { Layout l = currentLayout(); removeField(l, "Groups", "ReadOnly"); return l; }, 2},
        {"Races 3", [] { Layout l = currentLayout(); tableOf(l, "Races").Fields.push_back(db::TextField("Code", 5, true)); return l; }, 0},
        {"Version 3", [] { Layout l = currentLayout(); removeField(l, "Version", "Revision"); return l; }, 0},
        {"Eye of size 2", [] { Layout l = currentLayout(); fieldOf(l, "Measures", "Eye").Size = 2; return l; }, 0},
        {"IOPCC a Double", [] { Layout l = currentLayout(); fieldOf(l, "Measures", "IOPCC").Type = db::jet::Double; return l; }, 0},
        {"PF1 a Memo", [] { Layout l = currentLayout(); fieldOf(l, "Patients", "PF1") = db::MemoField("PF1", true); return l; }, 1},
        {"PatientID not counted by the engine",
         [] { Layout l = currentLayout(); fieldOf(l, "Patients", "PatientID").Attributes = 0; tableOf(l, "Patients").Indexes.clear(); return l; }, 0},
        {"PatientID plain and last",
         [] {
             // Takes the key away from the front and puts a plain Long of the same name at the
             // end, so the number of fields stays the same and only place and kind differ.
             Layout l = currentLayout();
             db::TableDef& p = tableOf(l, "Patients");
             p.Indexes.clear();
             p.Fields.erase(p.Fields.begin());
             p.Fields.push_back(db::TypedField("PatientID", db::jet::Long));
             return l;
         }, 0},
        {"names in other letter case",
         [] { Layout l = currentLayout(); tableOf(l, "Measures").Name = "measures"; fieldOf(l, "measures", "IOPCC").Name = "IOPcc"; return l; }, 1},
    };
    // Each layout is built only when its case runs, and a failure names the case and lets the
    // others go on.
    for (const auto& c : cases) EXPECT_EQ(checkOf(c.layout()), c.expected) << c.what;
}

TEST(CheckDatabaseStructure, SkipsTheTableThatHoldsThePassword) {
    Folder folder;
    const QString path = folder.file("vtn.mdb");
    writeLayout(path, currentLayout());
    db::Database db;
    ASSERT_EQ(db.open(path, db::OpenMode::Exclusive, QString()), 0);
    ASSERT_EQ(db.NewPassword("", "Abc123def4567"), 0);
    EXPECT_EQ(db::CheckDatabaseStructure(db).value, 1);
}
