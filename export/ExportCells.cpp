/*
 * Turns values into the text of export cells and joins cells into lines. The cell functions format
 * a value with the separators of a CellFormat, and a missing value becomes an empty cell rather
 * than none, so the columns stay aligned. FormatLine decides about quoting only when the line is
 * built, so cell text is kept raw until then and must not be escaped earlier. No state is kept
 * between calls; one CellFormat should serve a whole run, or header and rows could differ in their
 * separators.
 */
#include "export/ExportCells.h"

#include "core/DateFormat.h"
#include "core/FixedDecimals.h"
#include "core/LocaleFormats.h"
#include "core/NumberText.h"

#include <algorithm>
#include <charconv>

namespace exporting {

namespace {

// Numbers are formed with "." and changed last: "1.5E-05" becomes "1,5E-05" for a decimal comma.
QString withDecimal(QString text, const CellFormat& format) {
    if (format.decimal != QLatin1String(".")) text.replace(QLatin1Char('.'), format.decimal);
    return text;
}

// Whether a cell must be quoted to read back as one cell, and whether it
// holds quotes to double: one pass over its text.
struct CellScan {
    bool special = false;
    bool quotes = false;
};
CellScan scan(const QString& text, const QString& separator) {
    CellScan result;
    // A separator of one character is compared during the pass; for a longer or empty one sep
    // stays null, and a longer one is searched for afterwards.
    const QChar sep = separator.size() == 1 ? separator.front() : QChar();
    for (QChar c : text) {
        if (c == QLatin1Char('"')) {
            result.special = result.quotes = true;
            // A double quote settles both answers, so the rest of the text need not be read.
            break;
        }
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || (!sep.isNull() && c == sep)) result.special = true;
    }
    if (!result.special && sep.isNull() && !separator.isEmpty()) result.special = text.contains(separator);
    return result;
}

// Doubles quotes only where the scan found some: a"b is written as "a""b", while a;b with the
// separator ";" just gets quotes around it. The separator follows the last cell of a line as well.
void appendCell(QString& line, const Cell& cell, const QString& separator) {
    const CellScan found = scan(cell.text, separator);
    if (!cell.quoted && !found.special) {
        line += cell.text;
    } else if (!found.quotes) {
        line += QLatin1Char('"');
        line += cell.text;
        line += QLatin1Char('"');
    } else {
        QString inner = cell.text;
        inner.replace(QLatin1String("\""), QLatin1String("\"\""));
        line += QLatin1Char('"');
        line += inner;
        line += QLatin1Char('"');
    }
    line += separator;
}

// A double as text with a number of significant digits, the exact binary value
// rounded with halves to even.
QString generalText(double value, int precision) {
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    if (error != std::errc()) return QString::number(value, 'g', precision);
    return QString::fromLatin1(buffer, end - buffer);
}

// A number written as zero carries no sign: a negative value that rounds to
// zero ("-0.0000") and a zero stored with a sign ("-0") both read as 0.
QString withoutSignOfZero(QString text) {
    // The first character is skipped as a possible sign. A lone "5" therefore passes as zero too,
    // but it has no minus to lose; "-0.5" fails on the 5 and keeps its sign.
    const bool zero = std::all_of(text.cbegin() + (text.isEmpty() ? 0 : 1), text.cend(),
                                  [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('.'); });
    if (zero && text.startsWith(QLatin1Char('-'))) text.remove(0, 1);
    return text;
}

}  // namespace

CellFormat CurrentCellFormat() {
    const app::LocaleSettings locale = app::currentLocaleSettings();
    return {app::GetListSeparator(), locale.decimalSeparator};
}

QString FormatLine(const Row& row, const CellFormat& format) {
    // Room for CR LF, and per cell for two quotes and a separator of one character. This is only
    // an estimate; doubled quotes make the string grow.
    qsizetype size = 2;
    for (const Cell& cell : row) size += cell.text.size() + 3;
    QString line;
    line.reserve(size);
    for (const Cell& cell : row) appendCell(line, cell, format.separator);
    line += QLatin1String("\r\n");
    return line;
}

Cell FixedCell(const std::optional<double>& value, int decimals, const CellFormat& format) {
    if (!value) return {};
    return {app::FixedText(*value, decimals, format.decimal)};
}

Cell GeneralCell(const std::optional<double>& value, bool single, const CellFormat& format) {
    if (!value) return {};
    // A single goes back through float and gets 7 digits, so a stored 0.1 prints as "0.1"; with 15
    // digits its binary error would show as 0.100000001490116.
    const double v = single ? static_cast<double>(static_cast<float>(*value)) : *value;
    const QString text = generalText(v, single ? 7 : 15).toUpper();
    return {withDecimal(withoutSignOfZero(text), format)};
}

namespace {

constexpr int ParameterCount = 37;

// A stored item read as a number: plain digits, sign, "." and exponent are
// read directly; anything else goes through the program's own conversion.
bool parameterValue(QStringView item, const QString& decimal, double& value) {
    item = item.trimmed();
    char buffer[64];
    // An item of 64 characters or more would not fit the buffer and counts as unreadable.
    if (item.isEmpty() || item.size() >= qsizetype(sizeof buffer)) return false;
    bool plain = true;
    for (qsizetype i = 0; i < item.size(); ++i) {
        const char16_t c = item[i].unicode();
        plain = plain && ((c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'e' || c == u'E');
        buffer[i] = static_cast<char>(c);
    }
    if (plain) {
        const auto [end, error] = std::from_chars(buffer, buffer + item.size(), value);
        // The whole item must be consumed: "1-2" consists of allowed characters, but reading stops
        // after the 1, so it goes on to the conversion below.
        if (error == std::errc() && end == buffer + item.size()) return true;
    }
    bool ok = false;
    value = app::ToDoubleWithSeparatorIfNotDot(decimal, item.toString(), &ok);
    return ok;
}

}  // namespace

// Appends exactly 37 cells whatever the text holds; further items are ignored. "1.5,,2" gives 1.5,
// an empty cell, 2 and 34 empty cells: after the last item from is 7, past the size of 6, and the
// remaining rounds only fill up.
void AppendParameterCells(Row& row, const std::optional<QString>& indexes, const CellFormat& format) {
    qsizetype from = 0;
    for (int i = 0; i < ParameterCount; ++i) {
        if (!indexes || from > indexes->size()) {
            row.push_back({});
            continue;
        }
        qsizetype comma = indexes->indexOf(QLatin1Char(','), from);
        if (comma < 0) comma = indexes->size();
        double value = 0;
        const bool ok = parameterValue(QStringView(*indexes).mid(from, comma - from), format.decimal, value);
        row.push_back(ok ? GeneralCell(value, false, format) : Cell{});
        from = comma + 1;
    }
}

Cell DateCell(const QDateTime& when) {
    if (!when.isValid()) return {};
    return {app::FormatDate(when, QString())};
}

}  // namespace exporting
