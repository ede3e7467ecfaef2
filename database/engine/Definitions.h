#pragma once

#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace db {

// The engine's type codes, kept because the structure check compares them.
namespace jet {
inline constexpr int Boolean = 1;
inline constexpr int Long = 4;
inline constexpr int Single = 6;
inline constexpr int Double = 7;
inline constexpr int DateTime = 8;
inline constexpr int Text = 10;
inline constexpr int Memo = 12;

inline constexpr int AutoIncrField = 16;   // field attribute: the engine numbers the key
inline constexpr int CascadeUpdate = 256;  // relation attributes
inline constexpr int CascadeDelete = 4096;
}  // namespace jet

// One field of a table definition.
struct FieldDef {
    QString Name;
    int Type = jet::Long;
    int Size = 0;              // Text only: the most characters it holds
    int Attributes = 0;        // jet::AutoIncrField on a key
    QVariant DefaultValue;     // null: no default
    bool AllowZeroLength = false;  // Text and Memo: whether "" is accepted

    bool isAutoIncrement() const { return (Attributes & jet::AutoIncrField) != 0; }
};

// An index. The program only ever has the primary index on the key field.
struct IndexDef {
    QString Name;
    QString Field;
    bool Primary = true;
};

// A relation: one row of Table to many rows of ForeignTable.
struct RelationDef {
    QString Name;
    QString Table;          // the primary table
    QString ForeignTable;   // the table holding the foreign key
    QString Field;          // in Table
    QString ForeignName;    // in ForeignTable
    int Attributes = 0;     // jet::CascadeUpdate | jet::CascadeDelete
};

struct TableDef {
    QString Name;
    std::vector<FieldDef> Fields;
    std::vector<IndexDef> Indexes;
    std::vector<RelationDef> ForeignKeys;  // relations whose foreign table is this one

    const FieldDef* field(const QString& name) const;  // any letter case; null when absent
    FieldDef* field(const QString& name);
};

// Shorthands for building definitions.
FieldDef KeyField(const QString& name);
FieldDef TextField(const QString& name, int size, bool allowZeroLength);
FieldDef MemoField(const QString& name, bool allowZeroLength);
FieldDef TypedField(const QString& name, int type, std::optional<QVariant> defaultValue = {});

}  // namespace db
