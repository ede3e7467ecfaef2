// Where a cascade puts windows of given sizes in a free area, 24 a caption.
#include "widgets/CascadeLayout.h"

#include <gtest/gtest.h>

namespace {

// Compares rectangles as text, so that a failure reads like (306,24) 251x227.
std::string text(const QRect& r) {
    return QStringLiteral("(%1,%2) %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

}  // namespace

// Each window moves one caption right and down from the one before, and loses whatever would pass
// the area's edge.
TEST(CascadeLayout, WindowsKeepTheirSizesAndStepDownTheFreeAreaOrGiveUpOrStartOver) {
    const QSize need(160, 120), made(449, 329);
    // In the rows that shrink, 500 - 24 leaves a width of 476, and 180 - 24 and 180 - 48 leave
    // heights of 156 and 132. The next would be 108, under the needed 120, so it returns to the
    // corner. In the last row 90 is under 120 too, so the made size is used, cut to the area's 100
    // and then raised to 120.
    const struct {
        const char* what;
        QRect area;
        std::vector<QSize> sizes;
        std::vector<QRect> places;
    } cases[] = {
        {"beside a panel 282 wide", QRect(282, 0, 502, 455), {{251, 227}, {251, 227}},
         {QRect(282, 0, 251, 227), QRect(306, 24, 251, 227)}},
        {"a stub gets the size it was made with", QRect(0, 0, 800, 600), {{48, 28}}, {QRect(0, 0, 449, 329)}},
        {"too large for the area: bounded by it", QRect(0, 0, 400, 300), {{900, 700}}, {QRect(0, 0, 400, 300)}},
        {"running past the right edge: gives up the rest", QRect(0, 0, 500, 600), {{480, 200}, {480, 200}},
         {QRect(0, 0, 480, 200), QRect(24, 24, 476, 200)}},
        {"no room left for its contents: starts over at the corner", QRect(0, 0, 500, 180),
         {{300, 170}, {300, 170}, {300, 170}, {300, 170}},
         {QRect(0, 0, 300, 170), QRect(24, 24, 300, 156), QRect(48, 48, 300, 132), QRect(0, 0, 300, 170)}},
        {"an area lower than the contents need: the need wins", QRect(0, 0, 500, 100), {{300, 90}},
         {QRect(0, 0, 449, 120)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<app::CascadeWindow> windows;
        for (const QSize& size : c.sizes) windows.push_back({size, made, need});
        const std::vector<QRect> places = app::CascadePlaces(c.area, windows, 24);
        // Stops here on a different count, because the loop below indexes both lists by the same
        // number.
        ASSERT_EQ(places.size(), c.places.size());
        for (size_t i = 0; i < places.size(); ++i) EXPECT_EQ(text(places[i]), text(c.places[i])) << i;
    }
}
