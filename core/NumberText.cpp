#include "core/NumberText.h"

#include <QByteArray>

#include <charconv>
#include <limits>

namespace app {

namespace {

bool isSkipped(QChar c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The characters of the leading number with the skipped characters left out.
QByteArray leadingNumber(const QString& text) {
    QByteArray number;
    bool digits = false, dot = false, exponent = false, exponentDigits = false;
    for (QChar c : text) {
        if (isSkipped(c)) continue;
        // A character outside Latin-1 becomes 0 here, so a digit of another script ends the
        // number.
        const char ch = c.toLatin1();
        const bool atStart = number.isEmpty();
        const bool afterE = exponent && (number.endsWith('e'));
        if (c.isDigit() && ch >= '0' && ch <= '9') {
            (exponent ? exponentDigits : digits) = true;
        } else if ((ch == '+' || ch == '-') && (atStart || afterE)) {
        } else if (ch == '.' && !dot && !exponent) {
            dot = true;
        } else if ((ch == 'e' || ch == 'E' || ch == 'd' || ch == 'D') && digits && !exponent) {
            exponent = true;
            // Written as 'e' whatever the text had: from_chars knows no 'd', and the sign test and
            // the truncation look for 'e'. "1D3" reads as 1000.
            number += 'e';
            continue;
        } else {
            break;
        }
        number += ch;
    }
    // A lone sign or point, as in "-.", is no number.
    if (!digits) return {};
    // An exponent mark without digits counts for nothing ("1e" is 1).
    if (exponent && !exponentDigits) number.truncate(number.indexOf('e'));
    return number;
}

}  // namespace

double ParseLeadingNumber(const QString& text) {
    const QByteArray number = leadingNumber(text);
    if (number.isEmpty()) return 0.0;
    // Not strtod: it follows the process's LC_NUMERIC, which Qt sets from the user.
    const char* first = number.constData();
    // from_chars leaves value untouched when the number is out of range, so the sign is noted for
    // the infinity below.
    const bool negative = *first == '-';
    // from_chars accepts a leading minus but no plus.
    if (*first == '+') ++first;
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, number.constData() + number.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Too large gives an infinity that every range check refuses; too small is 0.
        const qsizetype e = number.indexOf('e');
        // "1e400" is too large, "1e-400" too small. Index e + 1 exists because leadingNumber cuts
        // off an exponent without digits.
        const bool tooLarge = e < 0 || number.at(e + 1) != '-';
        if (!tooLarge) return 0.0;
        return negative ? -std::numeric_limits<double>::infinity()
                        : std::numeric_limits<double>::infinity();
    }
    return value;
}

float ValSingle(const QString& text) {
    // Only the first comma changes, so "1,234.5" becomes "1.234.5" and reads as 1.234.
    return static_cast<float>(ParseLeadingNumber(CommaToDot(text)));
}

QString CommaToDot(const QString& text) {
    QString result = text;
    const qsizetype comma = result.indexOf(',');
    if (comma >= 0) result[comma] = '.';
    return result;
}

double ToDoubleWithSeparator(const QString& separator, const QString& text, bool* ok) {
    QString stored = text;
    // A text that already has a "." is left alone: "1.234,5" with separator "," then fails to
    // convert and gives 0.
    if (!separator.isEmpty() && separator != "." && !stored.contains('.')) {
        const qsizetype at = stored.indexOf(separator);
        if (at >= 0) stored.replace(at, separator.size(), ".");
    }
    bool converted = false;
    const double value = stored.toDouble(&converted);  // "." always, blanks around allowed
    if (ok) *ok = converted;
    return converted ? value : 0.0;
}

double ToDoubleWithSeparatorIfNotDot(const QString& separator, const QString& text, bool* ok) {
    return ToDoubleWithSeparator(separator, text, ok);
}

}  // namespace app
