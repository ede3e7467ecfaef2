#pragma once

#include "reports/PageFrame.h"

#include <QString>

#include <functional>

namespace reports {

class PrinterChoice;

enum class PrintOutcome { Printed, Failed };

struct PrintResult {
    PrintOutcome outcome = PrintOutcome::Failed;
    int pages = 0;
    QString error;  // why the document failed, a sentence the user is told after the printer error
};

// One print run on the current printer: starts the document (for the "PDF
// file" target into pdfPath), prints the first page's header, moves the print
// position to the body's top, runs the report, closes the last page with the
// units note and the practice footer and ends the document. A document that
// cannot start, or a report that throws, ends with nothing printed: the
// printer's job is aborted and a PDF file is left as it was before (the
// document is written beside it and renamed into place only when whole).
// The job bears jobName, so that the queue and a PDF file tell it apart.
PrintResult PrintDocument(const PrinterChoice& choice, const QString& pdfPath, const ReportSetup& setup,
                          ReportFrame::Header header, const std::function<void(ReportFrame&)>& report,
                          const QString& jobName = {});

}  // namespace reports
