#include "review/windows/Shape.h"
#include "review/windows/TitleBar.h"

#include "core/Twips.h"
#include "tests/support/PersonClick.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A bar as a window lays it out: its settings first, then its place (the
// first resize fixes its full height), then shown.
struct PlacedBar {
    QWidget host;
    TitleBar* bar = new TitleBar(&host);
    PlacedBar(bool expanded, bool reversed, int buttonSize, int align, int heightTwips) {
        host.resize(600, 400);
        bar->setCaption("Notes");
        bar->setButtonSize(buttonSize);
        bar->setButtonAlign(align);
        bar->setExpandReversed(reversed);
        bar->setExpanded(expanded);
        bar->setGeometry(0, 0, app::TwipsToPixels(6000), app::TwipsToPixels(heightTwips));
        host.show();
        QApplication::processEvents();
    }
    [[nodiscard]] bool press() { return testing_support::clickAsPerson(bar->findChild<QToolButton*>("cmdExpand")); }
};

TEST(TitleBar, OpensCollapsedAndExpandsToItsPlacedHeight) {
    PlacedBar p(false, true, 450, 0, 3090);
    EXPECT_EQ(p.bar->CurrentHeight(), 450);
    EXPECT_EQ(p.bar->height(), app::TwipsToPixels(450));
    QSignalSpy expand(p.bar, &TitleBar::Expand);
    ASSERT_TRUE(p.press());
    EXPECT_TRUE(p.bar->Expanded());
    EXPECT_EQ(p.bar->CurrentHeight(), 3090);
    EXPECT_EQ(p.bar->height(), app::TwipsToPixels(3090));
    ASSERT_EQ(expand.count(), 1);
    EXPECT_TRUE(expand.at(0).at(0).toBool());
    ASSERT_TRUE(p.press());
    EXPECT_EQ(p.bar->height(), app::TwipsToPixels(450));
    EXPECT_FALSE(expand.at(1).at(0).toBool());
}

// A window may lay a folded bar out at its CurrentHeight before the window
// first shows, when the bar has not yet heard of the height it was placed at;
// unfolded, it takes that height all the same.
TEST(TitleBar, UnfoldsToItsPlacedHeightWhenFoldedByItsWindowBeforeShowing) {
    QWidget host;
    host.resize(600, 400);
    auto* bar = new TitleBar(&host);
    bar->setButtonSize(450);
    bar->setExpanded(false);
    bar->setGeometry(0, 0, 500, app::TwipsToPixels(900));
    bar->setGeometry(0, 300, 500, app::TwipsToPixels(bar->CurrentHeight()));
    host.show();
    QApplication::processEvents();
    EXPECT_EQ(bar->height(), app::TwipsToPixels(450));
    ASSERT_TRUE(testing_support::clickAsPerson(bar->findChild<QToolButton*>("cmdExpand")));
    EXPECT_TRUE(bar->Expanded());
    EXPECT_EQ(bar->CurrentHeight(), 900);
    EXPECT_EQ(bar->height(), app::TwipsToPixels(900));
}

TEST(TitleBar, PictureFollowsStateAndReversal) {
    // Picture 1 shows when Expanded equals ExpandReversed; it changes only with a state change.
    const struct { bool reversed; int atOpen, afterFirst, afterSecond; } cases[] = {
        {false, 0, 0, 1},  // opens collapsed, yet picture 0 until its first state change
        {true, 0, 1, 0},   // expanded shows picture 1, collapsed picture 0
    };
    for (const auto& c : cases) {
        PlacedBar p(false, c.reversed, 450, 0, 2000);
        EXPECT_EQ(p.bar->buttonPicture(), c.atOpen) << c.reversed;
        ASSERT_TRUE(p.press());  // expanded
        EXPECT_EQ(p.bar->buttonPicture(), c.afterFirst) << c.reversed;
        ASSERT_TRUE(p.press());  // collapsed
        EXPECT_EQ(p.bar->buttonPicture(), c.afterSecond) << c.reversed;
    }
}

TEST(TitleBar, LaysOutButtonCaptionAndRule) {
    PlacedBar left(true, false, 300, 0, 900);
    const QRect caption = left.bar->captionRect();
    EXPECT_EQ(left.bar->buttonRect().left(), 0);
    EXPECT_EQ(caption.left(), 300 + 120);
    EXPECT_EQ(left.bar->rule(0).x1(), caption.left() + caption.width() + 120);
    EXPECT_EQ(left.bar->rule(0).x2(), 6000 - 30);
    EXPECT_EQ(left.bar->rule(1).x1(), left.bar->rule(0).x1() + 15);
    EXPECT_EQ(left.bar->rule(1).y1(), left.bar->rule(0).y1() + 15);

    PlacedBar right(true, false, 300, 1, 900);
    EXPECT_EQ(right.bar->buttonRect().left(), 6000 - 300 - 120);
    EXPECT_EQ(right.bar->captionRect().left(), 0);
    EXPECT_EQ(right.bar->rule(0).x2(), 6000 - 300 - 150);
}

TEST(TitleBar, CentresTheSmallerOfButtonAndCaption) {
    PlacedBar big(true, false, 600, 0, 900);  // button higher than the caption
    EXPECT_EQ(big.bar->buttonRect().top(), 0);
    EXPECT_EQ(big.bar->captionRect().top(), (600 - big.bar->captionRect().height()) / 2);
    PlacedBar small(true, false, 90, 0, 900);  // caption higher than the button
    EXPECT_EQ(small.bar->captionRect().top(), 0);
    EXPECT_EQ(small.bar->buttonRect().top(), (small.bar->captionRect().height() - 90) / 2);
    EXPECT_EQ(small.bar->rule(0).y1(), small.bar->buttonRect().top() + 45);
}

struct ShownShape {
    QWidget host;
    Shape* shape = new Shape(&host);
    explicit ShownShape(int kind) {
        host.resize(200, 200);
        shape->setGeometry(10, 10, 100, 100);
        shape->setBorderWidth(2);
        shape->setShape(kind);
        host.show();
        QApplication::processEvents();
    }
};

TEST(Shape, CircleAndTriangleAtBorderTwo) {
    ShownShape circle(Shape::Circle);
    EXPECT_EQ(circle.shape->outlineRect(), QRect(1, 1, 98, 98));
    ShownShape triangle(Shape::Triangle);
    EXPECT_EQ(triangle.shape->triangleLine(0), QLine(1, 98, 98, 98));  // base
    EXPECT_EQ(triangle.shape->triangleLine(1), QLine(1, 98, 49, 2));   // left side to the apex
    EXPECT_EQ(triangle.shape->triangleLine(2), QLine(49, 2, 98, 98));  // right side
}

TEST(Shape, LaysOutOnlyWhenShownAndOnlyForChanges) {
    ShownShape s(Shape::Circle);
    const int layouts = s.shape->layoutCount();
    s.shape->setShape(Shape::Circle);
    EXPECT_EQ(s.shape->layoutCount(), layouts);
    s.shape->hide();
    s.shape->setShape(Shape::Triangle);
    s.shape->setBorderColor(255);
    EXPECT_EQ(s.shape->layoutCount(), layouts);
    EXPECT_EQ(s.shape->shape(), Shape::Triangle);
    s.shape->show();
    EXPECT_EQ(s.shape->layoutCount(), layouts + 1);
    EXPECT_EQ(s.shape->triangleLine(0), QLine(1, 98, 98, 98));
}

}  // namespace
