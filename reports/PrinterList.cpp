/*
 * Answers questions about the system's printers by asking QPrinterInfo and the driver's
 * description, and picks the printer to start on. The PDF target is the program's own entry, so
 * its settings and abilities are settled before the print system is asked about a name. The class
 * holds no state: each call looks the printer up afresh.
 */
#include "reports/PrinterList.h"

#include "reports/PrinterDescription.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace reports {

QStringList SystemPrinterList::names() const {
    return QPrinterInfo::availablePrinterNames() + QStringList{PdfFilePrinter};
}

QString SystemPrinterList::systemDefault() const { return QPrinterInfo::defaultPrinterName(); }

namespace {

// The sizes the printer's driver lists; those the settings name when it lists none.
QList<PaperName> papersOf(const QPrinterInfo& info) {
    const QList<QPageSize> sizes = info.supportedPageSizes();
    return sizes.isEmpty() ? KnownPapers() : PapersOfSizes(sizes);
}

}  // namespace

PageSettings SystemPrinterList::ownSettings(const QString& printer) const {
    const PageSettings kept{1, 9, AutomaticBin, 1, -4, 2, 1};
    if (printer == PdfFilePrinter) {
        QPrinter pdf;
        // Must come before the settings are read: a QPrinter made without a printer otherwise
        // stands for the system's default one.
        pdf.setOutputFormat(QPrinter::PdfFormat);
        return ReadPageSettings(pdf, kept, KnownPapers());
    }
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    QPrinter system(info);
    return ReadPageSettings(system, kept, papersOf(info));
}

PrinterAbilities SystemPrinterList::abilities(const QString& printer) const {
    if (printer == PdfFilePrinter) return PdfFileAbilities();
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    PrinterAbilities can;
    const QList<QPrinter::DuplexMode> sides = info.supportedDuplexModes();
    // Binding on either edge is enough. A printer that lists only DuplexNone or DuplexAuto counts
    // as one-sided.
    can.duplex = sides.contains(QPrinter::DuplexLongSide) || sides.contains(QPrinter::DuplexShortSide);
    // A printer that names no colour modes keeps the choice of colour open.
    const QList<QPrinter::ColorMode> colours = info.supportedColorModes();
    can.colour = colours.isEmpty() || colours.contains(QPrinter::Color);
    can.papers = papersOf(info);
    const PrinterDescription description = SystemPrinterDescription(printer);
    can.sources = description.sources;
    can.defaultBin = description.defaultBin;
    can.greyModel = description.greyModel;
    can.colourModel = description.colourModel;
    return can;
}

QString FindPrinter(const PrinterList& list, const QString& name, Qt::CaseSensitivity cs) {
    // The result is the list's own spelling, not the caller's: a stored "office" matched without
    // regard to case comes back as "Office" when the list has it so.
    for (const QString& printer : list.names())
        if (printer.compare(name, cs) == 0) return printer;
    return {};
}

QString InitialPrinter(const PrinterList& list, const QString& storedName) {
    if (!storedName.isEmpty()) {
        const QString stored = FindPrinter(list, storedName, Qt::CaseInsensitive);
        if (!stored.isEmpty()) return stored;
    }
    const QString system = list.systemDefault();
    // A default that is missing from the list is passed over, so the result is a name the list
    // offers or the PDF target.
    if (!system.isEmpty() && !FindPrinter(list, system, Qt::CaseSensitive).isEmpty()) return system;
    return PdfFilePrinter;
}

}  // namespace reports
