/*
 * Prints measurement results as label, colon and value at places taken from tables, so that
 * reports share one routine and differ only in their tables. A label is both the text printed and
 * the key to its value.
 */
#include "reports/ReportValues.h"

#include "charting/ChartText.h"
#include "core/Numbers.h"
#include "reports/ReportPage.h"

#include <cstring>

namespace reports {

namespace {

// The match is exact, letter case included. A label not known here gives no value, so PrintValues
// prints just the label and colon.
std::optional<double> valueOf(const ResultValues& v, const char* label) {
    const QString l = QString::fromLatin1(label);
    if (l == "IOPg") return v.IOPg;
    if (l == "IOPcc") return v.IOPcc;
    if (l == "CH") return v.CH;
    if (l == "CRF") return v.CRF;
    if (l == "WS") return v.WS;
    if (l == "CCT") return v.CCT;
    return std::nullopt;
}

constexpr ValuePlace WaveformWithoutCCT[] = {
    {"IOPcc", 0, 510, 680, 0}, {"IOPg", 1134, 1644, 1814, 0}, {"CH", 0, 510, 680, 1},
    {"CRF", 1134, 1644, 1814, 1}, {"WS", 2381, 2722, 2835, 0},
};
constexpr ValuePlace WaveformWithCCT[] = {
    {"IOPcc", 0, 510, 680, 0}, {"IOPg", 1134, 1644, 1814, 0}, {"CH", 0, 510, 680, 1},
    {"CRF", 1134, 1644, 1814, 1}, {"CCT", 2381, 2778, 2892, 0}, {"WS", 2381, 2778, 2892, 1},
};

}  // namespace

void PrintValues(ReportPage& page, double x, double line0, double line1, std::span<const ValuePlace> places,
                 const ResultValues& values) {
    for (const ValuePlace& p : places) {
        // For CH in a cell at x = 567, the label goes to 567, the colon to 1077 and the value to
        // 1247, all on line1.
        const double y = p.line == 0 ? line0 : line1;
        page.printAt(x + p.labelX, y, QString::fromLatin1(p.label), false);
        page.printAt(x + p.colonX, y, QStringLiteral(":"), false);
        const std::optional<double> v = valueOf(values, p.label);
        if (v) page.printAt(x + p.valueX, y, charting::FormatFixed(*v, std::strcmp(p.label, "CCT") == 0 ? 0 : 1));
    }
}

std::span<const ValuePlace> WaveformCellPlaces(bool noPachymeter) {
    // The arrays are static, so the span stays valid after the return.
    if (noPachymeter) return WaveformWithoutCCT;
    return WaveformWithCCT;
}

void PrintWaveformTitle(ReportPage& page, double x, double y, const QString& title) {
    page.setFont(QStringLiteral("Arial"), 8, false);
    page.setForeColor(Qt::black);
    // The font is set first because the width depends on it. A title 2000 twips wide starts at
    // (4536 - 2000) / 2 + 113.4 = 1381.4, rounded to 1381, right of x.
    page.printAt(x + static_cast<double>(app::RoundHalfEven((4536 - page.TextWidth(title)) / 2 + 113.4)), y, title);
}

}  // namespace reports
