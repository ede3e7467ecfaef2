#pragma once

#include <QString>
#include <QStringList>

namespace app {

// The text without leading and trailing blanks (the space character only:
// tabs and line breaks are kept).
QString TrimBlanks(const QString& text);

// Splits the text at every occurrence of the delimiter (exact comparison). Every
// part before a delimiter loses its leading and trailing blanks; the last part
// is kept as it is. An empty text gives one empty part; the delimiter must not
// be empty.
QStringList SplitTrim(const QString& text, const QString& delimiter);

// Every occurrence of `search`, found without regard to case, replaced by
// `replacement`. An empty search text leaves the text unchanged.
QString ReplaceText(const QString& text, const QString& replacement, const QString& search);

// The first count characters of the text as a reader counts them: a
// character outside the basic plane (two 16-bit units) and a letter with its
// combining accents count as one each, so a cut never splits them.
QString FirstCharacters(const QString& text, qsizetype count);

// True when the text has no characters (a blank is a character).
inline bool IsEmptyText(const QString& text) { return text.isEmpty(); }

}  // namespace app
