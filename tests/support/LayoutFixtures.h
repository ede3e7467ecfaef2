#pragma once

#include "database/engine/Definitions.h"

#include <QString>
#include <vector>

namespace testing_db {

// Database files in the layouts the program has known, and in mutated ones, for
// the structure check and the upgrade. Written as real SQLite files through the
// layer's own definitions.
using Layout = std::vector<db::TableDef>;

// The current layout, relation included.
Layout currentLayout();

// An older layout: Measures with measuresFields fields (22, 36, 37, 38, 40 or
// 41: the oldest fields, then the later ones in the order they were added),
// Patients with 7 fields and Groups with 2 when asked, no relation, and the
// Version table only when asked.
struct Older {
    int measuresFields = 22;
    bool oldPatients = true;
    bool oldGroups = true;
    bool withVersion = false;
};
Layout olderLayout(const Older& older);

// The fields the upgrade adds to Measures, in the order it adds them.
std::vector<db::FieldDef> laterMeasuresFields();

db::TableDef& tableOf(Layout& layout, const QString& name);
void removeTable(Layout& layout, const QString& name);
void removeField(Layout& layout, const QString& table, const QString& field);

// Writes the layout as a new file (no rows).
void writeLayout(const QString& path, const Layout& layout);

}  // namespace testing_db
