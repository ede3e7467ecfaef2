#pragma once

#include "reports/PageFrame.h"
#include "reports/ReportPage.h"

#include <QImage>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace reports_tests {

// A paper the reports are printed on, as the page settings name it.
struct Paper {
    const char* name;
    int paperSize;    // 1 Letter, 9 A4
    int orientation;  // 1 portrait, 2 landscape
};

inline constexpr Paper ReportPapers[] = {
    {"landscape Letter", 1, 2}, {"portrait Letter", 1, 1}, {"portrait A4", 9, 1}, {"landscape A4", 9, 2}};

// One word of a PDF page as pdftotext places it, in points on the paper.
struct PdfWord {
    int page = 1;
    QString text;
    QRectF box;
};

// A report printed to a PDF file through the program's print run. The words
// come from the file; the pictures, lines and boxes from the page's own log,
// moved from the printable area's twips to points on the paper.
struct PrintedPdf {
    QString path;
    QRectF printable;                       // points on the paper
    std::vector<PdfWord> words;             // every page
    std::vector<reports::PageItem> header;  // what the first page's header drew
    std::vector<reports::PageItem> drawn;   // what the report drew

    // The box of a run of words that reads phrase on a page; none when the
    // page does not show it.
    std::optional<QRectF> phrase(int page, const QString& phrase) const;
    // The report's pictures on a page, in the order drawn.
    std::vector<QRectF> pictures(int page) const;
    // The last page that shows a word.
    int pageCount() const;
    // The box around everything the header drew.
    QRectF headerBox() const;
    // The page rendered at dpi, cut to the given rectangle in points.
    QImage render(int page, const QRectF& area, int dpi) const;
};

// Prints report on paper into a PDF file in folder.
PrintedPdf PrintToPdf(const Paper& paper, const QString& folder, const reports::ReportSetup& setup,
                      reports::ReportFrame::Header header,
                      const std::function<void(reports::ReportFrame&)>& report);

// A named part of a page: a heading, a chart, the footer.
struct PageBlock {
    QString name;
    QRectF box;
};

// Failures for every block or word that leaves the printable area and every
// two blocks that overlap (more than a quarter point, for rounding); empty
// when the page is laid out right.
std::vector<QString> LayoutFaults(const PrintedPdf& pdf, int page, const std::vector<PageBlock>& blocks);

// Failures for every word of a page that leaves the printable area or runs
// into another word; the page's drawings are not looked at.
std::vector<QString> WordFaults(const PrintedPdf& pdf, int page);

}  // namespace reports_tests
