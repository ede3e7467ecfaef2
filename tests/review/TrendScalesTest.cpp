/*
 * Checks how the review's plots get their axes and how their settings are read from ini files. The
 * scale tests first fill a PlotScales through SetPlotScales and then pass points to
 * CheckOutOfScale, which gives back a larger scale, or nothing when the points fit. The preference
 * tests write a settings file into a temporary folder, load it and compare what bad or absent
 * values turn into. The tests share no state, so their order does not matter.
 */
#include "review/GraphPreferences.h"

#include "charting/Series.h"
#include "core/AppContext.h"
#include "core/SettingsCatalog.h"
#include "review/PlotScales.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using review::PlotAxes;
using review::PlotScales;

TEST(PlotScales, ByDateAxisGrowsWithTheCheckedDays) {
    // The first day counts as day 1, so days 365 apart need an axis up to 366. A short span such
    // as 9 days keeps the 360 range. The step widens with the range: 366 keeps 30, 400 takes 60
    // and 800 takes 90.
    const struct { int days, xMax, xStep; } cases[] = {{9, 360, 30}, {365, 366, 30}, {399, 400, 60}, {799, 800, 90}};
    const QDate first(2023, 1, 10);
    for (const auto& c : cases) {
        PlotScales s;
        review::SetPlotScales(s, {"TIME", "IOPG"}, false, first, first.addDays(c.days), true);
        EXPECT_EQ(s.XMax, c.xMax) << c.days;
        EXPECT_EQ(s.XStep, c.xStep) << c.days;
        EXPECT_EQ(s.XMaxDefault, c.xMax) << c.days;
        EXPECT_EQ(s.XTitle, "Time (Days)");
        EXPECT_EQ(s.YMax, 60);
        EXPECT_EQ(s.YStep, 2);
    }
    PlotScales s;
    // With the third argument true the axis shows the time of day, so it spans 24 hours whatever
    // the dates are.
    review::SetPlotScales(s, {"TIME", "CH"}, true, first, first, true);
    EXPECT_EQ(s.XMax, 24);
    EXPECT_EQ(s.XStep, 1);
    EXPECT_EQ(s.XTitle, "Time (Hours)");
    EXPECT_EQ(s.YTitle, "CH");
    // A value the defaults would not give, so that it would be lost if the next call set the
    // ranges again.
    s.XMax = 99;
    review::SetPlotScales(s, {"TIME", "CRF"}, true, first, first, false);  // titles only
    EXPECT_EQ(s.XMax, 99);
    EXPECT_EQ(s.YTitle, "CRF");
}

TEST(PlotScales, FittedScaleTakesTheLargerOvershoot) {
    // The new maximum is the whole part of the value plus one: 72.4 gives 73, but 27 gives 28 too.
    // The step grows by the same ratio as the overshoot, for example 2 x 72.4 / 60 = 2.41, and is
    // then rounded to a whole number.
    const struct { const char* y; float x, value; int yMax, yStep; } cases[] = {
        {"IOPG", 300, 72.4f, 73, 2},  // ry 1.2067: step "2.4" gives 2
        {"CH", 10, 27, 28, 2},        // step "1.5" gives 2
        {"CRF", 10, 50, 51, 2},       // step "2.5" gives 2 (halves to even)
        // Steps a hair above a half: 2 x 1.725 and 1 x 3.45 are both the double
        // 3.4500000000000002, which reads "3.5" and gives 4.
        {"IOPG", 300, 103.5f, 104, 4},
        {"CRF", 10, 69, 70, 4},
    };
    for (const auto& c : cases) {
        PlotScales s;
        review::SetPlotScales(s, {"TIME", c.y}, false, QDate(2024, 1, 1), QDate(2024, 1, 1), true);
        // The first point lies inside the scale; the second one carries the overshoot.
        const analysis::CurvePoint points[2] = {{1, 1}, {c.x, c.value}};
        const auto f = review::CheckOutOfScale(points, s, true);
        ASSERT_TRUE(f.has_value()) << c.y;
        EXPECT_EQ(f->YMax, c.yMax) << c.y;
        EXPECT_EQ(f->YStep, c.yStep) << c.y;
        EXPECT_EQ(f->XMax, 360) << c.y;  // a time axis keeps its range
        EXPECT_EQ(f->XStep, 30) << c.y;
    }
    PlotScales s;
    review::SetPlotScales(s, {"IOPCC", "IOPG"}, false, {}, {}, true);
    // Without a time axis both axes follow the larger ratio. Here 90 / 60 = 1.5, so Y also ends at
    // 91 although its point is just 30, and its step goes from 2 to 3.
    const analysis::CurvePoint scatter[1] = {{90, 30}};  // X overshoots 1.5 times
    const auto f = review::CheckOutOfScale(scatter, s, false);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->XMax, 91);
    EXPECT_EQ(f->XStep, 6);
    EXPECT_EQ(f->YMax, 91);
    EXPECT_EQ(f->YStep, 3);
    // A point exactly on the Y limit of 60 still fits, and an empty list of points asks for no new
    // scale.
    const analysis::CurvePoint inside[1] = {{59, 60}};
    EXPECT_FALSE(review::CheckOutOfScale(inside, s, false).has_value());
    EXPECT_FALSE(review::CheckOutOfScale({}, s, false).has_value());
}

TEST(PlotScales, PointsOnTheTimeAxis) {
    const QDate first(2024, 3, 3);
    // By date the value is the day number counted from 1, and the time is ignored: March 10 is 10
    // - 3 + 1 = 8. By hour the date is ignored, and 14:45 becomes 14 + 45 / 60 = 14.75.
    EXPECT_EQ(review::TimeAxisValue(QDateTime(QDate(2024, 3, 3), QTime(8, 0)), first, false), 1.0f);
    EXPECT_EQ(review::TimeAxisValue(QDateTime(QDate(2024, 3, 10), QTime(8, 0)), first, false), 8.0f);
    EXPECT_EQ(review::TimeAxisValue(QDateTime(QDate(2024, 3, 10), QTime(14, 45)), first, true), 14.75f);
}

TEST(GraphPreferences, FallbacksForBadValues) {
    QTemporaryDir dir;
    app::AppContext ctx;
    ctx.UserDataFolder = dir.path();
    const QString path = app::PreferencesFilePath(ctx);
    constexpr int triangle = charting::msTriangle, dot = charting::msDot;
    // A line width of 3 carries over to the markers, while 5 widens the frame and leaves the
    // markers at 2. Shapes 3 and -1 both end as the triangle. Colour 65280 is 0x00FF00, pure
    // green; -1 and 16777216, one past the largest 24-bit colour, give blue.
    const struct { const char* text; int frame, markers, leftMarker; QColor rightColour; } cases[] = {
        {"", 1, 2, triangle, Qt::blue},
        {"GraphLineWidth=5\r\n", 5, 2, triangle, Qt::blue},
        {"GraphLineWidth=3\r\nLeftIconShape=3\r\nRightIconColor=-1\r\n", 3, 3, triangle, Qt::blue},
        {"LeftIconShape=-1\r\nRightIconColor=16777216\r\n", 1, 2, triangle, Qt::blue},
        {"LeftIconShape=2\r\nRightIconColor=65280\r\n", 1, 2, dot, Qt::green},
    };
    for (const auto& c : cases) {
        QFile f(path);
        // The cases reuse one path, so the file is emptied first; otherwise settings of the case
        // before could remain. It is closed before loading so that the text is really on disk.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("[Graphics Properties]\r\n") + c.text);
        f.close();
        const review::GraphPreferences p = review::LoadGraphPreferences(ctx);
        EXPECT_EQ(p.trend.frame.lineWidth, c.frame) << c.text;
        EXPECT_EQ(p.trend.markerWidth, c.markers) << c.text;
        EXPECT_EQ(p.trend.leftEye.shape, c.leftMarker) << c.text;
        EXPECT_EQ(p.trend.rightEye.colour, c.rightColour) << c.text;
    }
}

TEST(GraphPreferences, PlotListAndDefaultPlot) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Settings.ini");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Keys 001 and 000 are swapped on purpose: the list follows the key numbers, not the order in
    // the file. The empty entry 004 adds no plot.
    f.write("[PlotOptions]\r\n001=IOPcc\r\n000=IOPg\r\n002=CH\r\n003=CRF\r\n004=\r\n");
    f.close();
    // The default is an index into the list. With four plots, 7 is out of range and becomes 0,
    // while 3, the last index, is kept.
    int graphDefault = 7;
    EXPECT_EQ(review::LoadPlotList(path, graphDefault), (QStringList{"IOPg", "IOPcc", "CH", "CRF"}));
    EXPECT_EQ(graphDefault, 0);
    graphDefault = 3;
    review::LoadPlotList(path, graphDefault);
    EXPECT_EQ(graphDefault, 3);
}

}  // namespace
