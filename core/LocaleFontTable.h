#pragma once

#include <QString>

namespace app {

// The font a window takes for the user's language, so that names and notes
// typed in the user's script show correctly. For languages the table does not
// name only the character set changes; face and size stay as designed.
struct LocaleFontChoice {
    int charset = 1;     // the platform's font character-set code (1: default)
    QString face;        // empty: keep the designed face
    int pointSize = 0;   // 0: keep the designed size
};

LocaleFontChoice LocaleFontFor(int lcid);

}  // namespace app
