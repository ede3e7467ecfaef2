/*
 * Describes the current database layout as definition values and applies them to an open database.
 * CurrentLayout assembles the tables anew for its callers, and BuildCurrentLayout creates them and
 * the indexes in one transaction, then confirms the relation after the commit. Seeding is a
 * separate step that needs the tables in place. Building throws db::Error when the engine refuses,
 * while seeding ignores the result of its inserts.
 */
#include "database/Schema.h"

#include "database/engine/Database.h"
#include "database/engine/JetErrors.h"
#include "database/engine/SchemaSql.h"
#include "database/engine/Transaction.h"


namespace db {

namespace {
// The first field becomes the key index, named after the field itself, so the key must lead the
// list and the list must not be empty.
TableDef table(const QString& name, std::vector<FieldDef> fields) {
    TableDef t;
    t.Name = name;
    t.Fields = std::move(fields);
    t.Indexes.push_back({t.Fields.front().Name, t.Fields.front().Name, true});
    return t;
}

// The default of 0 means that a row inserted without this field holds 0, not Null.
FieldDef single(const QString& name) { return TypedField(name, jet::Single, QVariant(0)); }

void appendSingles(std::vector<FieldDef>& fields, std::initializer_list<const char*> names) {
    for (const char* n : names) fields.push_back(single(QString::fromLatin1(n)));
}

// The calls alternate between kinds of field to keep one fixed field order; MeasureID stays first
// because table() takes the key from there.
TableDef measures() {
    std::vector<FieldDef> f{KeyField("MeasureID"), TypedField("MeasureNumber", jet::Long),
                            TypedField("MeasureDate", jet::DateTime), TypedField("SessionDate", jet::DateTime),
                            TypedField("PatientID", jet::Long), TextField("Eye", 1, false),
                            TextField("VTNSerialNumber", 9, false), TextField("VTNSoftware", 50, false),
                            TextField("PCSoftware", 50, false)};
    appendSingles(f, {"IOPG", "IOPCC", "CRF", "CCTAvg", "CCTLowest", "CCTSD", "CH", "TearFilmValue"});
    f.push_back(MemoField("Pressure", false));
    f.push_back(MemoField("Applanation", false));
    appendSingles(f, {"TimeIn", "TimeOut"});
    for (const char* n : {"Meds", "Conditions", "Notes1", "Notes2", "Notes3"}) f.push_back(MemoField(n, true));
    appendSingles(f, {"m_K6", "b_K6", "m_K7", "b_K7", "iop_cc_coef", "crf_coef", "m_ABC", "b_ABC", "m_ABC_Out",
                      "b_ABC_Out", "b_PP"});
    // The session averages match a set mark as -1 and read QualityIndex as the WS, in double
    // precision, unlike the single IA_WS and SA_WS.
    f.push_back(TypedField("BestWeighted", jet::Boolean, QVariant(false)));
    f.push_back(TypedField("QualityIndex", jet::Double, QVariant(0)));
    f.push_back(MemoField("Indexes", true));
    f.push_back(TextField("VTN_Generation", 10, true));
    appendSingles(f, {"IA_IOPCC", "IA_IOPG", "IA_CH", "IA_CRF", "IA_WS", "SA_IOPCC", "SA_IOPG", "SA_CH", "SA_CRF",
                      "SA_WS"});
    return table("Measures", std::move(f));
}

TableDef patients() {
    return table("Patients", {KeyField("PatientID"), TypedField("GroupID", jet::Long), TextField("Name", 255, false),
                              TypedField("ID", jet::Long), TypedField("BirthDate", jet::DateTime),
                              TypedField("Sex", jet::Boolean), TypedField("RaceID", jet::Long),
                              TextField("Location", 255, true), MemoField("Notes", true), TextField("PF1", 255, true),
                              TextField("PF2", 255, true)});
}
}  // namespace

std::vector<TableDef> CurrentLayout() {
    return {measures(), patients(),
            table("Groups", {KeyField("GroupID"), TextField("Group", 50, false), TypedField("ReadOnly", jet::Boolean)}),
            table("Races", {KeyField("RaceID"), TextField("Race", 50, false)}),
            table("Version", {KeyField("VersionID"), TypedField("Major", jet::Long), TypedField("Minor", jet::Long),
                              TypedField("Revision", jet::Long)})};
}

// Returns a copy, since the layout searched is a temporary; "MEASURES" finds Measures, and a miss
// is recognised by its empty Name.
TableDef CurrentTable(const QString& name) {
    for (TableDef& t : CurrentLayout())
        if (t.Name.compare(name, Qt::CaseInsensitive) == 0) return t;
    return {};
}

// Deleting a patient deletes that patient's measures, and a changed PatientID carries over to
// them.
RelationDef PatientsRelation() {
    return {"tblPatientstblMeasures", "Patients", "Measures", "PatientID", "PatientID",
            jet::CascadeUpdate | jet::CascadeDelete};
}

void BuildCurrentLayout(Database& db) {
    Transaction tx(db);
    if (tx.error() != 0) throw Error(tx.error(), db.lastErrorText());
    // Taken by value because the Measures definition is extended before use. Measures leads the
    // layout, so its foreign key names Patients before that table is created.
    for (TableDef t : CurrentLayout()) {
        // A new file gets its relation with the table; nothing to rebuild then.
        if (t.Name == PatientsRelation().ForeignTable) t.ForeignKeys.push_back(PatientsRelation());
        db.CreateTable(t);
    }
    // Needs Measures to exist, and runs before the commit so that tables and indexes are committed
    // together.
    CreateMeasuresIndexes(db);
    const int rc = tx.commit();
    if (rc != 0) throw Error(rc, db.lastErrorText());
    CreatePatientsRelation(db);
}

void CreatePatientsRelation(Database& db) {
    const RelationDef wanted = PatientsRelation();
    // A failed read throws here; taken for an empty list, it would lead to creating a relation
    // that may already exist.
    for (const RelationDef& r : ValueOrThrow(db.Relations()))
        if (r.Name == wanted.Name) return;
    db.CreateRelation(wanted);
}

namespace {
// Pairs of index name and column list, shared by creation and IsMeasuresIndex, so a new entry
// reaches both. With SessionDate leading, the first index also serves searches by date alone.
const char* const kMeasuresIndexes[][2] = {{"MeasuresBySession", "SessionDate, Eye"}, {"MeasuresByPatient", "PatientID"}};
}

void CreateMeasuresIndexes(Database& db) {
    for (const auto& [name, fields] : kMeasuresIndexes) {
        // The first pair gives "CREATE INDEX IF NOT EXISTS MeasuresBySession ON Measures
        // (SessionDate, Eye)". Existence goes by name: an index so named on other columns is kept.
        const QString sql = QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON Measures (%2)")
                                .arg(QString::fromLatin1(name), QString::fromLatin1(fields));
        if (db.Execute(sql) != 0) throw Error(db.lastError(), db.lastErrorText());
    }
}

bool IsMeasuresIndex(const QString& name) {
    for (const auto& index : kMeasuresIndexes)
        if (name.compare(QLatin1String(index[0]), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Rows already present are not looked for, so the table should be empty.
void FillDefaultRows(Database& db, const QString& table) {
    if (table.compare(QLatin1String("Groups"), Qt::CaseInsensitive) == 0) {
        // GroupID is left to the engine, so the order here decides the numbers. The brackets are
        // needed because GROUP is an SQL keyword.
        for (const char* group : {"All", "Default"})
            db.Execute(QStringLiteral("INSERT INTO Groups ([Group]) VALUES (?)"), {QString::fromLatin1(group)});
    } else if (table.compare(QLatin1String("Races"), Qt::CaseInsensitive) == 0) {
        for (const char* race : {"(Unknown)", "Caucasian", "Black", "Hispanic", "Asian"})
            db.Execute(QStringLiteral("INSERT INTO Races ([Race]) VALUES (?)"), {QString::fromLatin1(race)});
    }
}

void FillDefaultValues(Database& db) {
    FillDefaultRows(db, QStringLiteral("Groups"));
    FillDefaultRows(db, QStringLiteral("Races"));
    db.Execute(QStringLiteral("INSERT INTO Version (Major, Minor, Revision) VALUES (?, ?, ?)"),
               {kProgramMajor, kProgramMinor, kProgramRevision});
}


}  // namespace db
