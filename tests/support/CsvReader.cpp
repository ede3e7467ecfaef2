/*
 * Splits separated text into rows of cells in one pass, with a flag for being inside quotes, where
 * separators and line ends are plain text.
 */
#include "tests/support/CsvReader.h"

namespace testing_support {

std::vector<QStringList> ParseSeparatedValues(const QString& text, QChar separator) {
    std::vector<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // A doubled quote stands for one: "a""b" reads as a"b. The second is skipped so that
            // it does not end the cell.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == separator) {
            row << cell;
            // Only CR LF completes a row; a lone CR or LF stays in its cell.
            cell.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            row << cell;
            rows.push_back(row);
            row.clear();
            cell.clear();
            ++i;
        } else {
            cell += c;
        }
    }
    return rows;
}

}  // namespace testing_support
