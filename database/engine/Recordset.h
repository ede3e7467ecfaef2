#pragma once

#include "database/engine/ReadResult.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <vector>

namespace db {

class Database;
struct Connection;

// The rows of one query, read when it opens, with a cursor over them: the old
// engine's recordset. Fields are found by name in any letter case, or as
// "Table.Field" where a join repeats a name. A row of a single table can be
// edited or added (Edit/AddNew, set fields, Update): the layer writes the
// changed fields with bound values to the table they come from, found by its key.
// Values are typed and stored as their fields' types (Single rounded to float,
// dates to the second, Booleans -1/0).
//
// Opening reads every row: a read that fails gives its error in the ReadResult
// and no recordset. Once open, its own misuse throws db::Error, as the old engine
// raised: no current row (3021), no such field (3265), a closed recordset or
// database (3420), a field set without Edit (3020). Those are faults of the
// calling code, not failed reads, and so stay exceptions; so do the engine's
// refusals on Update, which is a write.
// Holds every row in memory: for the long passes over all measures use Statement.
class Recordset {
public:
    // An empty recordset that is closed: what a failed open leaves.
    Recordset() = default;
    static ReadResult<Recordset> Open(Database& db, const QString& sql, const QVariantList& params = {});

    bool isEOF() const;
    bool isBOF() const;
    int RecordCount() const;
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();

    QStringList fieldNames() const;
    QVariant field(const QString& name) const;
    QVariant operator[](const QString& name) const { return field(name); }
    void setField(const QString& name, const QVariant& value);  // after Edit or AddNew

    void AddNew();
    void Edit();
    void Update();
    void CancelUpdate();
    void Close();

private:
    struct Column {
        QString name;
        QString table;   // the table the field comes from; empty for an expression
        QString origin;  // its name in that table
        int type = 0;
        bool key = false;
    };
    enum class Mode { None, Edit, Add };

    int columnOf(const QString& name) const;
    void requireOpen() const;
    void requireCurrent() const;
    void writeTable(const QString& table, const std::vector<int>& changed);
    QVariantList readBack(const QString& table, const QVariant& key) const;

    std::shared_ptr<Connection> conn_;
    std::vector<Column> columns_;
    std::vector<QVariantList> rows_;
    int position_ = -1;  // -1 BOF, rows_.size() EOF
    bool closed_ = false;
    Mode mode_ = Mode::None;
    QVariantList buffer_;
    std::vector<bool> dirty_;
};

}  // namespace db
