#pragma once

#include <cstdint>
#include <span>

namespace app {

// Sorts values[first..last] ascending in place (both indexes inclusive); the
// elements outside that range are not touched. first >= last, or a range outside
// the array, leaves the array unchanged.
void QuickSortLongs(std::span<std::int32_t> values, int first, int last);

}  // namespace app
