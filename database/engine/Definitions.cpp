/*
 * Finds fields in a table definition by name and builds field definitions, where whatever a
 * builder leaves unset keeps FieldDef's default.
 */
#include "database/engine/Definitions.h"

namespace db {

const FieldDef* TableDef::field(const QString& name) const {
    // The first match wins if two names differ only in case.
    for (const FieldDef& f : Fields)
        if (f.Name.compare(name, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

FieldDef* TableDef::field(const QString& name) {
    // as_const picks the const overload; without it this would call itself forever.
    return const_cast<FieldDef*>(std::as_const(*this).field(name));
}

FieldDef KeyField(const QString& name) {
    FieldDef f;
    f.Name = name;
    f.Type = jet::Long;
    f.Attributes = jet::AutoIncrField;
    return f;
}

FieldDef TextField(const QString& name, int size, bool allowZeroLength) {
    FieldDef f;
    f.Name = name;
    f.Type = jet::Text;
    f.Size = size;
    f.AllowZeroLength = allowZeroLength;
    return f;
}

FieldDef MemoField(const QString& name, bool allowZeroLength) {
    FieldDef f;
    f.Name = name;
    f.Type = jet::Memo;
    f.AllowZeroLength = allowZeroLength;
    return f;
}

FieldDef TypedField(const QString& name, int type, std::optional<QVariant> defaultValue) {
    FieldDef f;
    f.Name = name;
    f.Type = type;
    // Without a value, DefaultValue stays null, which means no default.
    if (defaultValue) f.DefaultValue = *defaultValue;
    return f;
}

}  // namespace db
