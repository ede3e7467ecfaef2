#pragma once

#include <QList>
#include <QString>

#include <array>
#include <optional>

class QPrinter;

namespace reports {

// The seven page settings the program keeps for each printer, as the whole
// numbers of the platform it was designed on: Orientation 1 portrait, 2
// landscape; Paper Size 1 Letter, 5 Legal, 9 A4 (and a few others); Paper Bin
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
// even to a 16-bit whole number, and kept only when the printer can take it.
// False leaves the setting as it was.
bool AssignPageSetting(PageSettings& settings, int key, double value);

// A paper size the settings can name: its code and the name people know it by.
struct PaperName {
    int code;
    QString name;
};
// Every paper size the settings can name, Letter first.
QList<PaperName> KnownPapers();

// The paper sizes the reports are laid out for: Letter, Legal and A4.
bool IsReportPaper(int paperSize);

// The settings applied to a printer for a print run; Print Quality has no
// dependable counterpart and is left to the printer, and the Paper Bin goes to
// the printer through its own sources (ChoosePaperSource).
void ApplyPageSettings(QPrinter& printer, const PageSettings& settings);
// The settings a printer holds; Paper Bin and Print Quality come from `kept`.
PageSettings ReadPageSettings(const QPrinter& printer, const PageSettings& kept);

}  // namespace reports
