#pragma once

#include "reports/PrinterAbilities.h"

class QPrinter;

namespace reports {

// The paper sources of a system printer, as its driver's description lists
// them; empty when it offers no choice or the print system cannot tell.
QList<PaperSource> SystemPaperSources(const QString& printer);

// The sources a printer description (a PPD file) lists, in its order. The
// sources the settings have a number for keep it (automatic 7, manual 4,
// upper 1...); the others are numbered from 256 by their place in the list,
// as drivers number their own trays.
QList<PaperSource> PaperSourcesOfDescription(const QString& ppdPath);

// Has a system printer take its paper from the source the bin names; a bin
// that names none of its sources leaves the printer's own choice.
void ChoosePaperSource(QPrinter& printer, const QList<PaperSource>& sources, int bin);

}  // namespace reports
