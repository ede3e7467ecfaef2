/*
 * Reads a query's whole result into memory with the origin of each column, then serves the rows
 * through a cursor and writes changes back with SQL built from those origins. Edit copies the
 * current row into a buffer and AddNew fills it with nulls; setField changes the buffer and marks
 * the field dirty, and Update sends just the dirty fields, with one statement per table. Moving
 * the cursor or calling CancelUpdate leaves that mode, and the unsent changes are lost. Each row
 * holds one value per column in column order, so one index serves rows, buffer and dirty flags
 * alike.
 */
#include "database/engine/Recordset.h"

#include "database/engine/Connection.h"
#include "database/engine/Database.h"
#include "database/engine/JetErrors.h"
#include "database/engine/SchemaSql.h"
#include "database/engine/Statement.h"
#include "database/engine/Values.h"

#include <QSet>
#include <sqlite3.h>

namespace db {

namespace {
[[noreturn]] void raise(int number, const QString& text) { throw Error(number, text); }

// A stored value as the program reads it (the same typing as ReadColumn).
QVariant programValue(const QVariant& stored, int type) {
    // Without this a null number would read as 0 and a null Boolean as false.
    if (stored.isNull()) return QVariant();
    switch (type) {
    case jet::Boolean: return stored.toLongLong() != 0;
    case jet::Long: return stored.toInt();
    case jet::Single: return stored.toFloat();
    case jet::Double: return stored.toDouble();
    case jet::DateTime: {
        // A text that does not parse as a date is handed over as stored rather than lost as an
        // invalid date.
        const QDateTime when = ParseIsoDateTime(stored.toString());
        return when.isValid() ? QVariant(when) : stored;
    }
    case jet::Text:
    case jet::Memo: return stored.toString();
    default: return stored;
    }
}

ReadResult<QSet<QString>> keyFieldsOf(const std::shared_ptr<Connection>& conn, const QString& table) {
    QSet<QString> keys;
    // pk is the column's place in the primary key counted from 1, and 0 for a column outside it.
    Statement st(conn, QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0"));
    st.bind(1, table);
    while (st.next()) keys.insert(st.value(0).toString().toUpper());
    return ResultOf(st, std::move(keys));
}
}  // namespace

ReadResult<Recordset> Recordset::Open(Database& db, const QString& sql, const QVariantList& params) {
    Recordset rs;
    rs.conn_ = db.connection();
    Statement st(rs.conn_, sql);
    st.bindAll(params);
    QHash<QString, QSet<QString>> keys;
    for (int i = 0; i < st.columnCount(); ++i) {
        Column c{st.columnName(i), st.columnTable(i), st.columnOrigin(i), st.columnType(i), false};
        if (!c.table.isEmpty()) {
            // The key fields are looked up once per table and kept, however many columns come from
            // it.
            if (!keys.contains(c.table)) {
                // Without its key a row could not be written back where it came from.
                ReadResult<QSet<QString>> read = keyFieldsOf(rs.conn_, c.table);
                if (!read.ok()) return {Recordset(), read.error, read.errorText};
                keys.insert(c.table, std::move(read.value));
            }
            c.key = keys.value(c.table).contains(c.origin.toUpper());
        }
        rs.columns_.push_back(c);
    }
    while (st.next()) {
        QVariantList row;
        row.reserve(static_cast<int>(rs.columns_.size()));
        for (int i = 0; i < static_cast<int>(rs.columns_.size()); ++i) row << st.value(i);
        rs.rows_.push_back(row);
    }
    // The cursor starts on the first row; with no rows, isEOF and isBOF are both true whatever the
    // position.
    rs.position_ = 0;
    return ResultOf(st, std::move(rs));
}

void Recordset::requireOpen() const {
    if (closed_ || !conn_ || !conn_->handle) raise(err::ObjectClosed, QStringLiteral("Object invalid or no longer set."));
}

void Recordset::requireCurrent() const {
    requireOpen();
    // A row being added lives in the buffer, so its fields can be read even when the recordset has
    // no rows.
    if (mode_ == Mode::Add) return;
    if (position_ < 0 || position_ >= static_cast<int>(rows_.size()))
        raise(err::NoCurrentRecord, QStringLiteral("No current record."));
}

bool Recordset::isEOF() const { return rows_.empty() || position_ >= static_cast<int>(rows_.size()); }
bool Recordset::isBOF() const { return rows_.empty() || position_ < 0; }
int Recordset::RecordCount() const { return static_cast<int>(rows_.size()); }

void Recordset::MoveFirst() {
    requireOpen();
    if (rows_.empty()) raise(err::NoCurrentRecord, QStringLiteral("No current record."));
    position_ = 0;
    mode_ = Mode::None;
}

void Recordset::MoveLast() {
    requireOpen();
    if (rows_.empty()) raise(err::NoCurrentRecord, QStringLiteral("No current record."));
    position_ = static_cast<int>(rows_.size()) - 1;
    mode_ = Mode::None;
}

// Stepping off the last row is allowed and only the next step raises: with 3 rows, position 2
// becomes 3, which is EOF, and another call gives 3021.
void Recordset::MoveNext() {
    requireOpen();
    if (isEOF()) raise(err::NoCurrentRecord, QStringLiteral("No current record."));
    ++position_;
    mode_ = Mode::None;
}

// The mirror of MoveNext: from EOF it returns to the last row, and from row 0 it goes to -1, which
// is BOF.
void Recordset::MovePrevious() {
    requireOpen();
    if (isBOF()) raise(err::NoCurrentRecord, QStringLiteral("No current record."));
    --position_;
    mode_ = Mode::None;
}

QStringList Recordset::fieldNames() const {
    QStringList names;
    for (const Column& c : columns_) names << c.name;
    return names;
}

// The first match in column order wins, so where a join repeats a name the plain form finds the
// leftmost column. The qualified form compares the field's name in its table, not its alias in the
// query: T.F splits at index 1 into T and F.
int Recordset::columnOf(const QString& name) const {
    const int dot = name.indexOf(QLatin1Char('.'));
    for (int i = 0; i < static_cast<int>(columns_.size()); ++i) {
        const Column& c = columns_[i];
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) return i;
        if (dot > 0 && c.table.compare(name.left(dot), Qt::CaseInsensitive) == 0
            && c.origin.compare(name.mid(dot + 1), Qt::CaseInsensitive) == 0)
            return i;
    }
    raise(err::ItemNotFound, QStringLiteral("Item not found in this collection: %1").arg(name));
}

QVariant Recordset::field(const QString& name) const {
    requireOpen();  // a closed one, as a failed open leaves, has no fields to name
    const int column = columnOf(name);
    requireCurrent();
    if (mode_ != Mode::None) return buffer_[column];
    return rows_[position_][column];
}

void Recordset::setField(const QString& name, const QVariant& value) {
    requireOpen();
    const int column = columnOf(name);
    if (mode_ == Mode::None) raise(err::NotEditing, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    const int type = columns_[column].type;
    // Converting to the stored form and back makes field() show the value as its column type holds
    // it, before Update has run.
    buffer_[column] = programValue(ToStorage(value, type), type);
    dirty_[column] = true;
}

// The cursor stays where it was; the new row joins the others when Update succeeds.
void Recordset::AddNew() {
    requireOpen();
    mode_ = Mode::Add;
    buffer_ = QVariantList();
    for (std::size_t i = 0; i < columns_.size(); ++i) buffer_ << QVariant();
    dirty_.assign(columns_.size(), false);
}

void Recordset::Edit() {
    requireCurrent();
    mode_ = Mode::Edit;
    buffer_ = rows_[position_];
    dirty_.assign(columns_.size(), false);
}

void Recordset::CancelUpdate() {
    mode_ = Mode::None;
    buffer_.clear();
    dirty_.clear();
}

void Recordset::Close() {
    closed_ = true;
    rows_.clear();
    mode_ = Mode::None;
}

// The checks for expression fields and for a new row spread over several tables come before the
// first write, so a refusal there changes nothing in the file. The mode is cleared last: when a
// write raises, the edit stays open, and the caller can correct a field and call Update again or
// give up with CancelUpdate.
void Recordset::Update() {
    requireOpen();
    if (mode_ == Mode::None) raise(err::NotEditing, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    QStringList tables;
    std::vector<int> changed;
    for (int i = 0; i < static_cast<int>(columns_.size()); ++i) {
        if (!dirty_[i]) continue;
        if (columns_[i].table.isEmpty()) raise(err::ValidationRule, QStringLiteral("Field '%1' is not updatable.").arg(columns_[i].name));
        if (!tables.contains(columns_[i].table)) tables << columns_[i].table;
        changed.push_back(i);
    }
    // A new row with no field set still needs a target, so it goes to the table of the first
    // column.
    if (tables.isEmpty() && mode_ == Mode::Add && !columns_.empty()) tables << columns_.front().table;
    if (mode_ == Mode::Add && tables.size() > 1)
        raise(err::ValidationRule, QStringLiteral("A new row can go to one table only."));
    for (const QString& table : tables) writeTable(table, changed);
    mode_ = Mode::None;
}

void Recordset::writeTable(const QString& table, const std::vector<int>& changed) {
    QStringList names;
    QVariantList values;
    for (int i : changed) {
        if (columns_[i].table != table) continue;
        names << QuoteName(columns_[i].origin);
        values << ToStorage(buffer_[i], columns_[i].type);
    }
    int key = -1;
    for (int i = 0; i < static_cast<int>(columns_.size()); ++i)
        if (columns_[i].table == table && columns_[i].key) key = i;
    QString sql;
    if (mode_ == Mode::Edit) {
        // An edited row can be found again only if the query also selected its table's key.
        if (key < 0) raise(err::ValidationRule, QStringLiteral("Table '%1' has no key in this recordset.").arg(table));
        QStringList sets;
        for (const QString& n : names) sets << n + QStringLiteral(" = ?");
        if (sets.isEmpty()) return;
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                  .arg(QuoteName(table), sets.join(QStringLiteral(", ")), QuoteName(columns_[key].origin));
        // The key comes from the cached row, not the buffer, because the edit may change the key
        // itself: going from 5 to 7 must set 7 where the key is still 5. It is added last because
        // its placeholder follows those of the SET list.
        values << rows_[position_][key];
    } else {
        // SQLite takes no empty column list, so a row without set fields needs the DEFAULT VALUES
        // form.
        sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QuoteName(table))
                              : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(QuoteName(table), names.join(QStringLiteral(", ")),
                                         QStringList(QVector<QString>(names.size(), QStringLiteral("?"))).join(QStringLiteral(", ")));
    }
    Statement st(conn_, sql);
    st.bindAll(values);
    if (st.run() != 0) raise(st.error(), st.errorText());
    if (mode_ == Mode::Edit) {
        rows_[position_] = buffer_;
        return;
    }
    // The row is read again instead of copied from the buffer, so that a generated key and column
    // defaults show up in it. The rowid must be taken before another insert runs on this
    // connection.
    rows_.push_back(readBack(table, static_cast<qint64>(sqlite3_last_insert_rowid(conn_->handle))));
}

// Columns of other tables and expressions stay null, as does the whole row when it is not found.
// The select lists this table's fields in column order, so a running index pairs them up: for
// columns A.x, B.y, A.z it reads x and z as 0 and 1, with a null between.
QVariantList Recordset::readBack(const QString& table, const QVariant& key) const {
    QStringList names;
    for (const Column& c : columns_)
        if (c.table == table) names << QuoteName(c.origin);
    Statement st(conn_, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(names.join(QStringLiteral(", ")), QuoteName(table)));
    st.bind(1, key);
    const bool found = st.next();
    QVariantList row;
    int next = 0;
    for (const Column& c : columns_) row << (c.table == table && found ? st.value(next++) : QVariant());
    return row;
}

}  // namespace db
