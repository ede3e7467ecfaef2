/*
 * Turns table, field and relation definitions into SQLite's table SQL, and reads type, size and
 * default back from such text. CreateTableSql joins one ColumnSql per field with one ForeignKeySql
 * per relation. A field's type and size travel in its declared type, so DeclaredType, TypeCodeOf
 * and SizeOf have to change together. SQLite does not enforce a declared length or a yes/no range,
 * so those rules are written as named CHECK constraints.
 */
#include "database/engine/SchemaSql.h"

#include <QStringList>

namespace db {

QString QuoteName(const QString& name) {
    QString quoted = name;
    // A quote inside the name is doubled, or it would end the identifier early.
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString DeclaredType(const FieldDef& field) {
    switch (field.Type) {
    case jet::Boolean: return QStringLiteral("BOOLEAN");
    // SQLite accepts AUTOINCREMENT only on a column declared exactly INTEGER PRIMARY KEY.
    case jet::Long: return field.isAutoIncrement() ? QStringLiteral("INTEGER") : QStringLiteral("LONG");
    case jet::Single: return QStringLiteral("FLOAT");
    case jet::Double: return QStringLiteral("DOUBLE");
    case jet::DateTime: return QStringLiteral("DATETIME");
    case jet::Text: return QStringLiteral("VARCHAR(%1)").arg(field.Size > 0 ? field.Size : 255);
    case jet::Memo: return QStringLiteral("LONGTEXT");
    default: return QStringLiteral("BLOB");
    }
}

int TypeCodeOf(const QString& declaredType) {
    const QString upper = declaredType.trimmed().toUpper();
    const QString word = upper.section(QLatin1Char('('), 0, 0).trimmed();
    const bool sized = upper.contains(QLatin1Char('('));
    if (word == "BOOLEAN" || word == "BIT") return jet::Boolean;
    if (word == "LONG" || word == "INTEGER" || word == "INT") return jet::Long;
    if (word == "FLOAT" || word == "SINGLE" || word == "REAL") return jet::Single;
    if (word == "DOUBLE") return jet::Double;
    if (word == "DATETIME" || word == "DATE") return jet::DateTime;
    // TEXT with a size is a sized text and bare TEXT a memo, so this test must come before the
    // next one, which takes TEXT either way.
    if (word == "VARCHAR" || word == "CHAR" || (word == "TEXT" && sized)) return jet::Text;
    if (word == "LONGTEXT" || word == "MEMO" || word == "TEXT") return jet::Memo;
    return 0;
}

// For VARCHAR(50) the brackets stand at 7 and 10, so the two characters from 8 are read as 50. A
// type without brackets, or with something other than a whole number in them, gives 0.
int SizeOf(const QString& declaredType) {
    const int open = declaredType.indexOf(QLatin1Char('('));
    const int close = declaredType.indexOf(QLatin1Char(')'), open + 1);
    if (open < 0 || close < 0) return 0;
    return declaredType.mid(open + 1, close - open - 1).trimmed().toInt();
}

// A null passes this rule, because a CHECK refuses a row only when its expression is false, and
// comparing null gives null.
QString ZeroLengthRuleSql(const QString& fieldName) {
    return QStringLiteral("CONSTRAINT %1 CHECK (%2 <> '')")
        .arg(QuoteName(fieldName + QStringLiteral(": zero length")), QuoteName(fieldName));
}

namespace {
QString defaultSql(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    if (value.typeId() == QMetaType::QString) {
        QString text = value.toString();
        text.replace(QLatin1Char('\''), QLatin1String("''"));
        return QLatin1Char('\'') + text + QLatin1Char('\'');
    }
    // Seventeen significant digits are enough for a double to be read back unchanged.
    return QString::number(value.toDouble(), 'g', 17);
}
}  // namespace

QString DefaultValueSql(const FieldDef& field) {
    if (field.Type == jet::Boolean) return defaultSql(field.DefaultValue.isNull() ? QVariant(false) : field.DefaultValue);
    return field.DefaultValue.isNull() ? QStringLiteral("NULL") : defaultSql(field.DefaultValue);
}

QString ColumnSql(const FieldDef& field, bool primaryKey) {
    const QString name = QuoteName(field.Name);
    QStringList parts{name, DeclaredType(field)};
    if (primaryKey)
        parts << (field.isAutoIncrement() ? QStringLiteral("PRIMARY KEY AUTOINCREMENT") : QStringLiteral("PRIMARY KEY"));
    if (field.Type == jet::Boolean) {
        // The old engine's yes/no fields are never empty: false unless told.
        parts << QStringLiteral("NOT NULL DEFAULT %1").arg(DefaultValueSql(field));
        // The CHECK alone would let a null through; NOT NULL above is what keeps it out.
        parts << QStringLiteral("CONSTRAINT %1 CHECK (%2 IN (0, -1))")
                     .arg(QuoteName(field.Name + QStringLiteral(": yes or no")), name);
        return parts.join(QLatin1Char(' '));
    }
    if (!field.DefaultValue.isNull()) parts << QStringLiteral("DEFAULT ") + defaultSql(field.DefaultValue);
    if (field.Type == jet::Text || field.Type == jet::Memo) {
        // NOCASE makes comparisons and unique keys on the column ignore case, for the ASCII
        // letters only.
        parts << QStringLiteral("COLLATE NOCASE");
        if (field.Type == jet::Text)
            parts << QStringLiteral("CONSTRAINT %1 CHECK (length(%2) <= %3)")
                         .arg(QuoteName(field.Name + QStringLiteral(": too long")), name)
                         .arg(field.Size > 0 ? field.Size : 255);
        if (!field.AllowZeroLength) parts << ZeroLengthRuleSql(field.Name);
    }
    return parts.join(QLatin1Char(' '));
}

QString ForeignKeySql(const RelationDef& relation) {
    QString sql = QStringLiteral("CONSTRAINT %1 FOREIGN KEY (%2) REFERENCES %3 (%4)")
                      .arg(QuoteName(relation.Name), QuoteName(relation.ForeignName),
                           QuoteName(relation.Table), QuoteName(relation.Field));
    // The two flags are separate bits, so a relation can carry either, both or neither.
    if (relation.Attributes & jet::CascadeUpdate) sql += QStringLiteral(" ON UPDATE CASCADE");
    if (relation.Attributes & jet::CascadeDelete) sql += QStringLiteral(" ON DELETE CASCADE");
    return sql;
}

QString CreateTableSql(const TableDef& table, const QString& createAs) {
    QStringList columns;
    for (const FieldDef& field : table.Fields) {
        bool primary = false;
        for (const IndexDef& index : table.Indexes)
            primary = primary || (index.Primary && index.Field.compare(field.Name, Qt::CaseInsensitive) == 0);
        columns << ColumnSql(field, primary);
    }
    // SQLite wants table constraints after the last column definition, so the relations follow the
    // fields.
    for (const RelationDef& relation : table.ForeignKeys) columns << ForeignKeySql(relation);
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(QuoteName(createAs.isEmpty() ? table.Name : createAs), columns.join(QStringLiteral(", ")));
}

// Undoes the quoting of defaultSql: 'it''s' gives it's. Numbers come back as doubles, so a yes/no
// default of -1 reads as -1.0, and text that is neither quoted nor a number is returned as it
// stands.
QVariant ParseDefault(const QString& defaultSql) {
    if (defaultSql.isEmpty()) return QVariant();
    QString text = defaultSql.trimmed();
    // The size test keeps a lone quote, which both starts and ends the text, from passing as a
    // quoted string.
    if (text.startsWith(QLatin1Char('\'')) && text.endsWith(QLatin1Char('\'')) && text.size() >= 2)
        return text.mid(1, text.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    bool ok = false;
    const double number = text.toDouble(&ok);
    return ok ? QVariant(number) : QVariant(text);
}

}  // namespace db
