#include "instrument/ReplyNumber.h"

#include <charconv>
#include <limits>

namespace instrument {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the run of digits starting at i.
qsizetype digitRun(QByteArrayView t, qsizetype i) {
    qsizetype n = 0;
    while (i + n < t.size() && isDigit(t[i + n])) ++n;
    return n;
}

}  // namespace

double leadingNumber(QByteArrayView text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const qsizetype whole = digitRun(text, i);
    i += whole;
    qsizetype fraction = 0;
    if (i < text.size() && text[i] == '.') {
        fraction = digitRun(text, i + 1);
        i += 1 + fraction;
    }
    if (whole + fraction == 0) return 0.0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        const qsizetype exponent = digitRun(text, j);
        if (exponent > 0) i = j + exponent;
    }
    // from_chars reads the C form whatever the process locale says.
    const char* first = text.data() + start;
    const char* last = text.data() + i;
    if (*first == '+') ++first;  // from_chars takes no plus sign
    double value = 0.0;
    const auto [end, status] = std::from_chars(first, last, value);
    (void)end;
    if (status == std::errc::result_out_of_range) {
        // Beyond the double range: too small flushes to zero, too large saturates.
        const QByteArrayView number(first, last);
        const qsizetype wholeStart = (number.startsWith('-') ? 1 : 0);
        bool wholeIsZero = true;
        for (qsizetype k = wholeStart; k < number.size() && isDigit(number[k]); ++k)
            if (number[k] != '0') wholeIsZero = false;
        const bool tiny = number.contains("e-") || number.contains("E-") || wholeIsZero;
        value = tiny ? 0.0 : std::numeric_limits<double>::max();
        if (number.startsWith('-')) value = -value;
    }
    return value;
}

}  // namespace instrument
