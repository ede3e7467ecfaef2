#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <vector>

namespace testing_support {

// An independent reader of separated values as a spreadsheet reads them:
// lines end with CR LF; a quoted cell may hold the separator, doubled quotes
// and line breaks.
std::vector<QStringList> ParseSeparatedValues(const QString& text, QChar separator);

}  // namespace testing_support
