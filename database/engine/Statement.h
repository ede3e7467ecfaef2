#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <vector>

struct sqlite3_stmt;

namespace db {

class Database;
struct Connection;

// One prepared SQL statement with bound values. SQL text is constant; every
// value is bound. Never throws: a failure is kept in error() (the engine's number)
// and later calls do nothing. Finalises itself, also when its database closes.
//
//   Statement st(db, "UPDATE Measures SET Notes1 = ? WHERE MeasureID = ?");
//   st.bind(1, notes).bind(2, measureId);
//   return st.run();
class Statement {
public:
    Statement(Database& db, const QString& sql);
    Statement(std::shared_ptr<Connection> conn, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, const QVariant& value);  // 1-based
    Statement& bindAll(const QVariantList& values);      // to ?1, ?2, ...

    int run();    // runs to the end; 0 or the error number
    bool next();  // the next row; false at the end or on a failure (see error())
    void reset(); // to run again with new values (bindings kept until rebound)

    int error() const { return error_; }
    QString errorText() const { return errorText_; }

    int columnCount() const;
    QString columnName(int column) const;
    int columnIndex(const QString& name) const;  // -1 when absent; any letter case
    // The column of the current row, typed by its declared field type (see
    // ReadColumn); a null QVariant for null or a column that does not exist.
    QVariant value(int column) const;
    QVariant value(const QString& name) const;
    bool isNull(int column) const;
    // How the current row stores a column, and its value read as that type
    // without a QVariant (the engine's conversion for any other storage).
    enum class Storage { Null, Integer, Real, Text, Blob };
    Storage storage(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    QString text(int column) const;  // the stored value as text, untyped ("" for null)
    QByteArray bytes(int column) const;  // the same as the file holds it (UTF-8), a copy
    QByteArrayView bytesView(int column) const;  // the same without the copy, until the next step or reset

    // Where a column comes from: its table and name there (empty for an
    // expression), and its field type code (0 when it has none).
    QString columnTable(int column) const;
    QString columnOrigin(int column) const;
    int columnType(int column) const;

private:
    friend struct Connection;
    void fail(int rc);
    void finalize();

    std::shared_ptr<Connection> conn_;
    sqlite3_stmt* stmt_ = nullptr;
    int error_ = 0;
    QString errorText_;
    bool done_ = false;
    mutable std::vector<int> columnTypes_;  // read once: fixed when prepared
};

}  // namespace db
