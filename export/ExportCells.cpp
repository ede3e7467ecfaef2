#include "export/ExportCells.h"

#include "core/DateFormat.h"
#include "core/LocaleFormats.h"

namespace exporting {

namespace {

QString withDecimal(QString text, const CellFormat& format) {
    if (format.decimal != QLatin1String(".")) text.replace(QLatin1Char('.'), format.decimal);
    return text;
}

QString cellText(const Cell& cell, const QString& separator) {
    const bool needsQuotes = cell.quoted || cell.text.contains(separator) || cell.text.contains(QLatin1Char('"')) ||
                             cell.text.contains(QLatin1Char('\n')) || cell.text.contains(QLatin1Char('\r'));
    if (!needsQuotes) return cell.text;
    QString inner = cell.text;
    inner.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

}  // namespace

CellFormat CurrentCellFormat() {
    const app::LocaleSettings locale = app::currentLocaleSettings();
    return {app::GetListSeparator(), locale.decimalSeparator};
}

QString FormatLine(const Row& row, const CellFormat& format) {
    QString line;
    for (const Cell& cell : row) line += cellText(cell, format.separator) + format.separator;
    return line + QStringLiteral("\r\n");
}

Cell FixedCell(const std::optional<double>& value, int decimals, const CellFormat& format) {
    if (!value) return {};
    QString text = QString::number(*value, 'f', decimals);
    if (text.startsWith(QLatin1Char('-')) && text.mid(1).remove(QLatin1Char('0')).remove(QLatin1Char('.')).isEmpty())
        text.remove(0, 1);  // a value that rounds to zero carries no sign
    return {withDecimal(text, format)};
}

Cell GeneralCell(const std::optional<double>& value, bool single, const CellFormat& format) {
    if (!value) return {};
    const double v = single ? static_cast<double>(static_cast<float>(*value)) : *value;
    return {withDecimal(QString::number(v, 'g', single ? 7 : 15).toUpper(), format)};
}

Cell DateCell(const QDateTime& when) {
    if (!when.isValid()) return {};
    return {app::FormatDate(when, QString())};
}

}  // namespace exporting
