#pragma once

#include <QString>

namespace testing_support {

// The folder under the build tree where tests leave pictures and files for a
// person to look at (created on demand).
QString testOutputDir();

}  // namespace testing_support
