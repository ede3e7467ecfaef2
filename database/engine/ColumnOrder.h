#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace db {

class Statement;

// The order an ORDER BY on one column gives, worked out in this process from
// the values a read collected: nulls first, then numbers by exact value, then
// texts by the collation, then blobs byte by byte (descending turns all of it
// round). Ties keep the order the rows were read in, so a read in key order
// gives the same rows in the same order every time. Sorting here rather than
// in the engine spares its sorter, which copies every selected column of every
// row to order them by one.
//
//   ColumnOrder order(ColumnOrder::Collation::NoCase, false);
//   while (st.next()) { order.add(st, 1); rows.push_back(readRow(st)); }
//   Rearrange(rows, order.positions());
class ColumnOrder {
public:
    // NoCase: the engine's NOCASE, which folds only the letters A to Z and
    // reads no further than a zero byte both texts hold in the same place.
    enum class Collation { Binary, NoCase };
    ColumnOrder(Collation collation, bool descending) : collation_(collation), descending_(descending) {}

    void reserve(std::size_t rows);
    // The current row's value of column; call before anything else reads the
    // column, as a read may convert the value the engine holds.
    void add(const Statement& st, int column);
    // For each place in the order, the row (counted as added) that goes there.
    std::vector<int> positions() const;

private:
    static constexpr qsizetype MaxLength = (qsizetype(1) << 29) - 1;
    // Small, as a list may hold many rows: a number, or where its bytes lie.
    struct Key {
        union {
            qint64 integer;
            double real;
        } number{0};
        std::uint32_t offset = 0;
        std::uint32_t length : 29 = 0;  // the bytes of a text or blob
        std::uint32_t rank : 2 = 0;     // 0 null, 1 number, 2 text, 3 blob
        std::uint32_t integral : 1 = 1;
    };
    int compare(const Key& a, const Key& b) const;
    QByteArrayView bytesOf(const Key& k) const { return QByteArrayView(bytes_.data() + k.offset, qsizetype(k.length)); }

    Collation collation_;
    bool descending_;
    std::vector<Key> keys_;
    std::string bytes_;
};

// Puts items into the order positions gives (see ColumnOrder::positions), in
// place: each item moves once, nothing is copied.
template <typename T>
void Rearrange(std::vector<T>& items, std::vector<int> positions) {
    for (std::size_t start = 0; start < positions.size(); ++start) {
        if (positions[start] < 0 || std::size_t(positions[start]) == start) continue;
        T held = std::move(items[start]);
        std::size_t at = start;
        while (std::size_t(positions[at]) != start) {
            const std::size_t from = std::size_t(positions[at]);
            items[at] = std::move(items[from]);
            positions[at] = -1;
            at = from;
        }
        items[at] = std::move(held);
        positions[at] = -1;
    }
}

}  // namespace db
