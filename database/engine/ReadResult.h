#pragma once

#include "database/engine/JetErrors.h"
#include "database/engine/Statement.h"

#include <QString>

#include <utility>

namespace db {

// What a read that can fail gives back: the value read, and the engine's error
// number (0 when the read went through) with its words. A failed read gives an
// empty value, never part of the rows. Marked nodiscard so that no caller drops
// the error unseen.
//
//   const ReadResult<ListRows> rows = ReadMeasureRows(db, patientId);
//   if (!rows.ok()) return rows.error;
template <typename T>
struct [[nodiscard]] ReadResult {
    T value{};
    int error = 0;
    QString errorText;

    bool ok() const { return error == 0; }
};

// The outcome of a read through st: value when st went through, else an empty
// value with st's failure.
template <typename T>
ReadResult<T> ResultOf(const Statement& st, T value) {
    if (st.error() != 0) return {T{}, st.error(), st.errorText()};
    return {std::move(value), 0, {}};
}

// For work that ends at its first failure by raising db::Error, caught where the
// work began (an upgrade, a table rebuild, each in one transaction that then
// rolls back): the value read, or the read's failure raised.
template <typename T>
T ValueOrThrow(ReadResult<T> read) {
    if (!read.ok()) throw Error(read.error, read.errorText);
    return std::move(read.value);
}

}  // namespace db
