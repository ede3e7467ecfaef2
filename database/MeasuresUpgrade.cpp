#include "database/MeasuresUpgrade.h"

#include "database/BestMeasures.h"
#include "database/MeasurementDatabase.h"
#include "database/RecalculatedRows.h"
#include "database/Schema.h"
#include "database/engine/Database.h"
#include "database/engine/JetErrors.h"
#include "database/engine/SchemaSql.h"
#include "database/engine/Statement.h"
#include "database/engine/TableRebuild.h"

#include <QStringList>

#include <memory>

namespace db {

namespace {
// The new values of the rows the recomputation writes, kept for the copy in a
// temporary table keyed by MeasureID; its columns carry a prefix so that no name
// of the measures table is ambiguous beside them.
const QString kStaged = QStringLiteral("veltrano_rescored");
const QStringList kScoreFields{"TearFilmValue", "QualityIndex", "BestWeighted"};
const QStringList kAverageFields{"IA_WS", "IA_IOPCC", "IA_IOPG", "IA_CH", "IA_CRF",
                                 "SA_WS", "SA_IOPCC", "SA_IOPG", "SA_CH", "SA_CRF"};
// Whether the row's intelligent and its straight averages were computed: each
// mode is written where it can be, the other's fields keep what the row holds.
const QStringList kAverageModes{"r_intelligent", "r_straight"};

QString stagedName(const QString& field) { return QStringLiteral("r_") + field; }

// When the copy takes a field's staged value: a score where the row's write
// brings it, an average where its mode was computed.
QString stagedWhen(const QString& field) {
    if (kAverageFields.contains(field)) return kAverageModes[field.startsWith(QLatin1String("IA_")) ? 0 : 1];
    const RowWrite least = field == QLatin1String("BestWeighted") ? RowWrite::Mark : RowWrite::Scores;
    return QStringLiteral("r_write >= %1").arg(static_cast<int>(least));
}

// The staged averages of a row: both modes' values (empty where not computed)
// and the two flags.
QVariantList stagedAverages(const std::optional<SessionAveragesResult>& averages) {
    const auto values = [](const std::optional<AverageValues>& a) { return a ? a->fieldValues() : QVariantList(5); };
    if (!averages) return QVariantList(kAverageFields.size() + kAverageModes.size());
    return values(averages->intelligent) + values(averages->straight)
           + QVariantList{averages->intelligent.has_value(), averages->straight.has_value()};
}

// Keeps the new values of each batch of rows that the copy is to take.
class Staging {
public:
    Staging(Database& db, bool everyRow) : db_(db), everyRow_(everyRow) {
        QStringList columns{QStringLiteral("r_id INTEGER PRIMARY KEY"), QStringLiteral("r_write")};
        for (const QString& f : kScoreFields + kAverageFields) columns << stagedName(f);
        columns += kAverageModes;
        ThrowOnFailure(db, db.Execute(QStringLiteral("CREATE TEMP TABLE %1 (%2)")
                                          .arg(kStaged, columns.join(QStringLiteral(", ")))));
        insert_ = std::make_unique<Statement>(
            db, QStringLiteral("INSERT INTO temp.%1 VALUES (%2)")
                    .arg(kStaged, QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))));
    }
    ~Staging() {
        insert_.reset();
        db_.Execute(QStringLiteral("DROP TABLE IF EXISTS temp.") + kStaged);
    }
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;

    void add(const std::vector<Scored>& rows) {
        for (const Scored& s : rows) {
            const RowWrite write = RowWriteOf(s, everyRow_);
            if (write == RowWrite::None) continue;
            insert_->reset();
            ThrowOnFailure(db_, insert_->bindAll(QVariantList{s.id, static_cast<int>(write)} + ScoreValues(s)
                                                 + stagedAverages(s.averages))
                                    .run());
            if (++written_ % 1024 == 0) BetweenStatements();
        }
    }

private:
    Database& db_;
    bool everyRow_;
    std::unique_ptr<Statement> insert_;
    int written_ = 0;
};

// The SQL of the copy of every row into the new table, one range of MeasureIDs
// at a time: the recomputed values where the recomputation writes them, the
// older rows' fills, the rest as the row holds it.
class CopySql {
public:
    CopySql(const MeasuresUpgrade& upgrade, const TableDef& old) : upgrade_(upgrade), old_(old) {}

    // A field of the old row as the upgraded row reads it.
    QString oldValue(const QString& field) const {
        if (upgrade_.copiedFrom.contains(field)) return oldValue(upgrade_.copiedFrom.value(field));
        if (old_.field(field)) return QuoteName(field);
        const FieldDef* wanted = upgrade_.target.field(field);
        return wanted ? DefaultValueSql(*wanted) : QStringLiteral("NULL");
    }

    QString insert(const QString& into, QVariantList& bound) const {
        QStringList names, values;
        for (const FieldDef& f : upgrade_.target.Fields) {
            const QString value = valueOf(f, bound);
            if (value.isEmpty()) continue;  // a new field: its default
            names << QuoteName(f.Name);
            values << value;
        }
        bound << QVariant() << QVariant();  // the range of MeasureIDs
        return QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM main.Measures LEFT JOIN temp.%4 ON r_id = MeasureID "
                              "WHERE MeasureID BETWEEN ?%5 AND ?%6 ORDER BY MeasureID")
            .arg(into, names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), kStaged)
            .arg(bound.size() - 1)
            .arg(bound.size());
    }

private:
    QString valueOf(const FieldDef& f, QVariantList& bound) const {
        if (upgrade_.setTo.contains(f.Name)) {
            bound << upgrade_.setTo.value(f.Name);
            return QStringLiteral("?%1").arg(bound.size());
        }
        const bool held = old_.field(f.Name) || upgrade_.copiedFrom.contains(f.Name);
        const QString kept = held ? CopiedValueSql(f, oldValue(f.Name)) : QString();
        if (!kScoreFields.contains(f.Name) && !kAverageFields.contains(f.Name)) return kept;
        return QStringLiteral("CASE WHEN %1 THEN %2 ELSE %3 END")
            .arg(stagedWhen(f.Name), stagedName(f.Name), kept.isEmpty() ? DefaultValueSql(f) : kept);
    }

    const MeasuresUpgrade& upgrade_;
    const TableDef& old_;
};

constexpr qint64 kCopyChunk = 2048;

// Copies the rows in ranges of MeasureIDs, so that the busy window repaints and
// counts between them; every row read (expected) must arrive.
void copyRows(Database& db, qint64 expected, const CopySql& sql, const QString& into,
              const std::function<void(qint64)>& copied) {
    QVariantList bound;
    Statement insert(db, sql.insert(into, bound));
    Statement ids(db, QStringLiteral("SELECT MeasureID FROM main.Measures ORDER BY MeasureID"));
    qint64 seen = 0, total = 0;
    const auto copyRange = [&] {
        insert.reset();
        ThrowOnFailure(db, insert.bindAll(bound).run());
        total += db.changes();
        copied(seen);
        BetweenStatements();
    };
    while (ids.next()) {
        if (seen % kCopyChunk == 0) bound[bound.size() - 2] = ids.value(0);
        bound[bound.size() - 1] = ids.value(0);
        if (++seen % kCopyChunk == 0) copyRange();
    }
    ThrowOnFailure(db, ids.error());
    if (seen % kCopyChunk != 0) copyRange();
    if (total != expected || seen != expected)
        throw Error(err::EngineFailure, QStringLiteral("Not every measure could be copied into the new table."));
}
}  // namespace

std::vector<Scored> CopyUpgradedMeasures(Database& db, const MeasuresUpgrade& upgrade, const QString& into,
                                         const RecalculateOptions& recalculation) {
    // No larger page cache here: the copy writes into the attached new file,
    // whose spills cost no sync, and on the old file, which is only read, a larger
    // cache would only let the sort of the rows into session order hold more.
    const TableDef old = ValueOrThrow(db.TableDefinition(QStringLiteral("Measures")));
    const CopySql sql(upgrade, old);
    // The analysis is the first half of the work, the copy the second.
    const auto report = recalculation.progress;
    RecalculateOptions options = recalculation;
    options.averages = upgrade.averages;
    if (report) options.progress = [&](qint64 done, qint64 all) { report(done / 2, all); };
    Staging staging(db, !upgrade.copiedFrom.isEmpty() || !upgrade.setTo.isEmpty());
    Recalculated done = RecalculateRows(db, options, [&](const QString& field) { return sql.oldValue(field); },
                                        [&](const std::vector<Scored>& rows) { staging.add(rows); });
    copyRows(db, done.rows, sql, into, [&](qint64 copied) {
        if (report) report((done.rows + copied) / 2, done.rows);
    });
    return std::move(done.byLookup);
}

void FinishUpgradedMeasures(Database& db, const std::vector<Scored>& byLookup) {
    AverageByLookup(db, byLookup);
    DeleteOrphanMeasures(db);
    CheckRelationsOf(db, QStringLiteral("Measures"));
}

}  // namespace db
