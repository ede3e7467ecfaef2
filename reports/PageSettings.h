#pragma once

#include "reports/PrinterAbilities.h"

#include <array>

class QPrinter;

namespace reports {

// The seven page settings the program keeps for each printer, as the whole
// numbers of the platform it was designed on: Orientation 1 portrait, 2
// landscape; Paper Size 1 Letter, 5 Legal, 9 A4 (the standard sizes by their
// numbers, a printer's own from 256 by its place in its list); Paper Bin
// and Print Quality kept as they are; Color Mode 1 grey, 2 colour; Duplex 1
// one-sided, 2 long edge, 3 short edge.
struct PageSettings {
    int Orientation = 2;
    int PaperSize = 1;
    int PaperBin = 7;
    int Copies = 1;
    int PrintQuality = -4;
    int ColorMode = 2;
    int Duplex = 1;

    int& operator[](int key);
    int operator[](int key) const;
    bool operator==(const PageSettings&) const = default;
};

// The keys of a printer's section, in the order they are read and written,
// with the defaults of a printer that has no section.
inline constexpr int PageSettingCount = 7;
struct PageSettingKey {
    const char* key;
    const char* defaultValue;
};
inline constexpr std::array<PageSettingKey, PageSettingCount> PageSettingKeys{{
    {"Orientation", "2"}, {"Paper Size", "1"},    {"Paper Bin", "7"}, {"Copies", "1"},
    {"Print Quality", "-4"}, {"Color Mode", "2"}, {"Duplex", "1"},
}};

// Gives one setting a value read from a file or a dialog: rounded halves to
// even to a 16-bit whole number, and kept only when it is a value of its kind.
// False leaves the setting as it was.
bool AssignPageSetting(PageSettings& settings, int key, double value);

// The settings as the printer will print them: a size it does not take gives
// way to its own (ownPaperSize), a source it does not have to the one it feeds
// from unless told, and what it cannot do at all to what it does instead (one
// copy, one side, grey, its one feed). So a printer never keeps another's tray.
PageSettings AsThePrinterPrints(const PageSettings& settings, const PrinterAbilities& can, int ownPaperSize);

// The paper sizes the reports are laid out for: Letter, Legal and A4.
bool IsReportPaper(int paperSize);

// The settings applied to a printer for a print run, its sizes being `papers`;
// Print Quality has no dependable counterpart and is left to the printer, and
// the Paper Bin and colour reach a system printer's job as its options
// (JobOptions).
void ApplyPageSettings(QPrinter& printer, const PageSettings& settings, const QList<PaperName>& papers);
// The settings a printer holds; Paper Bin and Print Quality come from `kept`.
PageSettings ReadPageSettings(const QPrinter& printer, const PageSettings& kept, const QList<PaperName>& papers);

}  // namespace reports
