/*
 * Checks, adapts and transfers page settings that are all small whole numbers addressed by one
 * index. AssignPageSetting lets in a value from outside without asking a printer;
 * AsThePrinterPrints then fits the whole set to one printer's abilities. ApplyPageSettings writes
 * a set to a QPrinter, and ReadPageSettings turns a QPrinter's state back into the same numbers.
 */
#include "reports/PageSettings.h"

#include "core/Numbers.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace reports {

namespace {

bool hasBin(const QList<PaperSource>& sources, int bin) {
    return std::any_of(sources.begin(), sources.end(), [bin](const PaperSource& s) { return s.bin == bin; });
}

bool acceptable(int key, int v) {
    switch (key) {
    case 0: return v == 1 || v == 2;
    case 1: return v > 0;  // which sizes a printer takes, it tells itself
    case 3: return v >= 1 && v <= 9999;
    case 5: return v == 1 || v == 2;
    case 6: return v >= 1 && v <= 3;
    default: return true;  // bin and quality: whatever the printer reported
    }
}

}  // namespace

int& PageSettings::operator[](int key) {
    // The order must match PageSettingKeys, since loops use one index for both: 3 is Copies here
    // and "Copies" there. The key must lie in 0 to 6.
    int* members[] = {&Orientation, &PaperSize, &PaperBin, &Copies, &PrintQuality, &ColorMode, &Duplex};
    return *members[key];
}

int PageSettings::operator[](int key) const { return (*const_cast<PageSettings*>(this))[key]; }

bool AssignPageSetting(PageSettings& settings, int key, double value) {
    if (key < 0 || key >= PageSettingCount || !std::isfinite(value)) return false;
    const std::int64_t whole = app::RoundHalfEven(value);
    // Tested while still 64 bits wide, so 70000 is refused instead of being narrowed first.
    if (whole < std::numeric_limits<std::int16_t>::min() || whole > std::numeric_limits<std::int16_t>::max())
        return false;
    if (!acceptable(key, static_cast<int>(whole))) return false;
    settings[key] = static_cast<int>(whole);
    return true;
}

PageSettings AsThePrinterPrints(const PageSettings& settings, const PrinterAbilities& can, int ownPaperSize) {
    PageSettings s = settings;
    // The fallback size is taken as given; it is not looked up in can.papers.
    if (!HasPaper(can.papers, s.PaperSize)) s.PaperSize = ownPaperSize;
    if (!can.copies) s.Copies = 1;
    if (!can.duplex) s.Duplex = 1;
    if (!can.colour) s.ColorMode = 1;
    // With trays 1 and 4, a defaultBin of 0 and a stored bin of 7, neither 7 nor 0 is found, so
    // the first tray, 1, is used.
    if (can.sources.isEmpty()) s.PaperBin = AutomaticBin;
    else if (!hasBin(can.sources, s.PaperBin))
        s.PaperBin = hasBin(can.sources, can.defaultBin) ? can.defaultBin : can.sources.front().bin;
    return s;
}

bool IsReportPaper(int paperSize) { return paperSize == 1 || paperSize == 5 || paperSize == 9; }

void ApplyPageSettings(QPrinter& printer, const PageSettings& s, const QList<PaperName>& papers) {
    printer.setPageOrientation(s.Orientation == 1 ? QPageLayout::Portrait : QPageLayout::Landscape);
    // A code that is not among the papers leaves the printer's page size as it was.
    for (const PaperName& paper : papers)
        if (paper.code == s.PaperSize) printer.setPageSize(paper.size);
    printer.setCopyCount(s.Copies);
    printer.setColorMode(s.ColorMode == 1 ? QPrinter::GrayScale : QPrinter::Color);
    printer.setDuplex(s.Duplex == 2   ? QPrinter::DuplexLongSide
                      : s.Duplex == 3 ? QPrinter::DuplexShortSide
                                      : QPrinter::DuplexNone);
}

PageSettings ReadPageSettings(const QPrinter& printer, const PageSettings& kept, const QList<PaperName>& papers) {
    PageSettings s = kept;
    s.Orientation = printer.pageLayout().orientation() == QPageLayout::Portrait ? 1 : 2;
    s.PaperSize = PaperCodeOf(printer.pageLayout().pageSize(), papers);
    s.Copies = printer.copyCount();
    s.ColorMode = printer.colorMode() == QPrinter::GrayScale ? 1 : 2;
    switch (printer.duplex()) {
    case QPrinter::DuplexLongSide: s.Duplex = 2; break;
    case QPrinter::DuplexShortSide: s.Duplex = 3; break;
    // Qt's automatic duplex has no number here and reads back as one-sided.
    default: s.Duplex = 1; break;
    }
    return s;
}

}  // namespace reports
