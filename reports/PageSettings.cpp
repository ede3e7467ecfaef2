#include "reports/PageSettings.h"

#include "core/Numbers.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <cmath>
#include <limits>

namespace reports {

namespace {

struct PaperCode {
    int code;
    QPageSize::PageSizeId id;
    const char* name;
};
constexpr PaperCode PaperCodes[] = {
    {1, QPageSize::Letter, "Letter"}, {3, QPageSize::Tabloid, "Tabloid"}, {5, QPageSize::Legal, "Legal"},
    {7, QPageSize::Executive, "Executive"}, {8, QPageSize::A3, "A3"}, {9, QPageSize::A4, "A4"},
    {11, QPageSize::A5, "A5"}, {13, QPageSize::B5, "B5"},
};
constexpr int OtherPaper = 256;  // a size of the printer's own

std::optional<QPageSize::PageSizeId> pageSizeOf(int code) {
    for (const PaperCode& p : PaperCodes)
        if (p.code == code) return p.id;
    return std::nullopt;
}

int codeOf(QPageSize::PageSizeId id) {
    for (const PaperCode& p : PaperCodes)
        if (p.id == id) return p.code;
    return OtherPaper;
}

bool acceptable(int key, int v) {
    switch (key) {
    case 0: return v == 1 || v == 2;
    case 1: return pageSizeOf(v).has_value();
    case 3: return v >= 1 && v <= 9999;
    case 5: return v == 1 || v == 2;
    case 6: return v >= 1 && v <= 3;
    default: return true;  // bin and quality: whatever the printer reported
    }
}

}  // namespace

int& PageSettings::operator[](int key) {
    int* members[] = {&Orientation, &PaperSize, &PaperBin, &Copies, &PrintQuality, &ColorMode, &Duplex};
    return *members[key];
}

int PageSettings::operator[](int key) const { return (*const_cast<PageSettings*>(this))[key]; }

bool AssignPageSetting(PageSettings& settings, int key, double value) {
    if (key < 0 || key >= PageSettingCount || !std::isfinite(value)) return false;
    const std::int64_t whole = app::RoundHalfEven(value);
    if (whole < std::numeric_limits<std::int16_t>::min() || whole > std::numeric_limits<std::int16_t>::max())
        return false;
    if (!acceptable(key, static_cast<int>(whole))) return false;
    settings[key] = static_cast<int>(whole);
    return true;
}

QList<PaperName> KnownPapers() {
    QList<PaperName> papers;
    for (const PaperCode& p : PaperCodes) papers.append({p.code, QString::fromLatin1(p.name)});
    return papers;
}

bool IsReportPaper(int paperSize) { return paperSize == 1 || paperSize == 5 || paperSize == 9; }

void ApplyPageSettings(QPrinter& printer, const PageSettings& s) {
    printer.setPageOrientation(s.Orientation == 1 ? QPageLayout::Portrait : QPageLayout::Landscape);
    if (const auto id = pageSizeOf(s.PaperSize)) printer.setPageSize(QPageSize(*id));
    printer.setCopyCount(s.Copies);
    printer.setColorMode(s.ColorMode == 1 ? QPrinter::GrayScale : QPrinter::Color);
    printer.setDuplex(s.Duplex == 2   ? QPrinter::DuplexLongSide
                      : s.Duplex == 3 ? QPrinter::DuplexShortSide
                                      : QPrinter::DuplexNone);
}

PageSettings ReadPageSettings(const QPrinter& printer, const PageSettings& kept) {
    PageSettings s = kept;
    s.Orientation = printer.pageLayout().orientation() == QPageLayout::Portrait ? 1 : 2;
    s.PaperSize = codeOf(printer.pageLayout().pageSize().id());
    s.Copies = printer.copyCount();
    s.ColorMode = printer.colorMode() == QPrinter::GrayScale ? 1 : 2;
    switch (printer.duplex()) {
    case QPrinter::DuplexLongSide: s.Duplex = 2; break;
    case QPrinter::DuplexShortSide: s.Duplex = 3; break;
    default: s.Duplex = 1; break;
    }
    return s;
}

}  // namespace reports
