/*
 * Decides from table and field definitions alone, without reading a row, which layout a database
 * has. A first pass over the table names settles the clear cases: a foreign table or none of the
 * five gives 0, and some but not all of them gives 2. Only with all five present does a second
 * pass fetch each definition, compare its field count with countsOf and put each field to
 * isExpected. One older count is enough to make the result 2. Names are put in upper case before
 * they are compared, so the literals here must be upper case too.
 */
#include "database/StructureCheck.h"

#include "database/engine/Database.h"
#include "database/engine/Definitions.h"

#include <QStringList>
#include <set>

namespace db {

namespace {
const QStringList kTables{"GROUPS", "MEASURES", "PATIENTS", "RACES", "VERSION"};

// Whether a field is one the table may hold: name, type code, size and key as
// the layouts have had them. Where a layout allowed two types, both match.
bool isExpected(const QString& table, const FieldDef& f) {
    const QString name = f.Name.toUpper();
    // A size of 0 means that the size is not compared, so is(jet::Text, 50) accepts just 50 while
    // is(jet::Memo) accepts a memo of any size.
    const auto is = [&](int type, int size = 0) { return f.Type == type && (size == 0 || f.Size == size); };
    // A key field must be a Long that numbers itself; a plain Long of the right name is refused.
    const auto key = [&](const char* keyName) { return name == keyName && is(jet::Long) && f.isAutoIncrement(); };
    const auto oneOf = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (name == n) return true;
        return false;
    };
    if (table == "MEASURES") {
        if (name == "MEASUREID") return key("MEASUREID");
        if (oneOf({"MEASURENUMBER", "PATIENTID"})) return is(jet::Long);
        if (oneOf({"MEASUREDATE", "SESSIONDATE"})) return is(jet::DateTime);
        if (name == "EYE") return is(jet::Text, 1);
        if (name == "VTNSERIALNUMBER") return is(jet::Text, 9);
        if (oneOf({"VTNSOFTWARE", "PCSOFTWARE"})) return is(jet::Text, 50);
        if (name == "VTN_GENERATION") return is(jet::Text, 10);
        if (oneOf({"IOPG", "IOPCC", "CRF", "CCTAVG", "CCTLOWEST", "CCTSD", "CH", "TEARFILMVALUE", "TIMEIN", "TIMEOUT",
                   "M_K6", "B_K6", "M_K7", "B_K7", "IOP_CC_COEF", "CRF_COEF", "M_ABC", "B_ABC", "M_ABC_OUT",
                   "B_ABC_OUT", "B_PP", "IA_IOPCC", "IA_IOPG", "IA_CH", "IA_CRF", "IA_WS", "SA_IOPCC", "SA_IOPG",
                   "SA_CH", "SA_CRF", "SA_WS"}))
            return is(jet::Single);
        if (oneOf({"PRESSURE", "APPLANATION", "MEDS", "CONDITIONS", "NOTES1", "NOTES2", "NOTES3", "INDEXES"}))
            return is(jet::Memo);
        if (name == "BESTWEIGHTED") return is(jet::Boolean);
        if (name == "QUALITYINDEX") return is(jet::Double);
        return false;
    }
    if (table == "PATIENTS") {
        if (name == "PATIENTID") return key("PATIENTID");
        if (oneOf({"GROUPID", "ID", "RACEID"})) return is(jet::Long);
        if (oneOf({"NAME", "LOCATION"})) return is(jet::Text, 255);
        if (name == "BIRTHDATE") return is(jet::DateTime);
        if (name == "SEX") return is(jet::Boolean);
        if (name == "NOTES") return is(jet::Memo);
        if (oneOf({"PF1", "PF2"})) return is(jet::Text, 255) || is(jet::Memo);
        return false;
    }
    if (table == "GROUPS")
        return key("GROUPID") || (name == "GROUP" && is(jet::Text, 50)) || (name == "READONLY" && is(jet::Boolean));
    if (table == "RACES") return key("RACEID") || (name == "RACE" && is(jet::Text, 50));
    if (table == "VERSION") return key("VERSIONID") || (oneOf({"MAJOR", "MINOR", "REVISION"}) && is(jet::Long));
    return false;
}

bool fieldsExpected(const TableDef& t) {
    const QString table = t.Name.toUpper();
    for (const FieldDef& f : t.Fields)
        if (!isExpected(table, f)) return false;
    return true;
}

// The field counts a table may have: the current layout's and those of the older ones.
struct Counts {
    int current;
    std::set<int> older;
};

// The current count equals the number of names isExpected accepts for the table, so with that
// count and no unexpected field none can be missing. The smallest older count is the current one
// less what upgradedFields in Upgrade.cpp adds: 51 - 29 = 22 for MEASURES, 11 - 4 = 7 for
// PATIENTS, 3 - 1 = 2 for GROUPS. A field added to a layout must be entered both here and in
// isExpected.
Counts countsOf(const QString& table) {
    if (table == "MEASURES") return {51, {22, 36, 37, 38, 40, 41}};
    if (table == "PATIENTS") return {11, {7}};
    if (table == "GROUPS") return {3, {2}};
    if (table == "RACES") return {2, {}};
    return {4, {}};
}
}  // namespace

ReadResult<int> CheckDatabaseStructure(Database& db) {
    const ReadResult<QStringList> names = db.TableDefs();
    if (!names.ok()) return {0, names.error, names.errorText};
    int found = 0;
    for (const QString& name : names.value) {
        const QString upper = name.toUpper();
        if (upper.startsWith(QLatin1String("MSYS"))) continue;
        if (!kTables.contains(upper)) return {0, 0, {}};
        ++found;
    }
    // A file without any of the tables is not one of ours, whatever it is.
    if (found == 0) return {0, 0, {}};
    // A missing table makes the file an older one at once, its fields unseen; the upgrade creates
    // what is lacking.
    if (found < kTables.size()) return {2, 0, {}};

    bool older = false;
    for (const char* table : {"MEASURES", "PATIENTS", "GROUPS", "RACES", "VERSION"}) {
        const ReadResult<TableDef> t = db.TableDefinition(QString::fromLatin1(table));
        // A failed read is returned as an error even when an older count was already seen.
        if (!t.ok()) return {0, t.error, t.errorText};
        const Counts counts = countsOf(QString::fromLatin1(table));
        const int n = static_cast<int>(t.value.Fields.size());
        // An older count does not end the loop: the remaining definitions are still read, so that
        // a read error among them is reported.
        if (counts.older.count(n)) older = true;
        else if (n != counts.current) return {older ? 2 : 0, 0, {}};
        // Once an older count is seen the answer is 2 whatever else is found.
        if (!fieldsExpected(t.value)) return {older ? 2 : 0, 0, {}};
    }
    return {older ? 2 : 1, 0, {}};
}

}  // namespace db
