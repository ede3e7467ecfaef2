#pragma once

#include <QString>

namespace options {

// "Version: 5.02 Revision: 0000": major plus minor hundredths with two decimals
// and the given decimal separator, the revision in four digits.
QString VersionText(int major, int minor, int revision, const QString& decimalSeparator);

}  // namespace options
