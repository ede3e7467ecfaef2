/*
 * Checks that the graphs are drawn with the same colours, widths and shapes that the property
 * dialogs show for the same stored preferences. Each comparison writes a preferences file, lets a
 * dialog load it, reads the look from the same settings and compares the two control by control.
 * The dialogs and the look readers must therefore agree on defaults and on what happens to
 * unusable values; a change to one side alone fails here. A first test fixes the defaults
 * themselves, since two sides that are wrong in the same way would still agree.
 */
#include "charting/Series.h"
#include "charting/windows/ColourSwatch.h"
#include "charting/ChartText.h"
#include "charting/GraphLooks.h"
#include "charting/GraphSettings.h"
#include "charting/windows/UpDownControl.h"
#include "charting/windows/frmDrawProp.h"
#include "charting/windows/frmPointsProp.h"
#include "core/FormRegistry.h"

#include "tests/charting/GraphDialogTestSupport.h"

#include <QCheckBox>

using namespace graph_dialog_tests;

namespace {

class GraphLooks : public GraphDialogTest {
protected:
    // The swatch holds a colour number while the looks hold a QColor, so the number is converted
    // before the two are compared.
    static QColor swatch(QWidget* dlg, const QString& name) {
        return charting::ColourFromValue(control<charting::ColourSwatch>(dlg, name)->colour());
    }
    static int upDown(QWidget* dlg, const QString& name) {
        return control<charting::UpDownControl>(dlg, name)->value();
    }
    static bool checked(QWidget* dlg, const QString& name) {
        return control<QCheckBox>(dlg, name)->isChecked();
    }
};

// Stored files from a new user's to one full of values the graphs cannot use.
const QByteArray storedFiles[] = {
    "",
    "[Graphics Properties]\nGraphLineWidth=4\nLeftIconShape=1\nRightIconFilled=1\n"
    "GraphBackColor=255\nGraphCurveLineWidth=5\nCurveBWidth=7\nCurveANodeShape=0\n"
    "CurveANodeFilled=1\nCurveCBackColor=4660\n",
    "[Graphics Properties]\nGraphLineWidth=9\nLeftIconShape=-1\nRightIconShape=2\n"
    "GraphScaleBgColor=-2147483633\nRightIconColor=16777216\nGraphCurveLineWidth=0\n"
    "CurveAWidth=11\nCurveBNodeShape=3\nCurveCBackColor=-1\n",
};

}  // namespace

TEST_F(GraphLooks, ANewUsersGraphsAreDrawnWithTheDefaults) {
    // No preferences are written beforehand, so what comes back are the defaults.
    const charting::TrendGraphLook trend = charting::ReadTrendGraphLook(app::appContext());
    EXPECT_EQ(trend.frame.chartColour, QColor(Qt::white));
    EXPECT_EQ(trend.frame.plotColour, QColor(239, 239, 239));
    EXPECT_EQ(trend.frame.lineColour, QColor(Qt::black));
    EXPECT_EQ(trend.frame.lineWidth, 1);  // the width the drawing dialog shows a new user
    EXPECT_EQ(trend.leftEye.shape, charting::msTriangle);
    EXPECT_EQ(trend.leftEye.colour, QColor(Qt::red));
    EXPECT_EQ(trend.rightEye.colour, QColor(Qt::blue));

    const charting::SignalGraphLook signal = charting::ReadSignalGraphLook(app::appContext());
    EXPECT_EQ(signal.frame.lineWidth, 1);
    // In the order of curves A, B and C.
    const QColor traces[] = {Qt::green, Qt::red, Qt::blue};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(signal.curves[i].colour, traces[i]) << i;
        EXPECT_EQ(signal.curves[i].width, 2) << i;
        EXPECT_EQ(signal.curves[i].marker.shape, charting::msDot) << i;
        EXPECT_EQ(signal.curves[i].marker.colour, traces[i]) << i;
        EXPECT_FALSE(signal.curves[i].marker.filled) << i;
    }
}

TEST_F(GraphLooks, TheTrendGraphIsDrawnWithWhatTheDrawingDialogShows) {
    for (const QByteArray& stored : storedFiles) {
        SCOPED_TRACE(stored.toStdString());
        // Must come before the dialog and the look are made from it. The list holds an empty file,
        // one with usable values and one with values out of range, such as a line width of 9 or a
        // colour of 16777216.
        writeRaw(preferencesPath(), stored);
        // Declared before the dialog so that it is destroyed after it; the dialog is handed this
        // registry.
        app::FormRegistry forms;
        charting::frmDrawProp dlg(app::appContext(), app::prompts(), forms);
        // This dialog fills its controls only on this call, unlike the points dialog.
        dlg.LoadValues();
        const charting::TrendGraphLook look = charting::ReadTrendGraphLook(app::appContext());
        // The second file stores 4 for this graph and 5 for the signal graph under a different
        // key, so a reader that mixed up the two keys would be noticed.
        EXPECT_EQ(look.frame.lineWidth, upDown(&dlg, "updLineWidth"));
        EXPECT_EQ(look.frame.chartColour, swatch(&dlg, "picBackcolor"));
        EXPECT_EQ(look.frame.plotColour, swatch(&dlg, "picScaleBg"));
        EXPECT_EQ(look.frame.lineColour, swatch(&dlg, "picLineColor"));
        EXPECT_EQ(look.rightEye.colour, swatch(&dlg, "picIconColorR"));
        EXPECT_EQ(look.rightEye.filled, checked(&dlg, "chkIconFilledR"));
        // "Triangle" and "Circle" are the plotter's triangle and circle; a
        // stored 2, which the list cannot show (it shows "Triangle"), stays
        // the dot the review window and the reports have always drawn.
        const auto drawn = [&](const char* list, const app::SettingKey& key) {
            if (app::ReadNumberSetting(app::appContext(), key) == 2) return int(charting::msDot);
            // Indexed by list entry. A stored 1 shows entry 1 and is drawn as a circle; a stored
            // -1 shows entry 0 and is drawn as a triangle.
            const int shapes[] = {charting::msTriangle, charting::msCircle};
            return shapes[control<QComboBox>(&dlg, list)->currentIndex()];
        };
        EXPECT_EQ(look.leftEye.shape, drawn("cboIconShapeL", app::settings::LeftIconShape));
        EXPECT_EQ(look.rightEye.shape, drawn("cboIconShapeR", app::settings::RightIconShape));
    }
}

TEST_F(GraphLooks, TheSignalGraphIsDrawnWithWhatThePointsDialogShows) {
    for (const QByteArray& stored : storedFiles) {
        SCOPED_TRACE(stored.toStdString());
        writeRaw(preferencesPath(), stored);
        app::FormRegistry forms;
        charting::frmPointsProp dlg(app::appContext(), app::prompts(), forms);  // reads its settings as it is made
        const charting::SignalGraphLook look = charting::ReadSignalGraphLook(app::appContext());
        // The control has the same name as in the drawing dialog, but its value comes from
        // GraphCurveLineWidth.
        EXPECT_EQ(look.frame.lineWidth, upDown(&dlg, "updLineWidth"));
        EXPECT_EQ(look.frame.chartColour, swatch(&dlg, "picBackcolor"));
        EXPECT_EQ(look.frame.plotColour, swatch(&dlg, "picScaleBg"));
        for (int i = 0; i < 3; ++i) {
            // Gives "A", "B" and "C", the endings of the control names for curves 0 to 2.
            const QString c = QString(QChar('A' + i));
            const charting::CurveLook& curve = look.curves[static_cast<size_t>(i)];
            EXPECT_EQ(curve.colour, swatch(&dlg, "picCurveColor" + c)) << i;
            EXPECT_EQ(curve.width, upDown(&dlg, "updCurveWidth" + c)) << i;
            // Here the list index is compared with the shape number directly, with no table
            // between them. The entries Square, Circle and Point must keep the order of the
            // plotter's shape numbers, in which the dot is 2.
            EXPECT_EQ(curve.marker.shape, control<QComboBox>(&dlg, "cboNodeShape" + c)->currentIndex()) << i;
            EXPECT_EQ(curve.marker.filled, checked(&dlg, "chkNodeFilled" + c)) << i;
        }
    }
}
