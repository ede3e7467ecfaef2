// The session printouts: the waveform grid of a running session, and the
// overlay and sequential pages of each eye's best reading.
#include "PageFixture.h"
#include "SessionReadingFixture.h"

#include "core/LocaleFormats.h"
#include "reports/SessionReports.h"

#include <gtest/gtest.h>


using reports::PageItem;
using reports_tests::RecordedPage;

namespace {

const QDateTime Taken(QDate(2024, 3, 5), QTime(10, 40, 0));

std::shared_ptr<session::Reading> reading(int tag, const char* eye, int number, float ws, int minute = 0) {
    auto r = reports_tests::sessionReading(tag, eye, number, ws, Taken.addSecs(60 * minute));
    r->IOPg = 15.25f;
    r->IOPCC = 16.0f + tag;
    r->CH = 10.5f;
    r->CRF = 9.75f;
    return r;
}

// The right eye's readings then the left eye's, as the session lists them.
session::LiveReadings listed(int right, int left) {
    session::LiveReadings out;
    int tag = 1;
    for (int i = 1; i <= right; ++i) out.push_back(reading(tag++, "R", i, 5));
    for (int i = 1; i <= left; ++i) out.push_back(reading(tag++, "L", i, 5));
    return out;
}

struct LocaleScope {
    explicit LocaleScope(const QString& timePattern = "h:mm:ss tt") {
        app::setLocaleSource([timePattern] {
            app::LocaleSettings s;
            s.timePattern = timePattern;
            return s;
        });
    }
    ~LocaleScope() { app::resetLocaleSource(); }
};

// Page and top of every cell title, in order.
std::vector<std::pair<int, double>> titleRows(const RecordedPage& p) {
    std::vector<std::pair<int, double>> rows;
    for (const auto& t : p.textsStartingWith("Waveform #")) rows.emplace_back(t.page, t.rect.top());
    return rows;
}

std::vector<std::pair<int, double>> headings(const RecordedPage& p, const QString& text) {
    std::vector<std::pair<int, double>> found;
    for (const auto& t : p.texts(text)) found.emplace_back(t.page, t.rect.top());
    return found;
}

using Rows = std::vector<std::pair<int, double>>;

}  // namespace

TEST(SessionWaveforms, GridRowsHeadingsAndPageBreaks) {
    LocaleScope locale;
    const struct {
        const char* name;
        double width, height;
        int right, left;
        Rows titles, rightHeadings, leftHeadings;
        int pages;
    } cases[] = {
        // 3 right readings on 2 columns: the left group starts 7.4 cm below the second row.
        {"three right, one left", 11000, 15000, 3, 1,
         {{1, 2155}, {1, 2155}, {1, 6011}, {1, 6011 + 4196}}, {{1, 1815}}, {{1, 6011 + 4196 - 340}}, 1},
        // A full row has already moved down: no extra advance.
        {"two right, two left", 11000, 15000, 2, 2,
         {{1, 2155}, {1, 2155}, {1, 6011}, {1, 6011}}, {{1, 1815}}, {{1, 5671}}, 1},
        // The left eye's second row goes to page 2 without a heading.
        {"four per eye on 16364", 11000, 16364, 4, 4,
         {{1, 2155}, {1, 2155}, {1, 6011}, {1, 6011}, {1, 9867}, {1, 9867}, {2, 2268}, {2, 2268}},
         {{1, 1815}}, {{1, 9527}}, 2},
        {"left only", 11000, 15000, 0, 2, {{1, 2155}, {1, 2155}}, {}, {{1, 1815}}, 1},
        // A break inside the right group repeats its heading 4 cm down; the
        // eye change breaks again and the left group starts at 3.8 cm.
        {"one column, breaks", 9000, 10000, 3, 2,
         {{1, 2155}, {1, 6011}, {2, 2268}, {3, 2155}, {3, 6011}}, {{1, 1815}, {2, 1928}}, {{3, 1815}}, 3},
        // Right readings that fill the page start no empty page for a left eye
        // that was not measured.
        {"right only, page full", 11000, 12000, 4, 0,
         {{1, 2155}, {1, 2155}, {1, 6011}, {1, 6011}}, {{1, 1815}}, {}, 1},
        {"narrow page: one cell a row", 5000, 20000, 2, 0, {{1, 2155}, {1, 6011}}, {{1, 1815}}, {}, 1},
        {"no readings", 11000, 15000, 0, 0, {}, {}, {}, 1},
    };
    for (const auto& c : cases) {
        RecordedPage p(c.width, c.height, {}, reports::ReportFrame::Header::Session);
        reports::PrintSessionWaveforms(*p.frame, listed(c.right, c.left));
        EXPECT_EQ(titleRows(p), c.titles) << c.name;
        EXPECT_EQ(headings(p, "RIGHT EYE"), c.rightHeadings) << c.name;
        EXPECT_EQ(headings(p, "LEFT EYE"), c.leftHeadings) << c.name;
        EXPECT_EQ(p.page->Page(), c.pages) << c.name;
        EXPECT_EQ(p.items(PageItem::Kind::Picture).size(), c.titles.size() + (c.pages - 1))
            << c.name << ": a waveform per cell and a banner per new page";
    }
}

TEST(SessionWaveforms, CellShowsTheReadingsTitleColumnsAndValues) {
    LocaleScope locale("HH:mm:ss");
    RecordedPage p(11000, 15000, {}, reports::ReportFrame::Header::Session);
    session::LiveReadings readings = {reading(7, "R", 1, 6.5f, 0), reading(9, "R", 3, 4.3f, 2),
                                      reading(8, "L", 2, 5, 1)};
    reports::PrintSessionWaveforms(*p.frame, readings);

    const auto titles = p.textsStartingWith("Waveform #");
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(titles[0].text, "Waveform #1 (10:40)");
    EXPECT_EQ(titles[1].text, "Waveform #3 (10:42)");
    EXPECT_EQ(titles[2].text, "Waveform #2 (10:41)");
    EXPECT_EQ(titles[0].size, 8);
    // Centred over the 8 cm that begin 0.2 cm right of the column.
    EXPECT_NEAR(titles[1].rect.center().x(), 5670 + 113.4 + 2268, 1.0);

    const auto pictures = p.items(PageItem::Kind::Picture);
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(pictures[1].rect, QRectF(5670, pictures[1].rect.top(), 4800, 2400));
    EXPECT_GT(pictures[1].rect.top(), 2155);
    EXPECT_LT(pictures[1].rect.top(), 2155 + 300);

    // IOPcc is 16 + the Tag; WS of the second cell.
    const auto iopcc = p.text("25.0");
    ASSERT_TRUE(iopcc);
    EXPECT_EQ(iopcc->rect.topLeft(), QPointF(5670 + 680, 2155 + 2665));
    EXPECT_EQ(iopcc->size, 9);
    const auto ws = p.text("4.3");
    ASSERT_TRUE(ws);
    EXPECT_EQ(ws->rect.topLeft(), QPointF(5670 + 2835, 2155 + 2665));
    const auto ch = p.texts("10.5");
    ASSERT_EQ(ch.size(), 3u);
    EXPECT_EQ(ch[0].rect.topLeft(), QPointF(567 + 680, 2155 + 2892));
    const auto leftEye = p.text("LEFT EYE");
    ASSERT_TRUE(leftEye);
    EXPECT_EQ(leftEye->colour, QColor(255, 0, 0));
    EXPECT_TRUE(leftEye->bold);
    EXPECT_EQ(p.text("RIGHT EYE")->colour, QColor(0, 0, 255));
}

TEST(SessionBestReadings, HighestScorePerEyeFirstTakenOnATie) {
    const struct {
        const char* name;
        std::vector<std::tuple<int, const char*, float>> readings;  // tag, eye, WS in list order
        std::vector<int> best;                                      // tags, in the order taken
    } cases[] = {
        {"strictly greater wins", {{2, "R", 5}, {4, "R", 7}, {1, "L", 6}, {3, "L", 2}}, {1, 4}},
        {"a tie keeps the first taken", {{3, "R", 7}, {1, "R", 7}, {2, "L", 0}}, {1, 2}},
        {"WS 0 alone is best", {{5, "L", 0}}, {5}},
        {"right taken first comes first", {{1, "R", 3}, {2, "L", 9}}, {1, 2}},
        {"no readings", {}, {}},
    };
    for (const auto& c : cases) {
        session::LiveReadings readings;
        for (const auto& [tag, eye, ws] : c.readings) readings.push_back(reading(tag, eye, tag, ws));
        std::vector<int> tags;
        for (const auto& r : reports::BestReadingPerEye(readings)) tags.push_back(r->Tag);
        EXPECT_EQ(tags, c.best) << c.name;
    }
}

TEST(SessionOverlay, ColoursAndLegendsByTheOrderTaken) {
    LocaleScope locale;
    RecordedPage p(11400, 16000, {}, reports::ReportFrame::Header::Session);
    // The left eye was measured first: its best reading is red at 1 cm.
    const session::LiveReadings readings = {reading(2, "R", 1, 7, 5), reading(3, "R", 2, 7, 6),
                                            reading(1, "L", 1, 4, 2)};
    EXPECT_EQ(reports::PrintSessionOverlay(*p.frame, readings), (std::vector<int>{1, 2}));

    const auto boxes = p.items(PageItem::Kind::Box);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].colour, QColor(255, 0, 0));
    EXPECT_EQ(boxes[0].rect.topLeft(), QPointF(567, 8999));
    EXPECT_EQ(boxes[1].colour, QColor(0, 255, 0));
    EXPECT_EQ(boxes[1].rect.topLeft(), QPointF(5670, 8999));
    // Each legend carries the time its reading was taken.
    const auto left = p.text("3/5/24 10:42 AM L");
    ASSERT_TRUE(left);
    EXPECT_EQ(left->rect.topLeft(), QPointF(567 + 284, 8999));
    EXPECT_TRUE(p.text("3/5/24 10:45 AM R"));
    const auto chart = p.items(PageItem::Kind::Picture);
    ASSERT_EQ(chart.size(), 1u);
    EXPECT_EQ(chart[0].rect, QRectF(567, 2154.6, 10266, 6844));
}

TEST(SessionSequential, LeftEyeFirstAndTheRightEyeOneRowLower) {
    LocaleScope locale;
    {
        // 20 whole cm: 3 columns, 4 rows of (28 - 4.8) / 4 = 5.8 cm = 3289 twips.
        RecordedPage p(11400, 15900, {}, reports::ReportFrame::Header::Session);
        const session::LiveReadings readings = {reading(1, "R", 1, 3, 0), reading(2, "L", 1, 8, 1)};
        EXPECT_EQ(reports::PrintSessionSequential(*p.frame, readings), (std::vector<int>{1, 2}));
        EXPECT_EQ(headings(p, "LEFT EYE"), (Rows{{1, 1815}}));
        EXPECT_EQ(headings(p, "RIGHT EYE"), (Rows{{1, 5104}}));
        const auto pictures = p.items(PageItem::Kind::Picture);
        ASSERT_EQ(pictures.size(), 2u);
        EXPECT_EQ(pictures[0].rect, QRectF(567, 2155, 3402, 2268));
        EXPECT_EQ(pictures[1].rect, QRectF(567, 5444, 3402, 2268));
        const auto caption = p.text("#1 - 3/5/24 10:40 AM");
        ASSERT_TRUE(caption);
        EXPECT_EQ(caption->rect.top(), 5444);
        EXPECT_EQ(caption->size, 9);
        const auto iopcc = p.text("18.0");  // the left reading, Tag 2
        ASSERT_TRUE(iopcc);
        EXPECT_EQ(iopcc->rect.topLeft(), QPointF(567 + 1758, 2155 + 2381));
    }
    {
        RecordedPage p(11400, 15900, {}, reports::ReportFrame::Header::Session);
        reports::PrintSessionSequential(*p.frame, {reading(1, "R", 1, 0, 0)});
        EXPECT_EQ(headings(p, "RIGHT EYE"), (Rows{{1, 1815}}));
        EXPECT_TRUE(p.texts("LEFT EYE").empty());
        EXPECT_EQ(p.items(PageItem::Kind::Picture).at(0).rect.top(), 2155);
    }
    {
        RecordedPage p(11400, 15900, {}, reports::ReportFrame::Header::Session);
        EXPECT_TRUE(reports::PrintSessionSequential(*p.frame, {}).empty());
        EXPECT_TRUE(p.page->items().empty());
    }
}
