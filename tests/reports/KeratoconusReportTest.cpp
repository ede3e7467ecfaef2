// The keratoconus analysis report: a page per checked measure, the waveform
// part for every stored measure and the analysis part for those stored with
// their waveform parameters.
#include "PageFixture.h"
#include "KeratoconusFixture.h"

#include "core/LocaleFormats.h"
#include "analysis/StoredWaveformValues.h"
#include "reports/KeratoconusReport.h"
#include "reports/PrintJob.h"
#include "reports/PrinterChoice.h"
#include "reports/PrinterList.h"
#include "reports/ReviewReports.h"
#include "tests/support/DatabaseFiles.h"
#include "tests/support/PdfText.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

using reports::PageItem;
using reports_tests::RecordedPage;

namespace {

using reports_tests::waveformValues;

// Swaps in default locale settings, so that expected texts such as "3/5/24" and "10:16 AM" do not
// depend on the machine. The destructor puts the source back even when a failed ASSERT leaves the
// test early.
struct LocaleScope {
    LocaleScope() { app::setLocaleSource([] { return app::LocaleSettings{}; }); }
    ~LocaleScope() { app::resetLocaleSource(); }
};

struct KeratoconusReport : reports_tests::KeratoconusMeasures {
    static int countOn(const std::vector<PageItem>& items, int page) {
        return static_cast<int>(std::count_if(items.begin(), items.end(), [page](const auto& i) { return i.page == page; }));
    }
};

}  // namespace

TEST_F(KeratoconusReport, APagePerMeasureWithTheAnalysisOnlyWhereTheRowHasIt) {
    LocaleScope locale;
    // The analysis part needs both a recent enough PCSoftware and stored Indexes: "old" has the
    // indexes but version 2.10, noIndexes has 5.02 but a null. Both therefore print the waveform
    // only.
    const int full = add("R", 1, "5.02", waveformValues());
    const int old = add("L", 2, "2.10", waveformValues());
    const int noIndexes = add("L", 3, "5.02", QVariant());
    RecordedPage p(11000, 16000);
    // No row has the id 99999, yet it keeps its place in the list: page 3 shows the banner alone
    // and noIndexes moves on to page 4.
    reports::PrintKCAnalysisReport(*p.frame, stored({full, old, 99999, noIndexes}));
    EXPECT_EQ(p.page->Page(), 4);

    const auto dates = p.texts("Measurement Date: 3/5/24");
    ASSERT_EQ(dates.size(), 3u) << "the measure that is gone prints no heading";
    EXPECT_EQ(dates[0].rect.top(), 2155);
    EXPECT_EQ(dates[1].page, 2);
    EXPECT_EQ(dates[2].page, 4);
    const auto right = p.text("RIGHT EYE");
    ASSERT_TRUE(right);
    // The eye heading stands 57 twips above the date's top, at 2155 - 57 = 2098, starting at the
    // left margin of 567.
    EXPECT_EQ(right->rect.topLeft(), QPointF(567, 2155 - 57));
    EXPECT_EQ(right->colour, QColor(0, 0, 255));
    const auto left = p.texts("LEFT EYE");
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].colour, QColor(255, 0, 0));

    // add() dates measure 1 sixty seconds after the session's start, so a session begun at 10:15
    // gives 10:16 here.
    const auto title = p.text("Waveform #1 (10:16 AM)");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->rect.top(), 2155 + 1021);
    EXPECT_EQ(title->size, 8);

    // Page 1: waveform, deviation chart, match-index scale, probabilities.
    const auto pictures = p.items(PageItem::Kind::Picture);
    // Page 1 has no banner because the test never prints the first page's header itself. The later
    // pages get theirs from the page break, so their counts include one picture more than the
    // report's own.
    EXPECT_EQ(countOn(pictures, 1), 4);
    EXPECT_EQ(countOn(pictures, 2), 2) << "banner and waveform";
    EXPECT_EQ(countOn(pictures, 3), 1) << "banner only";
    EXPECT_EQ(countOn(pictures, 4), 2);
    // The first picture's top is read from the log, and the positions below are measured from it,
    // so these checks hold wherever the headings leave the waveform.
    const double top = pictures[0].rect.top();
    EXPECT_EQ(pictures[0].rect, QRectF(567, top, 4800, 2400));
    // The deviation chart starts at 11000 - 5386 - 1 = 5613, which leaves 246 twips after the
    // waveform's right edge at 567 + 4800 = 5367.
    EXPECT_EQ(pictures[1].rect, QRectF(11000 - 5386 - 1, top, 4800, 2400));
    const double rule = top + 3515 + 850;
    EXPECT_EQ(pictures[2].rect.left(), 567);
    // 1134 is the 567 margin taken off on both sides, so the scale and the bars are 9866 twips
    // wide.
    EXPECT_EQ(pictures[2].rect.size(), QSizeF(11000 - 1134, 600));
    EXPECT_GT(pictures[2].rect.top(), rule);
    EXPECT_EQ(pictures[3].rect.size(), QSizeF(11000 - 1134, 3600));
    EXPECT_EQ(pictures[3].rect.top(), pictures[2].rect.top() + 1418);

    const auto lines = p.items(PageItem::Kind::Line);
    EXPECT_EQ(countOn(lines, 1), 2) << "the heading's rule and the thick rule";
    EXPECT_EQ(lines[1].rect.top(), rule);
    EXPECT_EQ(countOn(lines, 2), 1);

    // Three measures are drawn but each caption may occur only once, since the two pages without
    // an analysis must print none of them.
    for (const char* caption : {"Waveform and measurement values", "Waveform Parameters", "Deviation From Mean",
                                "Keratoconus Match Index", "Keratoconus Match Probabilities"}) {
        const auto found = p.texts(caption);
        ASSERT_EQ(found.size(), 1u) << caption;
        EXPECT_EQ(found[0].page, 1) << caption;
        EXPECT_TRUE(found[0].bold) << caption;
    }
    EXPECT_EQ(p.text("Waveform and measurement values")->rect.top(), top + 3515);
    EXPECT_EQ(p.text("Keratoconus Match Probabilities")->rect.top(), rule + 1418 + 3969);

    // IOPg first, IOPcc second on the first value line; WS from QualityIndex.
    const auto iopg = p.texts("15.5");
    // One match for each of the three measures found. Items are logged in drawing order, so index
    // 0 belongs to page 1, where top was taken.
    ASSERT_EQ(iopg.size(), 3u);
    EXPECT_EQ(iopg[0].rect.topLeft(), QPointF(567 + 567, top + 2665));
    EXPECT_EQ(p.texts("16.5").at(0).rect.topLeft(), QPointF(567 + 1814, top + 2665));
    // CRF stands under IOPcc in the second column, one value line lower: 2892 - 2665 = 227 twips.
    EXPECT_EQ(p.texts("9.5").at(0).rect.topLeft(), QPointF(567 + 1814, top + 2892));
    EXPECT_EQ(p.texts("6.5").at(0).rect.topLeft(), QPointF(567 + 2835, top + 2665));
}

// The database does hold a measure here; with no id asked for, not even a heading or a page break
// may be logged.
TEST_F(KeratoconusReport, NoCheckedMeasurePrintsNothing) {
    add("R", 1, "5.02", waveformValues());
    RecordedPage p(11000, 16000);
    reports::PrintKCAnalysisReport(*p.frame, stored({}));
    EXPECT_TRUE(p.page->items().empty());
}

TEST_F(KeratoconusReport, TheReviewsAnalysisViewPrintsOnePdfPagePerCheckedMeasure) {
    LocaleScope locale;
    // A braced list is evaluated from left to right, so the rows are added, and their ids listed,
    // in the order written.
    const std::vector<std::int32_t> ids = {add("R", 1, "5.02", waveformValues()), add("L", 1, "5.02", waveformValues()),
                                           add("L", 2, "5.02", waveformValues())};
    QTemporaryDir dir;
    reports::FixedPrinterList printers({}, "");
    // The preferences file lies in the temporary folder, which keeps the user's own printer
    // settings out of the test.
    reports::PrinterChoice choice(printers, dir.filePath("Preferences.ini"));
    choice.LoadPrinterSettings();
    // Set after LoadPrinterSettings, so that a loaded value cannot replace it.
    choice.settings().Orientation = 1;  // the page is laid out for portrait paper
    reports::ReviewPrintRequest request;
    request.view = reports::ReviewView::Analysis;
    const QString pdf = dir.filePath("kc.pdf");
    const auto read = reports::LoadReviewReportMeasures(db, request, ids);
    // The measures are read before printing starts, and the callback below uses read.value, so a
    // failed read has to stop the test here.
    ASSERT_TRUE(read.ok());
    const auto result = reports::PrintDocument(choice, pdf, reports::ReportSetup{}, reports::ReportFrame::Header::Patient,
                                               [&](reports::ReportFrame& frame) {
                                                   reports::PrintReviewReport(frame, request, read.value);
                                               });
    EXPECT_EQ(result.outcome, reports::PrintOutcome::Printed);
    EXPECT_EQ(testing_support::pdfPageCount(pdf), 3);
    const QString text = testing_support::pdfText(pdf);
    EXPECT_EQ(text.count("Keratoconus Match Probabilities"), 3) << text.toStdString();
    EXPECT_EQ(text.count("IOPg, IOPcc, CH and CRF values are expressed in mmHg."), 3) << "footers on every page";
}

// The report draws Mild and Moderate in light reds, never in the analysis
// page's oranges.
TEST_F(KeratoconusReport, ProbabilityBarsTakeTheReportsOwnColours) {
    // Values far from the keratoconus means give weight to the middle classes.
    QStringList items;
    // As many values as waveformValues() makes, so the row still counts as having its waveform
    // parameters.
    for (int i = 0; i < 37; ++i) items << "0.000";
    const int id = add("R", 1, "5.02", items.join(","));
    RecordedPage p(11000, 16000);
    reports::PrintKCAnalysisReport(*p.frame, stored({id}));

    // The same numbers as the stored row, with CRF 9.5 ahead of CH 10.5. Scoring them here tells
    // which classes should have a bar in the picture the report drew.
    analysis::StoredWaveformValues values{15.5, 16.5, 9.5, 10.5, 6.5, {}};
    const analysis::KCScore score = analysis::CalculateKCScore(analysis::KCFeaturesOf(values));
    const QImage& bars = p.frame->picBuffer.image();  // the last graph drawn: the probabilities
    // Compares red, green and blue only; the mask drops the alpha byte, which may differ between
    // the picture and a colour made by qRgb.
    auto contains = [&bars](QRgb colour) {
        for (int y = 0; y < bars.height(); ++y)
            for (int x = 0; x < bars.width(); ++x)
                if ((bars.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
        return false;
    };
    // In the order of score.Probabilities, with Mild at index 2 and Moderate at index 3.
    const QRgb reportColours[5] = {qRgb(0, 255, 0), qRgb(255, 255, 0), qRgb(255, 228, 230), qRgb(255, 152, 152),
                                   qRgb(255, 0, 0)};
    // A sum of at least 4 means one of the two is at least 2 and so is not skipped in the loop
    // below. Without this guard the test could pass with neither colour ever looked for.
    ASSERT_GE(score.Probabilities[2] + score.Probabilities[3], 4) << "the fixture must reach Mild or Moderate";
    int drawn = 0;
    for (int c = 0; c < 5; ++c) {
        // A bar this short may not show its colour at all, so its absence proves nothing.
        if (score.Probabilities[static_cast<size_t>(c)] < 2) continue;
        EXPECT_TRUE(contains(reportColours[c])) << "class " << c;
        ++drawn;
    }
    EXPECT_GT(drawn, 0);
    EXPECT_FALSE(contains(qRgb(255, 165, 0))) << "the analysis page's Mild";
    EXPECT_FALSE(contains(qRgb(255, 140, 0))) << "the analysis page's Moderate";
}
