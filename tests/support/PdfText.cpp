/*
 * Reads a PDF's text by running pdftotext with its result sent to standard output, and counts
 * pages from that text.
 */
#include "tests/support/PdfText.h"

#include "tests/support/EventWaits.h"

namespace testing_support {

QString pdfText(const QString& path) {
    const ProgramRun run = runToEnd(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    return run.finished ? QString::fromUtf8(run.output) : QString();
}

int pdfPageCount(const QString& path) {
    const QString text = pdfText(path);
    // A file that cannot be read counts as 0 pages.
    if (text.isEmpty()) return 0;
    // pdftotext ends every page with a form feed.
    return static_cast<int>(text.count(QChar('\f')));
}

}  // namespace testing_support
