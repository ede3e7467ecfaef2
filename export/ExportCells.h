#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace exporting {

// One cell of the export file. A quoted cell stands between double quotes;
// any cell that holds the separator, a double quote or a line break is quoted
// as well, with its double quotes doubled, so a spreadsheet reads it back as
// one cell.
struct Cell {
    QString text;
    bool quoted = false;
};
using Row = std::vector<Cell>;

// The separators of one export run.
struct CellFormat {
    QString separator = QStringLiteral(",");
    QString decimal = QStringLiteral(".");
};

// The locale's list and decimal separators.
CellFormat CurrentCellFormat();

// A line: every cell followed by the separator, then CR LF.
QString FormatLine(const Row& row, const CellFormat& format);

// Numbers: fixed decimals ("0.0", "0", "0.0000"), or the general form (at most
// 7 significant digits of a single, 15 of a double, no trailing zeros), with
// the locale's decimal separator. Nothing gives an empty cell.
Cell FixedCell(const std::optional<double>& value, int decimals, const CellFormat& format);
Cell GeneralCell(const std::optional<double>& value, bool single, const CellFormat& format);
// The locale's general date: the short date and the long time, the time left
// out at midnight.
Cell DateCell(const QDateTime& when);
// The 37 waveform parameters of a stored parameter text (items joined by ",",
// "." as decimal point) as general numbers; no text gives 37 empty cells, and
// a missing or unreadable item an empty one, so later columns stay in place.
void AppendParameterCells(Row& row, const std::optional<QString>& indexes, const CellFormat& format);
inline Cell FlagCell(bool on) { return {on ? QStringLiteral("True") : QStringLiteral("False")}; }

}  // namespace exporting
