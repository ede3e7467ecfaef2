#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace app {

// A growable list indexed from 1 to Count(). Reading or writing an index outside
// that range throws std::out_of_range ("Subscript out of range"); Remove with such
// an index does nothing.
template <typename T>
class OneBasedList {
public:
    void Add(T item) { items_.push_back(item); }
    void Clear() { items_.clear(); }
    T List(std::int32_t index) const { return items_.at(checked(index)); }
    void SetList(std::int32_t index, T item) { items_.at(checked(index)) = item; }
    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
    void Remove(std::int32_t index) {
        if (index < 1 || index > Count()) return;
        items_.erase(items_.begin() + (index - 1));
        items_.shrink_to_fit();
    }

private:
    std::size_t checked(std::int32_t index) const {
        if (index < 1 || index > Count()) throw std::out_of_range("Subscript out of range");
        return static_cast<std::size_t>(index - 1);
    }
    std::vector<T> items_;
};

// Flags and 32-bit integers; std::vector<bool> is avoided on purpose, so that
// both lists behave alike.
class BooleanList : public OneBasedList<std::uint8_t> {
public:
    void Add(bool item) { OneBasedList::Add(item ? 1 : 0); }
    bool List(std::int32_t index) const { return OneBasedList::List(index) != 0; }
    void SetList(std::int32_t index, bool item) { OneBasedList::SetList(index, item ? 1 : 0); }
};

using IntegerList = OneBasedList<std::int32_t>;

}  // namespace app
