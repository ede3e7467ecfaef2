#pragma once

#include "reports/PageSettings.h"

#include <ostream>

namespace reports {

// How a failed comparison shows page settings: each key with its number.
inline void PrintTo(const PageSettings& s, std::ostream* os) {
    for (int key = 0; key < PageSettingCount; ++key)
        *os << (key ? ", " : "{") << PageSettingKeys[key].key << " " << s[key];
    *os << "}";
}

}  // namespace reports
