#pragma once

#include "reports/PageSettings.h"
#include "reports/PrinterAbilities.h"

#include <QStringList>

class QPrinter;

namespace reports {

// What a printer's driver description (a PPD file) tells of it that Qt does
// not: its paper sources under the words the driver takes back as the job's
// "InputSlot", the one it feeds from unless told, and its words for printing
// in grey and in colour (its "ColorModel" choices).
struct PrinterDescription {
    QList<PaperSource> sources;
    int defaultBin = 0;  // 0: the description names none of its sources
    QString greyModel;
    QString colourModel;
};

// The description a file holds; empty when it has none of these or cannot be
// read. The sources the settings have a number for keep it (automatic 7,
// manual 4, upper 1...); the others are numbered from 256 by their place in
// the list, as drivers number their own trays. A choice without a word of its
// own is no choice: a job could not ask for it. A word listed again (in any
// letters) is the choice first listed under it, which alone is kept, with its
// name and number, and is the default where the default names that word.
PrinterDescription ReadPrinterDescription(const QString& ppdPath);

// The description CUPS keeps of a system printer; empty for a printer without
// one or when the print system cannot tell.
PrinterDescription SystemPrinterDescription(const QString& printer);

// What a system printer's job carries besides the size, copies, sides and
// orientation Qt gives it, as name and value pairs: the tray's word when the
// printer has that source, and grey or colour both as the standard attribute
// and, where the driver has one, as its own choice, so that the printer does
// not fall back on its default colour.
QStringList JobOptions(const PrinterAbilities& can, const PageSettings& settings);

// Hands the options to the printer's job.
void AddJobOptions(QPrinter& printer, const QStringList& options);

// Why the print system did not take the last job that was handed to it; empty
// when it took it.
QString LastJobRefusal();

}  // namespace reports
