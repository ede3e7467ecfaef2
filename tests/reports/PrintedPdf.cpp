/*
 * Prints a report to a PDF file and checks where its parts landed on the paper. PrintToPdf sets
 * the paper, runs the print job and sorts the logged page items into header and report. It then
 * has pdftotext read the words back from the finished file. Words and items both end up in points
 * from the paper's top left corner, so the fault functions can hold either against the same
 * printable area. A program run that does not finish gives an empty result instead of an error.
 */
#include "PrintedPdf.h"

#include "reports/PrintJob.h"
#include "tests/support/EventWaits.h"
#include "reports/PrinterChoice.h"
#include "reports/PrinterList.h"

#include <QDir>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextDocumentFragment>

#include <algorithm>

namespace reports_tests {

namespace {

// pdftotext -bbox writes one <page> element per page and one <word> per word.
std::vector<PdfWord> wordsOf(const QString& path) {
    const testing_support::ProgramRun run =
        testing_support::runToEnd(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!run.finished) return {};
    const QString html = QString::fromUtf8(run.output);
    // Pages and words are matched by one pattern so that they come in file order: each page tag
    // raises the count, and the words after it take that number.
    static const QRegularExpression tag(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<PdfWord> words;
    int page = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0) == QLatin1String("<page ")) {
            ++page;
            continue;
        }
        // The four numbers are two corners, not a corner and a size.
        const QRectF box(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                         QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
        // The text is still escaped HTML, so "&amp;" has to become "&" before it can be compared
        // with a phrase.
        words.push_back({page, QTextDocumentFragment::fromHtml(m.captured(5)).toPlainText(), box});
    }
    return words;
}

QRectF printableOn(const reports::PrinterChoice& choice) {
    QPrinter printer(QPrinter::HighResolution);
    // The page rectangle depends on paper and orientation, so the choice must hold both before
    // this is called.
    choice.configure(printer);
    return printer.pageRect(QPrinter::Point);
}

// A logged item moved from twips on the printable area to points on the paper.
reports::PageItem onPaper(reports::PageItem item, QPointF origin) {
    const QRectF r = item.rect;
    // A point is 20 twips, so 567 twips become 28.35 points. Normalizing puts left before right
    // and top before bottom for a line drawn backwards, which the comparisons in inside() rely on.
    item.rect = QRectF(origin + r.topLeft() / 20, origin + r.bottomRight() / 20).normalized();
    return item;
}

bool overlaps(const QRectF& a, const QRectF& b) {
    constexpr double Slack = 0.25;
    const QRectF common = a.intersected(b);
    // Both directions must exceed the slack: boxes that share an edge, or cut 0.2 points into each
    // other, do not count.
    return common.width() > Slack && common.height() > Slack;
}

// A line is a rectangle without height or width, so its corners are compared.
bool inside(const QRectF& area, const QRectF& r) {
    constexpr double Slack = 0.25;
    return r.left() >= area.left() - Slack && r.right() <= area.right() + Slack && r.top() >= area.top() - Slack &&
           r.bottom() <= area.bottom() + Slack;
}

QString describe(const QRectF& r) {
    return QStringLiteral("(%1, %2 - %3, %4)").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
}

void addWordsOutside(const PrintedPdf& pdf, int page, std::vector<QString>& faults) {
    for (const PdfWord& w : pdf.words)
        if (w.page == page && !inside(pdf.printable, w.box))
            faults.push_back(QStringLiteral("word \"%1\" %2 leaves the printable area").arg(w.text, describe(w.box)));
}

void addOverlaps(const std::vector<PageBlock>& blocks, std::vector<QString>& faults) {
    for (size_t i = 0; i < blocks.size(); ++i)
        for (size_t k = i + 1; k < blocks.size(); ++k)
            if (overlaps(blocks[i].box, blocks[k].box))
                faults.push_back(QStringLiteral("%1 %2 overlaps %3 %4")
                                     .arg(blocks[i].name, describe(blocks[i].box), blocks[k].name,
                                          describe(blocks[k].box)));
}

}  // namespace

std::optional<QRectF> PrintedPdf::phrase(int page, const QString& text) const {
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Tries each word as the start of the phrase, in the order pdftotext lists them. Adding on the
    // left side matters: subtracting from the unsigned size would wrap around when the phrase is
    // longer than the list.
    for (size_t i = 0; i + parts.size() <= words.size(); ++i) {
        QRectF box;
        bool all = true;
        for (qsizetype k = 0; k < parts.size() && all; ++k) {
            const PdfWord& w = words[i + static_cast<size_t>(k)];
            // Words must match whole and in the same letter case, so punctuation attached to a
            // word belongs in the phrase.
            all = w.page == page && w.text == parts[k];
            box = box.isNull() ? w.box : box.united(w.box);
        }
        if (all) return box;
    }
    return std::nullopt;
}

std::vector<QRectF> PrintedPdf::pictures(int page) const {
    std::vector<QRectF> found;
    for (const auto& item : drawn)
        if (item.page == page && item.kind == reports::PageItem::Kind::Picture) found.push_back(item.rect);
    return found;
}

int PrintedPdf::pageCount() const {
    // Stays 0 when no words were read; a last page with drawings alone is not counted.
    int last = 0;
    for (const PdfWord& w : words) last = std::max(last, w.page);
    return last;
}

QRectF PrintedPdf::headerBox() const {
    QRectF box;
    for (const auto& item : header) box = box.isNull() ? item.rect : box.united(item.rect);
    return box;
}

QImage PrintedPdf::render(int page, const QRectF& area, int dpi) const {
    const QString prefix = path + QStringLiteral(".cut");
    // Points become whole pixels, cut down: 100 points at 150 dpi are 208.33, so 208.
    const auto px = [dpi](double points) { return QString::number(static_cast<int>(points * dpi / 72.0)); };
    const testing_support::ProgramRun run = testing_support::runToEnd(
        QStringLiteral("pdftoppm"),
        {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
         QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-x"), px(area.left()), QStringLiteral("-y"),
         px(area.top()), QStringLiteral("-W"), px(area.width()), QStringLiteral("-H"), px(area.height()),
         QStringLiteral("-aa"), QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"),
         QStringLiteral("-png"), QStringLiteral("-singlefile"), path, prefix});
    if (!run.finished) return {};
    // With -singlefile the picture's name is the prefix plus .png without a page number, so a
    // later call for the same PDF overwrites it.
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

PrintedPdf PrintToPdf(const Paper& paper, const QString& folder, const reports::ReportSetup& setup,
                      reports::ReportFrame::Header header,
                      const std::function<void(reports::ReportFrame&)>& report) {
    reports::FixedPrinterList printers({}, "");
    reports::PrinterChoice choice(printers, QDir(folder).filePath(QStringLiteral("Preferences.ini")));
    choice.LoadPrinterSettings();
    // Set after loading, because loading fills in the settings and would replace the test's paper.
    choice.settings().PaperSize = paper.paperSize;
    choice.settings().Orientation = paper.orientation;

    PrintedPdf pdf;
    pdf.path = QDir(folder).filePath(QString::fromLatin1(paper.name).replace(' ', '-') + QStringLiteral(".pdf"));
    pdf.printable = printableOn(choice);
    const QPointF origin = pdf.printable.topLeft();
    const auto result = reports::PrintDocument(choice, pdf.path, setup, header, [&](reports::ReportFrame& frame) {
        // What is logged before the report runs is the first page's header. With 5 items by then,
        // 0 to 4 go to header and the rest to drawn, including whatever later pages log.
        const size_t headerItems = frame.page.items().size();
        report(frame);
        const auto& items = frame.page.items();
        for (size_t i = 0; i < items.size(); ++i)
            (i < headerItems ? pdf.header : pdf.drawn).push_back(onPaper(items[i], origin));
    });
    // Without a printed file the words stay empty, so phrase() finds nothing and pageCount() gives
    // 0.
    if (result.outcome == reports::PrintOutcome::Printed) pdf.words = wordsOf(pdf.path);
    return pdf;
}

std::vector<QString> LayoutFaults(const PrintedPdf& pdf, int page, const std::vector<PageBlock>& blocks) {
    std::vector<QString> faults;
    addWordsOutside(pdf, page, faults);
    // Text items are left out here because their words were already checked as they stand in the
    // file.
    for (const auto& item : pdf.drawn)
        if (item.page == page && item.kind != reports::PageItem::Kind::NewPage &&
            item.kind != reports::PageItem::Kind::Text && !inside(pdf.printable, item.rect))
            faults.push_back(QStringLiteral("a drawing %1 leaves the printable area").arg(describe(item.rect)));
    addOverlaps(blocks, faults);
    return faults;
}

std::vector<QString> WordFaults(const PrintedPdf& pdf, int page) {
    std::vector<QString> faults;
    addWordsOutside(pdf, page, faults);
    // Each word becomes a block named by its quoted text, so the pairwise check serves here too;
    // 300 words make 44850 pairs.
    std::vector<PageBlock> words;
    for (const PdfWord& w : pdf.words)
        if (w.page == page) words.push_back({QLatin1Char('"') + w.text + QLatin1Char('"'), w.box});
    addOverlaps(words, faults);
    return faults;
}

}  // namespace reports_tests
