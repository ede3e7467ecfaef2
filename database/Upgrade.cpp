#include "database/Upgrade.h"

#include "database/BestMeasures.h"
#include "database/engine/Database.h"
#include "database/engine/JetErrors.h"
#include "database/MeasurementDatabase.h"
#include "database/MeasuresUpgrade.h"
#include "database/Schema.h"
#include "database/SchemaLookup.h"
#include "database/engine/Statement.h"
#include "database/engine/TableRebuild.h"
#include "database/engine/Transaction.h"

#include "core/SettingsCatalog.h"

#include <algorithm>
#include <vector>

namespace db {

namespace {
void check(Database& db, int rc) {
    if (rc != 0) throw Error(rc, db.lastErrorText());
}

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
    if (!TableExists(db, name)) createWithSeedRows(db, name);
    for (const QString& field : fields)
        if (!FieldExists(db, name, field)) db.AppendField(name, *current.field(field));
    TableDef table = db.TableDefinition(name);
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
    if (!TableExists(db, name)) db.CreateTable(current);
    MeasuresUpgrade upgrade;
    upgrade.target = db.TableDefinition(name);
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

void upgradeInside(Database& db, const app::AppContext& ctx, const Lacking& lacking,
                   const RecalculateOptions& recalculation) {
    for (const auto& [table, fields] : upgradedFields()) {
        if (table == QLatin1String("Measures")) continue;  // below, with its one copy of every row
        bringTable(db, table, fields);
        if (table == QLatin1String("Patients")) rewriteLocations(db, ctx);
    }
    if (!TableExists(db, QStringLiteral("VERSION"))) db.CreateTable(CurrentTable(QStringLiteral("Version")));
    if (!TableExists(db, QStringLiteral("Races"))) createWithSeedRows(db, QStringLiteral("Races"));
    UpgradeMeasures(db, measuresUpgrade(db, upgradedFields().back().second, lacking), recalculation);
    AddVersionRecord(db);
}
}  // namespace

int UpgradeDatabase(Database& db, const app::AppContext& ctx, const QString& path,
                    const RecalculateOptions& recalculation) {
    const int opened = OpenMeasurementDatabase(db, path);
    if (opened != 0) {
        app::EnsureBackupEnabled(ctx);
        return opened;
    }
    const Lacking lacking{!FieldExists(db, "Measures", "SessionDate"), !FieldExists(db, "Measures", "PCSoftware"),
                          !FieldExists(db, "Measures", "VTN_Generation"), !FieldExists(db, "Measures", "IA_CRF")};
    // Tables are rebuilt while their rows are copied: relations would cascade.
    db.Execute(QStringLiteral("PRAGMA foreign_keys=OFF"));
    int rc = 0;
    try {
        Transaction tx(db);
        check(db, tx.error());
        upgradeInside(db, ctx, lacking, recalculation);
        check(db, tx.commit());
    } catch (const Error& e) {
        rc = e.number();
    }
    db.Execute(QStringLiteral("PRAGMA foreign_keys=ON"));
    app::EnsureBackupEnabled(ctx);
    return rc;
}

std::int16_t GetDatabaseVersion(Database& db) {
    Statement st(db, QStringLiteral("SELECT Major, Minor FROM Version ORDER BY VersionID DESC LIMIT 1"));
    if (!st.next() || st.isNull(0) || st.isNull(1)) return 0;
    const qint64 version = 100 * st.value(0).toLongLong() + st.value(1).toLongLong();
    return version < INT16_MIN || version > INT16_MAX ? 0 : static_cast<std::int16_t>(version);
}

void AddVersionRecord(Database& db) {
    const int rc = db.Execute(QStringLiteral("INSERT INTO Version (Major, Minor, Revision) VALUES (?, ?, ?)"),
                              {kProgramMajor, kProgramMinor, kProgramRevision});
    if (rc != 0) throw Error(rc, db.lastErrorText());
}

}  // namespace db
