#include "core/Sorting.h"

#include <utility>

namespace app {

namespace {
void sortRange(std::span<std::int32_t> v, int first, int last) {
    while (first < last) {
        const std::int32_t pivot = v[static_cast<std::size_t>((first + last) / 2)];
        int i = first;
        int j = last;
        while (i <= j) {
            while (v[i] < pivot && i < last) ++i;
            while (v[j] > pivot && j > first) --j;
            if (i <= j) {
                std::swap(v[i], v[j]);
                ++i;
                --j;
            }
        }
        // Recurse into the smaller side and loop on the larger one, so that the
        // stack stays shallow on adversarial input.
        if (j - first < last - i) {
            if (first < j) sortRange(v, first, j);
            first = i;
        } else {
            if (i < last) sortRange(v, i, last);
            last = j;
        }
    }
}
}  // namespace

void QuickSortLongs(std::span<std::int32_t> values, int first, int last) {
    if (first < 0 || last >= static_cast<int>(values.size()) || first >= last) return;
    sortRange(values, first, last);
}

}  // namespace app
