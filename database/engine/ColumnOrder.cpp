#include "database/engine/ColumnOrder.h"

#include "database/engine/Statement.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace db {

namespace {

unsigned char foldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

// Byte by byte, the shorter first when one begins the other. NoCase folds the
// letters A to Z first and, as the engine's NOCASE does, stops at a zero byte
// both hold in the same place: the lengths alone decide then.
int compareBytes(QByteArrayView a, QByteArrayView b, ColumnOrder::Collation collation) {
    const qsizetype common = std::min(a.size(), b.size());
    if (collation == ColumnOrder::Collation::Binary) {
        const int c = common > 0 ? std::memcmp(a.data(), b.data(), std::size_t(common)) : 0;
        if (c != 0) return c;
    } else {
        for (qsizetype i = 0; i < common; ++i) {
            const int c = foldAscii(static_cast<unsigned char>(a[i])) - foldAscii(static_cast<unsigned char>(b[i]));
            if (c != 0) return c;
            if (a[i] == '\0') break;
        }
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

template <typename A, typename B>
int threeWay(A a, B b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// An integer against a real, exactly: the integer as a double would be rounded
// past 2^53 (2^63 - 1 becomes 2^63). Within the integers' range the real's
// whole part decides first; equal whole parts are small enough to convert, or
// the real is that whole number.
int compareIntegerReal(qint64 integer, double real) {
    if (real < -9223372036854775808.0) return 1;
    if (real >= 9223372036854775808.0) return -1;
    const qint64 whole = static_cast<qint64>(real);
    if (integer != whole) return threeWay(integer, whole);
    return threeWay(static_cast<double>(integer), real);
}

}  // namespace

void ColumnOrder::reserve(std::size_t rows) {
    keys_.reserve(rows);
    // Room for texts of a good length: pages only count once written to.
    bytes_.reserve(rows * 32);
}

void ColumnOrder::add(const Statement& st, int column) {
    Key k;
    const Statement::Storage storage = st.storage(column);
    switch (storage) {
    case Statement::Storage::Null: break;
    case Statement::Storage::Integer:
        k.rank = 1;
        k.number.integer = st.integer(column);
        break;
    case Statement::Storage::Real:
        k.rank = 1;
        k.integral = 0;
        k.number.real = st.real(column);
        break;
    case Statement::Storage::Text:
    case Statement::Storage::Blob: {
        k.rank = storage == Statement::Storage::Text ? 2 : 3;
        // A text longer than a key can say compares by its first 512 MB.
        const QByteArrayView whole = st.bytesView(column);
        const QByteArrayView bytes = whole.first(std::min(whole.size(), MaxLength));
        k.offset = static_cast<std::uint32_t>(bytes_.size());
        k.length = static_cast<std::uint32_t>(bytes.size());
        bytes_.append(bytes.data(), std::size_t(bytes.size()));
        break;
    }
    }
    keys_.push_back(k);
}

int ColumnOrder::compare(const Key& a, const Key& b) const {
    if (a.rank != b.rank) return threeWay(a.rank, b.rank);
    switch (a.rank) {
    case 0: return 0;
    case 1:
        if (a.integral && b.integral) return threeWay(a.number.integer, b.number.integer);
        if (a.integral) return compareIntegerReal(a.number.integer, b.number.real);
        if (b.integral) return -compareIntegerReal(b.number.integer, a.number.real);
        return threeWay(a.number.real, b.number.real);
    case 2: return compareBytes(bytesOf(a), bytesOf(b), collation_);
    default: return compareBytes(bytesOf(a), bytesOf(b), Collation::Binary);
    }
}

std::vector<int> ColumnOrder::positions() const {
    std::vector<int> order(keys_.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [this](int x, int y) {
        const int c = compare(keys_[std::size_t(x)], keys_[std::size_t(y)]);
        return descending_ ? c > 0 : c < 0;
    });
    return order;
}

}  // namespace db
