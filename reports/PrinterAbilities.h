#pragma once

#include "reports/PaperSizes.h"

#include <QList>
#include <QString>

namespace reports {

// A tray or feed a printer takes its paper from: the number its settings keep
// for it ("Paper Bin"), the name the printer gives it and the printer's own
// word for it, which a print run hands back to the printer.
struct PaperSource {
    int bin = 0;
    QString name;
    QString keyword;
    bool operator==(const PaperSource&) const = default;
};

// The bin a printer without a choice of source is said to feed from.
inline constexpr int AutomaticBin = 7;

// What a printer can honour of the page settings, and how a job tells it.
struct PrinterAbilities {
    bool copies = true;          // makes several copies of one document
    bool duplex = false;         // prints on both sides
    bool colour = true;          // prints in colour as well as in grey
    QList<PaperSource> sources{};  // empty: no choice of source
    int defaultBin = 0;          // the source it feeds from unless told; 0: its first
    QList<PaperName> papers = KnownPapers();
    // Its driver's words for grey and for colour (the "ColorModel" choices);
    // empty where the driver has none.
    QString greyModel{};
    QString colourModel{};
};

// The "PDF file" target: one copy of each page, one side, no trays; colour or grey.
inline PrinterAbilities PdfFileAbilities() { return {false, false, true, {}}; }

}  // namespace reports
