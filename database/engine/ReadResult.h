#pragma once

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

}  // namespace db
