/*
 * Builds table layouts in memory by taking the current one and adding to it or cutting it down,
 * and writes them out as database files. Tables and fields are found by name whatever the case.
 * Removing a table or field that is absent changes nothing, but naming an absent table to tableOf,
 * and so to removeField, throws.
 */
#include "tests/support/LayoutFixtures.h"

#include "database/engine/Database.h"
#include "database/Schema.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>

namespace testing_db {

Layout currentLayout() {
    Layout layout = db::CurrentLayout();
    tableOf(layout, "Measures").ForeignKeys.push_back(db::PatientsRelation());
    return layout;
}

std::vector<db::FieldDef> laterMeasuresFields() {
    // Definitions are copied from the current table, so each name listed must exist there.
    const db::TableDef current = db::CurrentTable("Measures");
    std::vector<db::FieldDef> later;
    for (const char* name : {"SessionDate", "Notes3", "TearFilmValue", "m_K6", "b_K6", "m_K7", "b_K7", "iop_cc_coef",
                             "crf_coef", "m_ABC", "b_ABC", "m_ABC_Out", "b_ABC_Out", "b_PP", "BestWeighted",
                             "QualityIndex", "Indexes", "PCSoftware", "VTN_Generation", "IA_IOPCC", "IA_IOPG", "IA_CH",
                             "IA_CRF", "IA_WS", "SA_IOPCC", "SA_IOPG", "SA_CH", "SA_CRF", "SA_WS"})
        later.push_back(*current.field(name));
    return later;
}

Layout olderLayout(const Older& older) {
    Layout layout = db::CurrentLayout();
    const std::vector<db::FieldDef> later = laterMeasuresFields();
    // The list starts after the 22 oldest fields, so measuresFields must be at least 22. With 36,
    // i starts at 14: the first 14 later fields, up to b_PP, stay and BestWeighted onwards go.
    for (std::size_t i = static_cast<std::size_t>(older.measuresFields - 22); i < later.size(); ++i)
        removeField(layout, "Measures", later[i].Name);
    if (older.oldPatients)
        for (const char* f : {"Location", "Notes", "PF1", "PF2"}) removeField(layout, "Patients", f);
    if (older.oldGroups) removeField(layout, "Groups", "ReadOnly");
    if (!older.withVersion) removeTable(layout, "Version");
    return layout;
}

// The reference points into the layout and holds only until tables are added or removed.
db::TableDef& tableOf(Layout& layout, const QString& name) {
    for (db::TableDef& t : layout)
        if (t.Name.compare(name, Qt::CaseInsensitive) == 0) return t;
    throw std::logic_error("no such table in the layout");
}

void removeTable(Layout& layout, const QString& name) {
    std::erase_if(layout, [&](const db::TableDef& t) { return t.Name.compare(name, Qt::CaseInsensitive) == 0; });
}

void removeField(Layout& layout, const QString& table, const QString& field) {
    std::erase_if(tableOf(layout, table).Fields,
                  [&](const db::FieldDef& f) { return f.Name.compare(field, Qt::CaseInsensitive) == 0; });
}

void writeLayout(const QString& path, const Layout& layout) {
    db::Database db;
    // A failure here returns from this function only; the caller runs on unless it checks.
    ASSERT_EQ(db.create(path), 0);
    for (const db::TableDef& t : layout) db.CreateTable(t);
}

}  // namespace testing_db
