#include "options/AboutText.h"

namespace options {

QString VersionText(int major, int minor, int revision, const QString& decimalSeparator) {
    // Whole hundredths, so no binary fraction can round the wrong way.
    const int hundredths = major * 100 + minor;
    const QString version = QStringLiteral("%1%2%3")
                                .arg(hundredths / 100)
                                .arg(decimalSeparator)
                                .arg(hundredths % 100, 2, 10, QChar('0'));
    return QStringLiteral("Version: %1 Revision: %2").arg(version).arg(revision, 4, 10, QChar('0'));
}

}  // namespace options
