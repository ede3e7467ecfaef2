/*
 * Checks where touch popups land on a screen, and how a date is split into columns and changed one
 * part at a time. Positions are computed from plain rectangles, so no window is shown. The date
 * checks keep two rules apart: StepAllowed only says whether a step may be tried, while WithPart
 * says whether the date it leads to exists and lies in the range.
 */
#include "touchui/DateParts.h"
#include "touchui/Placement.h"

#include <gtest/gtest.h>

using namespace touchui;

namespace {
const QRect Screen(0, 0, 1024, 768);
const QSize Keyboard(536, 200);
}  // namespace

TEST(KeyboardPosition, CentredBelowTheBoxOrAboveItNearTheBottom) {
    const int gap = PopupGap();
    const QRect box(100, 200, 150, 21);
    // The keyboard is centred on the screen and not on the box, so x is 244 here and for the low
    // box too. The box ends at 200 + 21 = 221, and the gap counts from there.
    EXPECT_EQ(KeyboardPosition(Screen, box, Keyboard), QPoint((1024 - 536) / 2, 221 + gap));
    const QRect low(100, 700, 150, 21);
    // Below this box the keyboard would end at 721 + gap + 200, past 768, so it stands a gap above
    // the box's top at 700.
    EXPECT_EQ(KeyboardPosition(Screen, low, Keyboard), QPoint((1024 - 536) / 2, 700 - gap - 200));
    // A screen that does not start at 0 (a second monitor) and a box so high that
    // the keyboard would go above the screen: it stays whole on the screen.
    const QRect right(1024, 0, 800, 300);
    // Below, 171 + gap + 200 is past 300; above, 150 - gap - 200 is negative. Staying on the
    // screen wins over leaving the box uncovered.
    const QPoint p = KeyboardPosition(right, QRect(1100, 150, 100, 21), Keyboard);
    EXPECT_EQ(p.x(), 1024 + (800 - 536) / 2);
    EXPECT_EQ(p.y(), 0) << "no room below, and above it is held at the top edge of the screen";
}

TEST(BesidePosition, LeftOfTheControlNearTheRightEdgeAndAboveItNearTheBottom) {
    const int gap = PopupGap();
    const QSize popup(152, 104);
    // Each axis flips on its own. At x 100 the popup starts 2 inside the control's left edge; at
    // 950 it would end at 952 + 152 = 1104, past 1024, so it goes a gap to the left, without the
    // 2.
    const struct { QRect control; QPoint at; } cases[] = {
        {QRect(100, 200, 40, 29), QPoint(102, 229 + gap)},
        {QRect(950, 200, 40, 29), QPoint(950 - gap - 152, 229 + gap)},
        {QRect(100, 700, 40, 29), QPoint(102, 700 - gap - 104)},
        {QRect(950, 700, 40, 29), QPoint(950 - gap - 152, 700 - gap - 104)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BesidePosition(Screen, c.control, popup, 2), c.at) << c.control.x() << "," << c.control.y();
}

TEST(DateColumnsFor, FollowsTheShortDatePatternAndFallsBackToMonthDayYear) {
    // The numbers are column positions from the left. The last four rows fall back: no day, an
    // empty pattern, an empty separator, and a year in the middle.
    const struct { QString pattern, separator; int month, day, year; const char* first; } cases[] = {
        {"M/d/yyyy", "/", 0, 1, 2, "MM"},   {"dd.MM.yyyy", ".", 1, 0, 2, "DD"},
        {"yyyy-MM-dd", "-", 1, 2, 0, "YYYY"}, {"d. M. yyyy", ".", 1, 0, 2, "DD"},
        {"dd/MM/yy", "/", 1, 0, 2, "DD"},   {"yyyy-MM", "-", 0, 1, 2, "MM"},
        {"", "/", 0, 1, 2, "MM"},           {"M/d/yyyy", "", 0, 1, 2, "MM"},
        {"MM-yyyy-dd", "-", 0, 1, 2, "MM"},
    };
    for (const auto& c : cases) {
        const DateColumns columns = DateColumnsFor(c.pattern, c.separator);
        EXPECT_EQ(columns.monthIndex, c.month) << c.pattern.toStdString();
        EXPECT_EQ(columns.dayIndex, c.day) << c.pattern.toStdString();
        EXPECT_EQ(columns.yearIndex, c.year) << c.pattern.toStdString();
        EXPECT_EQ(columns.captions[0], c.first) << c.pattern.toStdString();
    }
}

TEST(DateParts, StepsStopAtTheEndsOfEachPartAndTheFieldRange) {
    // The day's upper end is 31 whatever the month, so 31 March stops while 30 April may still
    // try.
    const struct { QDate date; DatePart part; int direction; bool allowed; } cases[] = {
        {QDate(2005, 3, 31), DatePart::Day, +1, false},   {QDate(2005, 3, 1), DatePart::Day, -1, false},
        {QDate(2005, 12, 7), DatePart::Month, +1, false}, {QDate(2005, 1, 7), DatePart::Month, -1, false},
        {QDate(9999, 6, 1), DatePart::Year, +1, false},   {QDate(1601, 6, 1), DatePart::Year, -1, false},
        {QDate(1601, 1, 2), DatePart::Day, -1, true},     {QDate(1601, 2, 1), DatePart::Month, -1, true},
        // No calendar date: the step is tried and the field refuses it.
        {QDate(2005, 4, 30), DatePart::Day, +1, true},    {QDate(2004, 2, 29), DatePart::Year, +1, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StepAllowed(c.date, c.part, c.direction, EarliestDate, LatestDate), c.allowed)
            << c.date.toString(Qt::ISODate).toStdString() << " " << int(c.part) << " " << c.direction;

    // An impossible date gives no result instead of the nearest one: 31 January moved to month 2
    // is not pulled back to the 28th.
    EXPECT_FALSE(WithPart(QDate(2005, 4, 30), DatePart::Day, 31, EarliestDate, LatestDate));
    EXPECT_FALSE(WithPart(QDate(2004, 2, 29), DatePart::Year, 2005, EarliestDate, LatestDate));
    EXPECT_FALSE(WithPart(QDate(2005, 1, 31), DatePart::Month, 2, EarliestDate, LatestDate));
    EXPECT_FALSE(WithPart(QDate(2005, 1, 31), DatePart::Month, 13, EarliestDate, LatestDate));
    EXPECT_FALSE(WithPart(QDate(2005, 1, 31), DatePart::Year, 1600, EarliestDate, LatestDate));
    EXPECT_EQ(WithPart(QDate(2005, 1, 31), DatePart::Day, 5, EarliestDate, LatestDate), QDate(2005, 1, 5));
}
