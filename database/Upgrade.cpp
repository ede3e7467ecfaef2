#include "database/Upgrade.h"

#include "database/BestMeasures.h"
#include "database/CarriedSchema.h"
#include "database/FileBuiltBeside.h"
#include "database/engine/Database.h"
#include "database/engine/JetErrors.h"
#include "database/MeasurementDatabase.h"
#include "database/MeasuresUpgrade.h"
#include "database/Schema.h"
#include "database/SchemaLookup.h"
#include "database/engine/Statement.h"
#include "database/engine/StopAtEnd.h"
#include "database/engine/SchemaSql.h"
#include "database/engine/TableRebuild.h"
#include "database/engine/Transaction.h"

#include "core/SettingsCatalog.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace db {

namespace {
// The fields the upgrade brings to each table, in the order it adds them.
const std::vector<std::pair<QString, QStringList>>& upgradedFields() {
    static const std::vector<std::pair<QString, QStringList>> fields{
        {"Groups", {"ReadOnly"}},
        {"Patients", {"Location", "Notes", "PF1", "PF2"}},
        {"Measures", {"SessionDate", "Notes3", "TearFilmValue", "m_K6", "b_K6", "m_K7", "b_K7", "iop_cc_coef",
                      "crf_coef", "m_ABC", "b_ABC", "m_ABC_Out", "b_ABC_Out", "b_PP", "BestWeighted", "QualityIndex",
                      "Indexes", "PCSoftware", "VTN_Generation", "IA_IOPCC", "IA_IOPG", "IA_CH", "IA_CRF", "IA_WS",
                      "SA_IOPCC", "SA_IOPG", "SA_CH", "SA_CRF", "SA_WS"}},
    };
    return fields;
}

// The settings the upgrade makes on a field whether it was added now or was
// there: zero-length texts allowed, the default value. True when one changed.
bool applySettings(FieldDef& existing, const FieldDef& wanted) {
    bool changed = false;
    if (wanted.AllowZeroLength && !existing.AllowZeroLength) {
        existing.AllowZeroLength = true;
        changed = true;
    }
    if (!wanted.DefaultValue.isNull() && existing.Type != jet::Boolean
        && (existing.DefaultValue.isNull() || existing.DefaultValue.toDouble() != wanted.DefaultValue.toDouble())) {
        existing.DefaultValue = wanted.DefaultValue;
        changed = true;
    }
    return changed;
}

// A file that lacked a table gets it whole, with the rows a new file starts with
// (the groups "All" and "Default", the races), so that patients can be filed.
void createWithSeedRows(Database& db, const QString& name) {
    db.CreateTable(CurrentTable(name));
    FillDefaultRows(db, name);
}

void bringTable(Database& db, const QString& name, const QStringList& fields) {
    const TableDef current = CurrentTable(name);
    if (!ValueOrThrow(TableExists(db, name))) createWithSeedRows(db, name);
    for (const QString& field : fields)
        if (!ValueOrThrow(FieldExists(db, name, field))) db.AppendField(name, *current.field(field));
    TableDef table = ValueOrThrow(db.TableDefinition(name));
    bool changed = false;
    for (const QString& field : fields) changed = applySettings(*table.field(field), *current.field(field)) || changed;
    if (changed) RebuildTable(db, table);
}

struct Lacking {
    bool sessionDate, pcSoftware, generation, averages;
};

void rewriteLocations(Database& db, const app::AppContext& ctx) {
    const QString location = app::ReadSetting(ctx, app::settings::DoctorName) + QStringLiteral(" - ")
                             + app::ReadSetting(ctx, app::settings::PracticeName);
    db.Execute(QStringLiteral("UPDATE Patients SET Location = ?"), {location});  // a text too long is left out
}

// Measures as the upgrade leaves it: its fields as they are with the missing ones
// at the end, the field rules brought up to date, the relation to Patients; the
// older rows filled in (session, generation "I" with the outward calibration
// copied, program version "0").
MeasuresUpgrade measuresUpgrade(Database& db, const QStringList& fields, const Lacking& lacking) {
    const QString name = QStringLiteral("Measures");
    const TableDef current = CurrentTable(name);
    MeasuresUpgrade upgrade;
    upgrade.target = ValueOrThrow(TableExists(db, name)) ? ValueOrThrow(db.TableDefinition(name)) : current;
    for (const QString& field : fields) {
        if (!upgrade.target.field(field)) upgrade.target.Fields.push_back(*current.field(field));
        applySettings(*upgrade.target.field(field), *current.field(field));
    }
    const RelationDef relation = PatientsRelation();
    const auto& keys = upgrade.target.ForeignKeys;
    if (std::none_of(keys.begin(), keys.end(), [&](const RelationDef& r) { return r.Name == relation.Name; }))
        upgrade.target.ForeignKeys.push_back(relation);
    if (lacking.sessionDate) upgrade.copiedFrom.insert(QStringLiteral("SessionDate"), QStringLiteral("MeasureDate"));
    if (lacking.generation) {
        upgrade.setTo.insert(QStringLiteral("VTN_Generation"), QStringLiteral("I"));
        upgrade.copiedFrom.insert(QStringLiteral("m_ABC_Out"), QStringLiteral("m_ABC"));
        upgrade.copiedFrom.insert(QStringLiteral("b_ABC_Out"), QStringLiteral("b_ABC"));
    }
    if (lacking.pcSoftware) upgrade.setTo.insert(QStringLiteral("PCSoftware"), QStringLiteral("0"));
    upgrade.averages = lacking.averages;
    return upgrade;
}

// The new file attached to the old file's connection under a name, for the
// copy. It is private until it is complete, so it is written without a journal:
// a failure throws the whole file away.
class Attached {
public:
    Attached(Database& db, const QString& path, const QString& name) : db_(db), name_(name) {
        ThrowOnFailure(db, db.Execute(QStringLiteral("ATTACH DATABASE ? AS %1").arg(name), {path}));
        ThrowOnFailure(db, db.Execute(QStringLiteral("PRAGMA %1.journal_mode = OFF").arg(name)));
        ThrowOnFailure(db, db.Execute(QStringLiteral("PRAGMA %1.synchronous = OFF").arg(name)));
    }
    ~Attached() { db_.Execute(QStringLiteral("DETACH DATABASE %1").arg(name_)); }
    Attached(const Attached&) = delete;
    Attached& operator=(const Attached&) = delete;

private:
    Database& db_;
    QString name_;
};

int pageSize(Database& db) {
    Statement st(db, QStringLiteral("PRAGMA main.page_size"));
    return st.next() ? st.value(0).toInt() : 4096;
}

// The new file's tables, empty: the carried ones as the old file has them,
// Measures in its new form with its session indexes, which grow with the copy in
// MeasureID order rather than being sorted afterwards.
void createTables(Database& work, int pageBytes, const MeasuresUpgrade& upgrade, const CarriedSchema& carried) {
    ThrowOnFailure(work, work.Execute(QStringLiteral("PRAGMA page_size = %1").arg(pageBytes)));
    ThrowOnFailure(work, work.Execute(CreateTableSql(upgrade.target)));
    CreateMeasuresIndexes(work);
    CreateCarriedSchema(work, carried);
}

// Every row of the old file into the new one, the measures with their new values,
// in one pass over the old file; the rows handed back for the finish.
std::vector<Scored> copyRows(Database& db, const QString& built, const MeasuresUpgrade& upgrade,
                             const CarriedSchema& carried, bool hasMeasures, const RecalculateOptions& recalculation) {
    const QString into = QStringLiteral("upgraded");
    const Attached attached(db, built, into);
    const RelationsOff off(db);
    Transaction tx(db);
    ThrowOnFailure(db, tx.error());
    CopyCarriedRows(db, carried, into);
    std::vector<Scored> rows;
    if (hasMeasures) rows = CopyUpgradedMeasures(db, upgrade, into + QStringLiteral(".Measures"), recalculation);
    ThrowOnFailure(db, tx.commit());
    return rows;
}

// On the new file: the smaller tables brought up to date, the measures finished,
// the version stamped, in one transaction.
void finish(Database& work, const app::AppContext& ctx, const CarriedSchema& carried, const std::vector<Scored>& rows) {
    const RelationsOff off(work);
    Transaction tx(work);
    ThrowOnFailure(work, tx.error());
    CreateCarriedTriggers(work, carried);
    for (const auto& [table, fields] : upgradedFields()) {
        if (table == QLatin1String("Measures")) continue;  // made in its new form, its rows copied
        bringTable(work, table, fields);
        if (table == QLatin1String("Patients")) rewriteLocations(work, ctx);
    }
    if (!ValueOrThrow(TableExists(work, QStringLiteral("VERSION"))))
        work.CreateTable(CurrentTable(QStringLiteral("Version")));
    if (!ValueOrThrow(TableExists(work, QStringLiteral("Races")))) createWithSeedRows(work, QStringLiteral("Races"));
    FinishUpgradedMeasures(work, rows);
    AddVersionRecord(work);
    ThrowOnFailure(work, tx.commit());
}

// The upgraded file is built beside the old one, which is only read, and takes
// its place when it is complete: a failure or a crash at any point leaves the old
// file as it was, and no copy of the old rows stays behind in the free pages of
// the file in use.
void upgradeBeside(Database& db, const app::AppContext& ctx, const QString& path,
                   const RecalculateOptions& recalculation) {
    const auto lacks = [&db](const char* field) { return !ValueOrThrow(FieldExists(db, "Measures", field)); };
    const Lacking lacking{lacks("SessionDate"), lacks("PCSoftware"), lacks("VTN_Generation"), lacks("IA_CRF")};
    const bool hasMeasures = ValueOrThrow(TableExists(db, QStringLiteral("Measures")));
    const MeasuresUpgrade upgrade = measuresUpgrade(db, upgradedFields().back().second, lacking);
    const CarriedSchema carried = CarriedSchemaOf(db, QStringLiteral("Measures"));
    // A path that is a link leads to the file that is upgraded; the link stays.
    FileBuiltBeside built(QFileInfo(path).canonicalFilePath());
    Database work;
    built.create(work);
    createTables(work, pageSize(db), upgrade, carried);
    work.Close();
    const std::vector<Scored> rows = copyRows(db, built.path(), upgrade, carried, hasMeasures, recalculation);
    ThrowOnFailure(work, OpenMeasurementDatabase(work, built.path()));
    finish(work, ctx, carried, rows);
    work.Close();
    built.replaceTarget();
    // The old file, gone from the folder, is let go; the connection takes the new one.
    ThrowOnFailure(db, OpenMeasurementDatabase(db, path));
}
}  // namespace

int UpgradeDatabase(Database& db, const app::AppContext& ctx, const QString& path,
                    const RecalculateOptions& recalculation) {
    const StopAtEnd stop;
    int rc = OpenMeasurementDatabase(db, path);
    if (rc == 0) {
        try {
            upgradeBeside(db, ctx, path, recalculation);
        } catch (const Error& e) {
            // Whatever failed once the end was requested failed for it.
            rc = WorkStopping() ? err::Interrupted : e.number();
        }
    }
    app::EnsureBackupEnabled(ctx);
    return rc;
}

ReadResult<std::int16_t> GetDatabaseVersion(Database& db) {
    Statement st(db, QStringLiteral("SELECT Major, Minor FROM Version ORDER BY VersionID DESC LIMIT 1"));
    std::int16_t version = 0;
    if (st.next() && !st.isNull(0) && !st.isNull(1)) {
        const qint64 read = 100 * st.value(0).toLongLong() + st.value(1).toLongLong();
        if (read >= INT16_MIN && read <= INT16_MAX) version = static_cast<std::int16_t>(read);
    }
    return ResultOf(st, version);
}

void AddVersionRecord(Database& db) {
    const int rc = db.Execute(QStringLiteral("INSERT INTO Version (Major, Minor, Revision) VALUES (?, ?, ?)"),
                              {kProgramMajor, kProgramMinor, kProgramRevision});
    if (rc != 0) throw Error(rc, db.lastErrorText());
}

}  // namespace db
