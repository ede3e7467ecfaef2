#include "review/CheckRules.h"
#include "review/SignalStepping.h"

#include <gtest/gtest.h>

namespace {

using review::EyeChoice;
using review::ListRow;
using review::ListRows;
using review::Page;
using review::ResultsView;

// The warnings of the two limits, as the review window shows them.
const QString OverlayLimit = QStringLiteral("You may select up to 4 measures.");
const QString SequentialLimit = QStringLiteral("You may select up to 10 measurements per eye.");

// Rows from a text: one letter per row, its eye; upper case checked ("Rr" is
// a checked right row, then an unchecked one). Measure ids count from 1.
ListRows rowsOf(const char* pattern) {
    ListRows rows;
    for (int i = 0; pattern[i]; ++i) {
        ListRow r;
        r.MeasureID = i + 1;
        r.Eye = QString(QChar(pattern[i])).toUpper();
        r.Checked = QChar(pattern[i]).isUpper();
        rows.push_back(r);
    }
    return rows;
}

QString checksOf(const ListRows& rows) {
    QString s;
    for (const auto& r : rows) s += r.Checked ? r.Eye : r.Eye.toLower();
    return s;
}

std::vector<int> listOf(const app::IntegerList& l) {
    std::vector<int> out;
    for (int i = 1; i <= l.Count(); ++i) out.push_back(l.List(i));
    return out;
}

TEST(ApplyCheckRules, LimitsOfEachView) {
    const struct {
        Page page;
        ResultsView view;
        const char* rows;
        std::vector<int> overlayBefore;
        int row;
        const char* after;
        QString warning;
        std::vector<int> overlayAfter;
    } cases[] = {
        // A fifth overlay check is taken back with the message; the list is kept.
        {Page::Results, ResultsView::Overlay, "RLRLR", {1, 2, 3, 4}, 4, "RLRLr", OverlayLimit, {1, 2, 3, 4}},
        // Within the limit: new checks join the overlay order from the bottom up.
        {Page::Results, ResultsView::Overlay, "RlRlR", {3}, 4, "RlRlR", "", {3, 5, 1}},
        // An unchecked row leaves the overlay order.
        {Page::Results, ResultsView::Overlay, "rLRlR", {1, 2, 3, 5}, 0, "rLRlR", "", {2, 3, 5}},
        // Eleven right rows in the sequential view: the checked one is taken back.
        {Page::Results, ResultsView::Sequential, "RRRRRRRRRRRL", {}, 10, "RRRRRRRRRRrL", SequentialLimit, {}},
        // Ten per eye: the left eye still has room.
        {Page::Results, ResultsView::Sequential, "RRRRRRRRRRLL", {}, 11, "RRRRRRRRRRLL", "", {}},
        // The History tab counts nothing.
        {Page::History, ResultsView::Overlay, "RRRRRRRRRRRRL", {}, 12, "RRRRRRRRRRRRL", "", {}},
    };
    for (const auto& c : cases) {
        ListRows rows = rowsOf(c.rows);
        app::IntegerList overlay;
        for (int id : c.overlayBefore) overlay.Add(id);
        const review::CheckOutcome out = review::ApplyCheckRules(rows, c.row, {c.page, c.view}, overlay);
        EXPECT_EQ(checksOf(rows), QString(c.after)) << c.rows;
        EXPECT_EQ(out.warning, c.warning) << c.rows;
        EXPECT_EQ(out.refused, !c.warning.isEmpty()) << c.rows;
        EXPECT_EQ(listOf(overlay), c.overlayAfter) << c.rows;
    }
}

TEST(CheckRoutines, BulkChecksByEyeAndDay) {
    ListRows rows = rowsOf("llllllllllllrrr");  // 12 left, 3 right, oldest first
    review::CheckNewestTenPerEye(rows);
    EXPECT_EQ(checksOf(rows), "llLLLLLLLLLLRRR");

    rows = rowsOf("RLXrl");  // an eye that is neither: "Left" takes it, CheckMeasuresOfEye leaves it
    review::CheckRowsOfEyeChoice(rows, EyeChoice::Left);
    EXPECT_EQ(checksOf(rows), "rLXrL");
    rows = rowsOf("RLxrl");
    review::CheckMeasuresOfEye(rows, false);
    EXPECT_EQ(checksOf(rows), "RlxRl");

    rows = rowsOf("rlrlr");
    const QDate days[5] = {{2024, 1, 1}, {2024, 1, 1}, {2024, 2, 1}, {2024, 3, 1}, {2024, 3, 1}};
    for (int i = 0; i < 5; ++i) rows[static_cast<size_t>(i)].MeasureDate = days[i].startOfDay().addSecs(3600);
    review::CheckRowsOfDates(rows, {QDate(2024, 1, 1), QDate(2024, 3, 1)}, EyeChoice::Right);
    EXPECT_EQ(checksOf(rows), "RlrlR");
    EXPECT_EQ(review::SelectAllDatesState(2, 5), 2);
    EXPECT_EQ(review::SelectAllDatesState(5, 5), 1);
    EXPECT_EQ(review::SelectAllDatesState(0, 5), 0);
}

TEST(DeleteItems, ByBoldRowAndReadOnlyGroup) {
    const struct { bool bold, readOnly, del, session, best; } cases[] = {
        {false, false, true, false, false},
        {true, false, false, true, true},
        {true, true, false, false, false},
        {false, true, false, false, false},
    };
    for (const auto& c : cases) {
        const review::DeleteItems items = review::DeleteItemsFor(c.bold, c.readOnly);
        EXPECT_EQ(items.deleteMeasure, c.del);
        EXPECT_EQ(items.deleteSession, c.session);
        EXPECT_EQ(items.deleteBest, c.best);
    }
}

TEST(SignalStepping, WrapsOverCheckedRows) {
    // Five rows, rows 2 and 4 (indexes 1 and 3) checked.
    const ListRows rows = rowsOf("rRrRr");
    EXPECT_EQ(review::NextCheckedRow(rows, 3), 1);  // passes 5 and 1, wraps to 2
    EXPECT_EQ(review::PrevCheckedRow(rows, 1), 3);  // passes 1, wraps to 5, then 4
    EXPECT_EQ(review::NextCheckedRow(rows, 1), 3);
    const ListRows one = rowsOf("rrRrr");
    EXPECT_EQ(review::NextCheckedRow(one, 2), 2);  // round the whole list back to itself
    const ListRows none = rowsOf("rrrrr");
    EXPECT_EQ(review::PrevCheckedRow(none, 2), 2);
    const struct { const char* rows; int row; bool prev, next; } buttons[] = {
        {"rRrRr", 1, false, true}, {"rRrRr", 3, true, false}, {"rrRrr", 2, false, false}};
    for (const auto& b : buttons) {
        const auto s = review::SteppingButtonsFor(rowsOf(b.rows), b.row);
        EXPECT_EQ(s.prevEnabled, b.prev) << b.rows << b.row;
        EXPECT_EQ(s.nextEnabled, b.next) << b.rows << b.row;
    }
}

}  // namespace
