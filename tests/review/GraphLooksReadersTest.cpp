// One settings file, one look: the property dialogs, the review window and
// the reports read the graphs' colours alike, whatever the file holds.
#include "tests/review/ReviewFixture.h"

#include "charting/ChartText.h"
#include "charting/windows/ColourSwatch.h"
#include "charting/windows/frmDrawProp.h"
#include "charting/windows/frmPointsProp.h"
#include "reports/PageFrame.h"

#include <QFile>

namespace review_tests {
namespace {

// Stored colours carry red in the lowest byte: 3368601 is 0x336699 and becomes QColor(0x99, 0x66,
// 0x33). A swatch that is not found gives an invalid colour rather than a null access.
QColor swatch(const QWidget& dialog, const char* name) {
    const auto* s = dialog.findChild<charting::ColourSwatch*>(QString::fromLatin1(name));
    return s ? charting::ColourFromValue(s->colour()) : QColor();
}

// Colours by name, for messages that say which one differs.
using Named = std::vector<std::pair<const char*, QColor>>;

// Pairs are matched by position, so both lists must name their colours in the same order. The size
// check comes first because the loop uses one index for both.
void expectSame(const Named& shown, const Named& drawn, const char* reader) {
    ASSERT_EQ(shown.size(), drawn.size());
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(drawn[i].second.name(), shown[i].second.name()) << reader << ": " << shown[i].first;
}

// Keep this order in step with the list the test builds from the drawing dialog's swatches.
Named trendColours(const charting::TrendGraphLook& t) {
    return {{"chart", t.frame.chartColour}, {"plot", t.frame.plotColour}, {"line", t.frame.lineColour},
            {"left eye", t.leftEye.colour}, {"right eye", t.rightEye.colour}};
}

Named curveColours(const charting::SignalGraphLook& s) {
    return {{"curve A", s.curves[0].colour}, {"curve B", s.curves[1].colour}, {"curve C", s.curves[2].colour}};
}

class GraphLooksReaders : public ReviewWindowTest {};

// The dialogs' swatches serve as the reference; the window and the reports are each compared with
// them, on the same file.
TEST_F(GraphLooksReaders, EveryReaderGivesTheColoursTheDialogsShow) {
    // The plot colour is missing, negative or empty in three of the cases, and each time the
    // default grey (239, 239, 239) is expected.
    const struct {
        const char* what;
        QByteArray stored;
        QColor plot;  // the trend graph's plot area, as an anchor
    } cases[] = {
        {"a new user", "", QColor(239, 239, 239)},
        {"plain colours",
         "GraphBackColor=255\r\nGraphScaleBgColor=3368601\r\nGraphLineColor=65280\r\nLeftIconColor=16711680\r\n"
         "RightIconColor=0\r\nCurveABackColor=4660\r\nCurveBBackColor=16777215\r\nCurveCBackColor=1\r\n",
         QColor(0x99, 0x66, 0x33)},
        {"colours out of range",
         "GraphBackColor=16777216\r\nGraphScaleBgColor=-2147483633\r\nGraphLineColor=-5\r\nLeftIconColor=-1\r\n"
         "RightIconColor=99999999999\r\nCurveABackColor=1e300\r\nCurveBBackColor=-2147483643\r\n",
         QColor(239, 239, 239)},
        {"texts and fractions",
         "GraphBackColor=abc\r\nGraphScaleBgColor=\r\nGraphLineColor=255.5\r\nLeftIconColor=x1\r\n"
         "CurveCBackColor=12.5\r\nCurveABackColor= 65280\r\n",
         QColor(239, 239, 239)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile prefs(user + "Preferences.ini");
        // Truncating drops the keys of the case before; a leftover colour would hide how a missing
        // one is read.
        ASSERT_TRUE(prefs.open(QIODevice::WriteOnly | QIODevice::Truncate));
        prefs.write("[Graphics Properties]\r\n" + c.stored);
        // Closing flushes the text to disk before the first reader opens the file.
        prefs.close();

        charting::frmDrawProp drawing(context, prompts, forms);
        drawing.LoadValues();
        const Named trendShown = {{"chart", swatch(drawing, "picBackcolor")},
                                  {"plot", swatch(drawing, "picScaleBg")},
                                  {"line", swatch(drawing, "picLineColor")},
                                  {"left eye", swatch(drawing, "picIconColorL")},
                                  {"right eye", swatch(drawing, "picIconColorR")}};
        // Agreement alone would also hold if all readers made the same mistake, so one colour is
        // checked against a fixed value.
        EXPECT_EQ(trendShown[1].second.name(), c.plot.name());
        charting::frmPointsProp points(context, prompts, forms);
        const Named curvesShown = {{"curve A", swatch(points, "picCurveColorA")},
                                   {"curve B", swatch(points, "picCurveColorB")},
                                   {"curve C", swatch(points, "picCurveColorC")}};

        // Opened anew in each pass, after the file is written, so that the window's preferences
        // come from this case. No measure is needed for that.
        open(patient);
        const review::GraphPreferences& review = win().preferences();
        expectSame(trendShown, trendColours(review.trend), "review window");
        expectSame(curvesShown, curveColours(review.waveform), "review window");

        // Loaded separately from the window's preferences, so this compares a second reading of
        // the file and not a copy of the first.
        const reports::ReportSetup report = reports::LoadReportSetup(context, true);
        expectSame(trendShown, trendColours(report.trend), "reports");
        expectSame(curvesShown, curveColours(report.waveform), "reports");
    }
}

}  // namespace
}  // namespace review_tests
