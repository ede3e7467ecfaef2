/*
 * Checks where the history, overlay and sequential reports put their charts, legends and captions,
 * and how the history axes are scaled. The layout tests print made-up measures onto a
 * RecordedPage, then pick the logged items by kind or text and compare their rectangles. Positions
 * are in twips, 567 to the centimetre, so most expected numbers are rounded centimetres. The axis
 * test works on the axes alone, and the note test compares pixels of the drawn graph.
 */
#include "PageFixture.h"
#include "ReportMeasures.h"

#include "core/LocaleFormats.h"
#include "reports/HistoryReport.h"
#include "reports/ResultsReports.h"

#include <gtest/gtest.h>
#include <tuple>

using analysis::MeasureSummary;
using reports::PageItem;
using reports_tests::RecordedPage;

namespace {

MeasureSummary summary(int id, const QString& eye, double iopg = 15.27) {
    return reports_tests::measureSummary(id, eye, iopg);
}

// Replaces the machine's locale with default settings while a test runs, so that texts such as
// "3/5/24" and "18.0" come out the same everywhere. The destructor restores the source even when a
// failed ASSERT leaves the test early.
struct LocaleScope {
    LocaleScope() { app::setLocaleSource([] { return app::LocaleSettings{}; }); }
    ~LocaleScope() { app::resetLocaleSource(); }
};

}  // namespace

TEST(HistoryReport, GraphFollowsThePageAndTheLegendFollowsTheGraph) {
    const reports::HistoryPlot plot{"TIME", "IOPG"};
    reports::HistoryView view;
    view.FirstDate = QDate(2024, 3, 1);
    view.LastDate = QDate(2024, 3, 20);
    // Portrait: 11000 - 1134 = 9866 wide, and two thirds of that is 6577. Landscape is bound by
    // height: 11000 less 5.8 cm (3289) is 7711, and one and a half times that gives 11566.
    const struct {
        double width, height;
        QSizeF printed;
    } cases[] = {
        {11000, 15000, QSizeF(9866, 6577)},   // portrait: 2 cm narrower than the page, 3 : 2
        {15000, 11000, QSizeF(11566, 7711)},  // landscape: 5.8 cm lower than the page
    };
    for (const auto& c : cases) {
        RecordedPage p(c.width, c.height);
        reports::PrintHistoryReport(*p.frame, plot, view, {summary(1, "R"), summary(2, "L")});
        const auto pictures = p.items(PageItem::Kind::Picture);
        ASSERT_EQ(pictures.size(), 1u);
        // The graph starts 1 cm in and 3.8 cm down, whichever way the page is turned.
        EXPECT_EQ(pictures[0].rect, QRectF(QPointF(567, 2155), c.printed)) << c.width;
        const double H = c.printed.height();
        const auto left = p.text("LEFT EYE");
        const auto right = p.text("RIGHT EYE");
        ASSERT_TRUE(left && right);
        // The legend hangs from the graph's bottom edge at 2155 + H. Its two rows are 0.4 cm (227)
        // apart, and the text starts 0.2 cm (113) right of the markers.
        EXPECT_EQ(left->rect.topLeft(), QPointF(680, 2109 + H));
        EXPECT_EQ(right->rect.topLeft(), QPointF(680, 2336 + H));
        EXPECT_EQ(left->size, 6);
        EXPECT_TRUE(left->bold);
        EXPECT_EQ(right->colour, QColor(0, 0, 255));
        const auto markers = p.items(PageItem::Kind::Box);
        ASSERT_EQ(markers.size(), 2u);
        EXPECT_EQ(markers[0].text, "triangle");
        EXPECT_EQ(markers[0].rect.topLeft(), QPointF(567, 2155 + H));
        EXPECT_EQ(markers[1].rect.topLeft(), QPointF(567, 2381 + H));
    }
}

TEST(HistoryReport, AxesByDateDiurnalAndFittedToAHighIOPg) {
    reports::HistoryView view;
    view.FirstDate = QDate(2024, 1, 1);
    view.LastDate = QDate(2024, 1, 20);
    // This copy keeps the 360 day axis for the rescaling below, while the view itself moves on to
    // other dates and to the diurnal mode.
    auto axes = reports::SetupHistoryAxes({"TIME", "IOPG"}, view);
    // The 19 days between the dates are far fewer than 360, which stays as the shortest axis; 400
    // days give 401, one more than the span.
    EXPECT_EQ(axes.XMax, 360);
    EXPECT_EQ(axes.XStep, 30);
    EXPECT_EQ(axes.XTitle, "Time (Days)");
    EXPECT_EQ(axes.YMax, 60);
    view.LastDate = QDate(2025, 2, 4);  // 400 days later
    EXPECT_EQ(reports::SetupHistoryAxes({"TIME", "IOPG"}, view).XMax, 401);
    view.timeMode = 1;
    const auto diurnal = reports::SetupHistoryAxes({"TIME", "CH"}, view);
    // A diurnal axis runs over hours of the day, 6 to 20, and the view stays in this mode for the
    // cases that follow.
    EXPECT_EQ(diurnal.XMin, 6);
    EXPECT_EQ(diurnal.XMax, 20);
    EXPECT_EQ(diurnal.YMax, 18);

    // IOPg 75 on a time plot: f = 1.25, Y 0 to 76, step 2.5 taken to 2; X kept.
    reports::RescaleHistoryAxes(axes, {{10, 75}, {30, 20}}, true);
    EXPECT_EQ(axes.YMaxFitted, 76);
    EXPECT_EQ(axes.YStepFitted, 2);
    EXPECT_EQ(axes.XMaxFitted, 360);
    // CRF 69: f = 3.45, a hair above the half, so the step 3.4500000000000002
    // reads "3.5" and is taken to 4; IOPg 103.5 gives 2 x 1.725, the same step.
    for (const auto& [quantity, value, yMax] : {std::tuple{"CRF", 69.0f, 70}, std::tuple{"IOPG", 103.5f, 104}}) {
        auto high = reports::SetupHistoryAxes({"TIME", quantity}, view);
        reports::RescaleHistoryAxes(high, {{10, value}}, true);
        // The fitted end is the highest value plus one, cut to a whole number: 69 gives 70 and
        // 103.5 gives 104.
        EXPECT_EQ(high.YMaxFitted, yMax) << quantity;
        EXPECT_EQ(high.YStepFitted, 4) << quantity;
    }
    // Everything within the defaults: the defaults.
    auto fits = reports::SetupHistoryAxes({"TIME", "IOPG"}, view);
    reports::RescaleHistoryAxes(fits, {{8, 30}}, true);
    EXPECT_EQ(fits.YMaxFitted, 60);
    EXPECT_EQ(fits.YStepFitted, 2);
    // A scatter grows both axes by the same factor.
    auto scatter = reports::SetupHistoryAxes({"CH", "IOPG"}, view);
    reports::RescaleHistoryAxes(scatter, {{27, 30}}, false);
    // 27 against CH's usual end of 18 is a factor of 1.5. IOPg's 60 therefore grows to 90 although
    // its own value of 30 would fit, and one more on each axis gives 28 and 91.
    EXPECT_EQ(scatter.XMaxFitted, 28);
    EXPECT_EQ(scatter.YMaxFitted, 91);
}

TEST(HistoryReport, OutOfScaleNoteIsDrawnIntoTheGraph) {
    reports::HistoryView view;
    view.FirstDate = QDate(2024, 3, 1);
    view.LastDate = QDate(2024, 3, 1);
    // Each print needs its own page, since the graph is read from the frame's picture buffer
    // afterwards. The IOPg of 75 lies above the usual 60 in both, so the flag is the only
    // difference.
    RecordedPage with(11000, 15000), without(11000, 15000);
    view.outOfScaleShown = true;
    reports::PrintHistoryReport(*with.frame, {"TIME", "IOPG"}, view, {summary(1, "R", 75)});
    const QImage noted = with.frame->picBuffer.image();
    view.outOfScaleShown = false;
    reports::PrintHistoryReport(*without.frame, {"TIME", "IOPG"}, view, {summary(1, "R", 75)});
    const QImage plain = without.frame->picBuffer.image();
    // Only the bottom-left corner, where the note goes, differs.
    const int y = noted.height() - 10;
    int differing = 0;
    // Counts the differing pixels along a single row, 10 above the bottom edge, from x = 20 to
    // 199.
    for (int x = 20; x < 200; ++x) differing += noted.pixel(x, y) != plain.pixel(x, y);
    EXPECT_GT(differing, 5);
    // The upper halves must match exactly, so the note may not shift the axes or the plotted
    // point.
    EXPECT_EQ(noted.copy(0, 0, noted.width(), noted.height() / 2), plain.copy(0, 0, plain.width(), plain.height() / 2));
}

TEST(OverlayReport, ColourAndLegendPlaceFollowTheMeasuresOverlayPosition) {
    LocaleScope locale;
    RecordedPage p(11000, 15000);
    // The last list holds the overlay's measure numbers, and 8 has no measure here. Measure 9 is
    // printed second but is third in the list, and it is the list that decides its colour and
    // place.
    reports::PrintOverlayReport(*p.frame, {summary(7, "R"), summary(9, "L")}, {7, 8, 9});
    const auto pictures = p.items(PageItem::Kind::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].rect, QRectF(567, 2154.6, 9866, 6577));
    const auto squares = p.items(PageItem::Kind::Box);
    ASSERT_EQ(squares.size(), 2u);
    // The graph ends at 2154.6 + 6577 = 8731.6, so the first square sits right under it; the other
    // is 1.5 cm (850) lower.
    EXPECT_EQ(squares[0].rect.topLeft(), QPointF(567, 8732));
    EXPECT_EQ(squares[0].colour, QColor(255, 0, 0));
    EXPECT_EQ(squares[1].rect.topLeft(), QPointF(567, 9582));
    EXPECT_EQ(squares[1].colour, QColor(0, 0, 255));
    const auto heading = p.textsStartingWith("3/5/24 ");
    ASSERT_EQ(heading.size(), 2u);
    EXPECT_TRUE(heading[0].text.endsWith(" R"));
    EXPECT_EQ(heading[0].rect.topLeft(), QPointF(567 + 284, 8732));
    // The legend's offsets count from its square: the heading is 0.5 cm (284) to the right, and
    // the IOPg value 1.5 cm to the right and 0.5 cm down. 15.27 is printed as 15.3.
    const auto iopg = p.texts("15.3");
    ASSERT_EQ(iopg.size(), 2u);
    EXPECT_EQ(iopg[0].rect.topLeft(), QPointF(567 + 850, 8732 + 284));
    EXPECT_EQ(p.texts("18.0").size(), 2u);
}

TEST(OverlayReport, LandscapeSizeAndFiveMeasuresDrawTheEmptyChart) {
    RecordedPage p(15000, 11000);
    std::vector<MeasureSummary> five;
    for (int i = 1; i <= 5; ++i) five.push_back(summary(i, "R"));
    reports::PrintOverlayReport(*p.frame, five, {1, 2, 3, 4});
    const auto pictures = p.items(PageItem::Kind::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    // Here the height leads: 11000 less 9.1 cm (5160) is 5840, and the width is one and a half
    // times that. The chart keeps its full size although no curve, square or text goes with it.
    EXPECT_EQ(pictures[0].rect.size(), QSizeF(8760, 5840));
    EXPECT_TRUE(p.items(PageItem::Kind::Box).empty());
    EXPECT_TRUE(p.items(PageItem::Kind::Text).empty());
}

TEST(SequentialReport, GridOfThreeColumnsAndFourRowsLeftEyeFirst) {
    LocaleScope locale;
    RecordedPage p(11000, 16200);
    std::vector<MeasureSummary> measures;
    for (int i = 1; i <= 13; ++i) measures.push_back(summary(i, "L"));
    measures.push_back(summary(20, "R"));
    measures.push_back(summary(21, "X"));  // neither eye: not printed
    reports::PrintSequentialReport(*p.frame, measures);
    const auto charts = p.items(PageItem::Kind::Picture);
    ASSERT_EQ(charts.size(), 14u + 2u) << "14 charts and the banners of pages 2 and 3";
    std::vector<PageItem> cells;
    // The size of 6 by 4 cm tells the charts from the page banners, which are logged as pictures
    // too.
    for (const auto& c : charts)
        if (c.rect.size() == QSizeF(3402, 2268)) cells.push_back(c);
    ASSERT_EQ(cells.size(), 14u);
    const double xs[] = {567, 4253, 7938};
    // Rows are 3289 apart. A fifth would start at 15311 and end at 17579, beyond the page's 16200.
    const double ys[] = {2155, 5444, 8733, 12022};
    for (int i = 0; i < 12; ++i) {
        // Cells fill row by row: i = 7 is column 1 of row 2, at (4253, 8733).
        EXPECT_EQ(cells[i].rect.topLeft(), QPointF(xs[i % 3], ys[i / 3])) << i;
        EXPECT_EQ(cells[i].page, 1);
    }
    EXPECT_EQ(cells[12].page, 2) << "the 13th chart starts a new page";
    EXPECT_EQ(cells[12].rect.topLeft(), QPointF(567, 2155));
    // Page 2 holds one chart and has room for eleven more, yet the right eye does not continue
    // there.
    EXPECT_EQ(cells[13].page, 3) << "the right eye starts a page of its own";
    const auto left = p.texts("LEFT EYE");
    // The heading is repeated on each page of the left eye's charts.
    ASSERT_EQ(left.size(), 2u);
    // Not 0.6 cm above the row at the page's top, on the header's data field
    // value, but just under it: the fields' caption and value lines from 1474.
    const auto field = p.text("Patient Data Field 1");
    ASSERT_TRUE(field);
    EXPECT_EQ(left[0].rect.topLeft(), QPointF(567, 1474 + 2 * field->rect.height()));
    EXPECT_EQ(left[1].page, 2);
    const auto right = p.texts("RIGHT EYE");
    ASSERT_EQ(right.size(), 1u);
    EXPECT_EQ(right[0].page, 3);
    const auto caption = p.textsStartingWith("#3 - ");
    ASSERT_EQ(caption.size(), 1u);
    // The third chart is still in the first row, so its caption starts level with that row's top.
    EXPECT_EQ(caption[0].rect.top(), 2155);
    // One value for each printed chart; the measure with eye "X" has the same IOPcc and would make
    // it 15.
    EXPECT_EQ(p.texts("18.0").size(), 14u);
}

TEST(SequentialReport, OnlyRightEyeStartsOnTheFirstPage) {
    RecordedPage p(16200, 11000);
    reports::PrintSequentialReport(*p.frame, {summary(1, "R"), summary(2, "R"), summary(3, "R"), summary(4, "R"),
                                              summary(5, "R")});
    EXPECT_TRUE(p.texts("LEFT EYE").empty());
    ASSERT_EQ(p.texts("RIGHT EYE").size(), 1u);
    // The missing left eye must not use up a page.
    EXPECT_EQ(p.page->Page(), 1);
    const auto charts = p.items(PageItem::Kind::Picture);
    ASSERT_EQ(charts.size(), 5u);
    // The wider page fits a fourth column, which ends at 11623 + 3402 = 15025 of 16200, so only
    // the fifth chart wraps. Rows are 2684 apart here, closer than in portrait.
    EXPECT_EQ(charts[3].rect.topLeft(), QPointF(11623, 2155));
    EXPECT_EQ(charts[4].rect.topLeft(), QPointF(567, 4839));
}
