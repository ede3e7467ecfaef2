/*
 * Drives the two graph property dialogs as a user would, with clicks, keys and scripted colour
 * choices, and checks what they show, refuse and store. A test writes a preferences file or leaves
 * it absent, opens a dialog, works its controls and then reads the tag, the messages or the raw
 * file. An empty tag after closing means OK and "cancel" means the changes were dropped. The
 * drawing dialog loads its values on request, the points dialog while it is constructed. Controls
 * are found by name, so renaming one in a dialog breaks these tests.
 */
#include "charting/windows/ColourSwatch.h"
#include "charting/windows/UpDownControl.h"
#include "charting/windows/frmDrawProp.h"
#include "charting/windows/frmPointsProp.h"
#include "core/FormRegistry.h"

#include "tests/charting/GraphDialogTestSupport.h"

#include <QCheckBox>
#include <QPushButton>

#include <memory>

using charting::ColourSwatch;
using charting::UpDownControl;
using charting::frmDrawProp;
using charting::frmPointsProp;
using namespace graph_dialog_tests;

namespace {

// The drawing dialog's wording, matched to the letter. The points dialog words this message
// differently, so its test spells out its own text.
const QString notCompatibles = "The values are not compatibles.";
const QString stepY = "The Step Y value is too small.";
const QString stepX = "The Step X value is too small.";

class GraphPropertyDialogs : public GraphDialogTest {
protected:
    // The dialogs are handed this registry. As a member of the fixture it outlives those a test
    // holds in local variables.
    app::FormRegistry forms;
    std::unique_ptr<frmDrawProp> openDrawProp() {
        auto dlg = std::make_unique<frmDrawProp>(app::appContext(), app::prompts(), forms);
        // Without this call the controls would not show the stored settings. A test that needs
        // stats mode cannot use this helper, because the mode has to be set before loading.
        dlg->LoadValues();
        dlg->show();
        return dlg;
    }
    // As the signal window opens it: made and shown, nothing called between;
    // the dialog reads its settings as it is made.
    std::unique_ptr<frmPointsProp> openPointsProp() {
        auto dlg = std::make_unique<frmPointsProp>(app::appContext(), app::prompts(), forms);
        dlg->show();
        return dlg;
    }
    static void typeScale(QWidget* dlg, const QStringList& texts) {
        // The order in which each list of six texts is given: minimum, maximum and step of X, then
        // the same for Y.
        const char* boxes[] = {"txtMinX", "txtMaxX", "txtStepX", "txtMinY", "txtMaxY", "txtStepY"};
        for (int i = 0; i < 6; ++i) typeInto(control<QLineEdit>(dlg, boxes[i]), texts[i]);
    }
    static int colourOf(QWidget* dlg, const QString& swatch) {
        return control<ColourSwatch>(dlg, swatch)->colour();
    }
    static int valueOf(QWidget* dlg, const QString& upDown) {
        return control<UpDownControl>(dlg, upDown)->value();
    }
};

}  // namespace

TEST_F(GraphPropertyDialogs, OkTakesOnlyAScaleTheChartCanDraw) {
    // Each axis needs a maximum above its minimum and a step above 0 that is no larger than the
    // range. Only when both axes pass are the steps counted, and more than 50 is too many: 0 to
    // 100 by 2 gives 50 and passes, by 1 gives 100 and fails. In the last case the Y step equals
    // the whole range, which is allowed.
    const struct { QStringList boxes; QString message; } cases[] = {
        {{"0", "100", "2", "0", "100", "2"}, ""},          // exactly 50 steps an axis
        {{"0", "100", "1", "0", "100", "1"}, stepY},       // the Y axis is judged first
        {{"0", "100", "1", "0", "100", "2"}, stepX},
        {{"50", "50", "10", "0", "100", "10"}, notCompatibles},
        {{"0", "100", "10", "0", "100", "0"}, notCompatibles},
        {{"0", "10", "20", "0", "100", "10"}, notCompatibles},
        {{"100", "0", "10", "0", "100", "10"}, notCompatibles},
        {{"0", "100", "10", "0", "", "10"}, notCompatibles},   // an empty box reads 0
        {{"0", "100", "1", "0", "100", "200"}, notCompatibles},  // before the step counts
        {{"10", "9999", "999", "0", "5", "5"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.boxes.join(' ').toStdString());
        // An accepted case leaves a file behind. It has to go, since the file's existence is what
        // tells whether the next case wrote anything.
        QFile::remove(preferencesPath());
        script_.clear();
        auto dlg = openDrawProp();
        typeScale(dlg.get(), c.boxes);
        click(control<QPushButton>(dlg.get(), "cmdOK"));

        if (c.message.isEmpty()) {
            EXPECT_TRUE(script_.messages().isEmpty());
            // OK hides the dialog without destroying it, so the caller can still read the tag.
            EXPECT_EQ(dlg->tag(), "");
            EXPECT_FALSE(dlg->isVisible());
            EXPECT_TRUE(QFile::exists(preferencesPath()));
        } else {
            // An ASSERT, because the lines after it take the first shown message and there must be
            // one to take.
            ASSERT_EQ(script_.messages(), QStringList{c.message});
            EXPECT_EQ(script_.shown().front().icon, app::MsgIcon::Critical);
            EXPECT_EQ(script_.shown().front().buttons, app::MsgButtons::OK);
            EXPECT_TRUE(dlg->isVisible());                       // stays open ...
            EXPECT_EQ(control<QLineEdit>(dlg.get(), "txtMinX")->text(), c.boxes[0]);  // ... as it was
            EXPECT_FALSE(QFile::exists(preferencesPath()));    // and writes nothing
        }
    }
}

TEST_F(GraphPropertyDialogs, ThePointsDialogSaysCompatibleAndKeepsTheSameRules) {
    auto dlg = openPointsProp();
    // X runs from 0 to 0, an empty range.
    typeScale(dlg.get(), {"0", "0", "2", "0", "1000", "100"});
    click(control<QPushButton>(dlg.get(), "cmdOK"));
    EXPECT_EQ(script_.messages(), QStringList{"The values are not compatible."});

    script_.clear();
    // X is fine with 30 / 2 = 15 steps, but Y would need 1000 / 10 = 100. The dialog is still the
    // first one: a refusal leaves it open for another try.
    typeScale(dlg.get(), {"0", "30", "2", "0", "1000", "10"});
    click(control<QPushButton>(dlg.get(), "cmdOK"));
    EXPECT_EQ(script_.messages(), QStringList{stepY});

    script_.clear();
    typeScale(dlg.get(), {"0", "30", "2", "0", "1000", "100"});
    QTest::keyClick(control<QLineEdit>(dlg.get(), "txtStepY"), Qt::Key_Return);  // OK is the default
    EXPECT_TRUE(script_.messages().isEmpty());
    EXPECT_EQ(dlg->tag(), "");
    // Read after the dialog has closed, as its caller has to do: the scale is handed over by the
    // object and not through the preferences.
    const charting::UserScale s = dlg->scale();
    EXPECT_EQ(s.maxX, 30);
    EXPECT_EQ(s.stepY, 100);
}

TEST_F(GraphPropertyDialogs, ScaleBoxesTakeOnlyDigitsUpToTheirLength) {
    auto dlg = openDrawProp();
    auto* minX = control<QLineEdit>(dlg.get(), "txtMinX");
    auto* stepY = control<QLineEdit>(dlg.get(), "txtStepY");
    EXPECT_EQ(minX->text(), "0");
    EXPECT_EQ(control<QLineEdit>(dlg.get(), "txtMaxY")->text(), "100");
    EXPECT_EQ(stepY->text(), "10");

    // Characters are judged one at a time. The minus, the point and the letter are dropped, and of
    // the remaining digits 1523456 the box keeps the first four.
    typeInto(minX, "-1.5a23456");
    EXPECT_EQ(minX->text(), "1523");
    typeInto(stepY, "12345");
    EXPECT_EQ(stepY->text(), "123");
    // A full box still lets itself be edited.
    QTest::keyClick(stepY, Qt::Key_Backspace);
    EXPECT_EQ(stepY->text(), "12");
}

TEST_F(GraphPropertyDialogs, EachIsLoadedInTheHandedRegistryWhileItLives) {
    for (const char* name : {"frmDrawProp", "frmPointsProp"}) {
        std::unique_ptr<QWidget> dlg;
        // Both kinds of dialog are held through a QWidget pointer, which is enough here because
        // QWidget has a virtual destructor.
        if (QString(name) == "frmDrawProp") dlg = openDrawProp();
        else dlg = openPointsProp();
        EXPECT_TRUE(forms.IsFormLoaded(name)) << name;
        // Destroys the dialog. That ends its registration; merely hiding it is not what is tested
        // here.
        dlg.reset();
        EXPECT_FALSE(forms.IsFormLoaded(name)) << name;
    }
}

TEST_F(GraphPropertyDialogs, TheTabStripShowsOnePageAtATime) {
    auto dlg = openDrawProp();
    auto* scales = control<QWidget>(dlg.get(), "picTab(0)");
    auto* markers = control<QWidget>(dlg.get(), "picTab(1)");
    EXPECT_TRUE(scales->isVisible());
    EXPECT_FALSE(markers->isVisible());
    clickTab(control<QTabBar>(dlg.get(), "tbsDrawProp"), 1);
    EXPECT_FALSE(scales->isVisible());
    EXPECT_TRUE(markers->isVisible());
    // The pages lie on top of each other in one place, so showing both would let one cover the
    // other.
    EXPECT_EQ(markers->geometry(), scales->geometry());
    // This box stays hidden even while the second page is on show. Its stored state is loaded and
    // written back all the same.
    EXPECT_FALSE(control<QCheckBox>(dlg.get(), "chkIconFilledL")->isVisible());
}

TEST_F(GraphPropertyDialogs, DrawingDialogShowsTheDefaultsForANewUserAndForUnusableValues) {
    struct Expected {
        // Indexes into the shape lists: 0 is "Triangle" and 1 is "Circle".
        int shapeL, shapeR;
        bool filledL, filledR;
        int colourL, colourR, back, line, scaleBg, width;
    };
    // Text that is no number reads as 0, and then the usual range rules apply: "x" becomes colour
    // 0, which is valid, and "abc" becomes an unfilled icon. A number out of range gives the
    // default and not the nearest limit, so a line width of 9 becomes 1 and not 5. For the filled
    // flag any number but 0 counts as true, as the stored 5 shows.
    const struct { QByteArray stored; Expected e; } cases[] = {
        {"", {0, 0, false, false, 255, 16711680, 16777215, 0, 15724527, 1}},
        {"LeftIconShape=1\nRightIconShape=1\nLeftIconFilled=5\nRightIconFilled=0\n"
         "LeftIconColor=65280\nRightIconColor=0\nGraphBackColor=1\nGraphLineColor=2\n"
         "GraphScaleBgColor=16777215\nGraphLineWidth=5\n",
         {1, 1, true, false, 65280, 0, 1, 2, 16777215, 5}},
        {"LeftIconShape=2\nRightIconShape=-1\nLeftIconFilled=abc\nLeftIconColor=16777216\n"
         "RightIconColor=-1\nGraphBackColor=x\nGraphLineColor=-5\n"
         "GraphScaleBgColor=-2147483633\nGraphLineWidth=9\n",
         {0, 0, false, false, 255, 16711680, 0, 0, 15724527, 1}},  // "x" reads as 0: black
        {"GraphLineWidth=0\n", {0, 0, false, false, 255, 16711680, 16777215, 0, 15724527, 1}},
        {"GraphLineWidth=3\n", {0, 0, false, false, 255, 16711680, 16777215, 0, 15724527, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        // The section header goes in front of each case, so the first one tests a section without
        // keys and not a missing file.
        writeRaw(preferencesPath(), "[Graphics Properties]\n" + c.stored);
        auto dlg = openDrawProp();
        EXPECT_EQ(control<QComboBox>(dlg.get(), "cboIconShapeL")->currentIndex(), c.e.shapeL);
        EXPECT_EQ(control<QComboBox>(dlg.get(), "cboIconShapeR")->currentIndex(), c.e.shapeR);
        EXPECT_EQ(control<QCheckBox>(dlg.get(), "chkIconFilledL")->isChecked(), c.e.filledL);
        EXPECT_EQ(control<QCheckBox>(dlg.get(), "chkIconFilledR")->isChecked(), c.e.filledR);
        EXPECT_EQ(colourOf(dlg.get(), "picIconColorL"), c.e.colourL);
        EXPECT_EQ(colourOf(dlg.get(), "picIconColorR"), c.e.colourR);
        EXPECT_EQ(colourOf(dlg.get(), "picBackcolor"), c.e.back);
        EXPECT_EQ(colourOf(dlg.get(), "picLineColor"), c.e.line);
        EXPECT_EQ(colourOf(dlg.get(), "picScaleBg"), c.e.scaleBg);
        EXPECT_EQ(valueOf(dlg.get(), "updLineWidth"), c.e.width);
        // The text box beside the arrows has to follow the loaded value as well.
        EXPECT_EQ(control<QLineEdit>(dlg.get(), "txtLineWidth")->text(), QString::number(c.e.width));
        EXPECT_EQ(dlg->lineWidth(), c.e.width);
    }
}

TEST_F(GraphPropertyDialogs, OkWritesEveryKeyWithWhatTheDialogShows) {
    auto dlg = openDrawProp();
    // Raises the line width from its default of 1 to 2.
    click(control<QWidget>(dlg.get(), "updLineWidth")->findChild<QWidget*>("up"));
    // The answer is queued before the click that asks for it. 0x336699 is 3368601 in decimal,
    // which is how it appears in the file.
    script_.answerColor(0x00336699u);
    click(control<ColourSwatch>(dlg.get(), "picScaleBg"));
    // The marker controls sit on the second page, which must be in front before they can be used.
    clickTab(control<QTabBar>(dlg.get(), "tbsDrawProp"), 1);
    chooseItem(control<QComboBox>(dlg.get(), "cboIconShapeR"), 1);
    script_.answerColor(std::nullopt);  // a cancelled choice changes nothing
    click(control<ColourSwatch>(dlg.get(), "picIconColorL"));
    EXPECT_EQ(colourOf(dlg.get(), "picIconColorL"), 255);
    EXPECT_EQ(script_.unansweredCount(), 0);
    // The whole file is compared below, not single keys. Untouched settings are therefore expected
    // too, with their defaults, and an extra key or a different order fails.
    click(control<QPushButton>(dlg.get(), "cmdOK"));

    // Missing keys appear, in the dialog's order; the scale is never stored.
    EXPECT_EQ(readRaw(preferencesPath()),
              "[Graphics Properties]\nLeftIconShape=0\nLeftIconFilled=0\nLeftIconColor=255\n"
              "GraphBackColor=16777215\nGraphLineColor=0\nGraphScaleBgColor=3368601\n"
              "GraphLineWidth=2\nRightIconShape=1\nRightIconFilled=0\nRightIconColor=16711680\n");
}

TEST_F(GraphPropertyDialogs, CancelWritesNothing) {
    // A width of 4 is not the default, so the comparison at the end would notice defaults being
    // written.
    writeRaw(preferencesPath(), "[Graphics Properties]\nGraphLineWidth=4\n");
    auto dlg = openDrawProp();
    click(control<QWidget>(dlg.get(), "updLineWidth")->findChild<QWidget*>("down"));
    script_.answerColor(0x000000FFu);
    click(control<ColourSwatch>(dlg.get(), "picBackcolor"));
    // Shows that the dialog did take the new colour. The unchanged file then proves that Cancel
    // dropped a real change.
    EXPECT_EQ(colourOf(dlg.get(), "picBackcolor"), 255);
    click(control<QPushButton>(dlg.get(), "cmdCancel"));
    EXPECT_EQ(dlg->tag(), "cancel");
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(readRaw(preferencesPath()), "[Graphics Properties]\nGraphLineWidth=4\n");

    // Escape is Cancel too.
    auto again = openDrawProp();
    QTest::keyClick(again.get(), Qt::Key_Escape);
    EXPECT_EQ(again->tag(), "cancel");
    EXPECT_EQ(readRaw(preferencesPath()), "[Graphics Properties]\nGraphLineWidth=4\n");

    // And so is a close from elsewhere, in either dialog.
    auto drawClosed = openDrawProp();
    // Gives the closing dialog a change it could wrongly save.
    click(control<QWidget>(drawClosed.get(), "updLineWidth")->findChild<QWidget*>("up"));
    drawClosed->close();
    EXPECT_EQ(drawClosed->tag(), "cancel");
    auto pointsClosed = openPointsProp();
    pointsClosed->close();
    EXPECT_EQ(pointsClosed->tag(), "cancel");
    EXPECT_EQ(readRaw(preferencesPath()), "[Graphics Properties]\nGraphLineWidth=4\n");
}

TEST_F(GraphPropertyDialogs, StatsModeKeepsTheLeftGroupInItsOwnKeys) {
    writeRaw(preferencesPath(),
              "[Graphics Properties]\nLeftIconShape=0\nLeftIconColor=255\n"
              "StatsIconShape=1\nStatsIconFilled=1\nStatsIconColor=4660\n");
    // Built by hand, because stats mode decides which keys LoadValues reads for the left group and
    // so has to be set before it.
    frmDrawProp dlg(app::appContext(), app::prompts(), forms);
    EXPECT_FALSE(dlg.StatsMode());
    dlg.setStatsMode(true);
    dlg.LoadValues();
    dlg.show();
    EXPECT_EQ(control<QComboBox>(&dlg, "cboIconShapeL")->currentIndex(), 1);
    EXPECT_TRUE(control<QCheckBox>(&dlg, "chkIconFilledL")->isChecked());
    EXPECT_EQ(colourOf(&dlg, "picIconColorL"), 4660);
    clickTab(control<QTabBar>(&dlg, "tbsDrawProp"), 1);
    chooseItem(control<QComboBox>(&dlg, "cboIconShapeL"), 0);
    click(control<QPushButton>(&dlg, "cmdOK"));
    // Was 1 in the file: the choice went to the stats key.
    EXPECT_EQ(preference("StatsIconShape"), "0");
    EXPECT_EQ(preference("StatsIconFilled"), "1");  // the hidden box goes back unchanged
    EXPECT_EQ(preference("LeftIconShape"), "0");
    EXPECT_EQ(preference("LeftIconColor"), "255");
    // The file started without this key and must still lack it. An empty result is the clearest
    // sign that OK left the normal left-eye settings alone.
    EXPECT_EQ(preference("LeftIconFilled"), "");
}

TEST_F(GraphPropertyDialogs, PointsDialogShowsTheDefaultsForANewUser) {
    auto dlg = openPointsProp();
    EXPECT_EQ(colourOf(dlg.get(), "picBackcolor"), 16777215);
    EXPECT_EQ(colourOf(dlg.get(), "picLineColor"), 0);
    EXPECT_EQ(colourOf(dlg.get(), "picScaleBg"), 15724527);
    EXPECT_EQ(valueOf(dlg.get(), "updLineWidth"), 1);
    // The curves' own default colours as numbers: green, red and blue.
    const struct { QString curve; int colour; } curves[] = {
        {"A", 65280}, {"B", 255}, {"C", 16711680}};
    for (const auto& c : curves) {
        SCOPED_TRACE(c.curve.toStdString());
        EXPECT_EQ(colourOf(dlg.get(), "picCurveColor" + c.curve), c.colour);
        EXPECT_EQ(valueOf(dlg.get(), "updCurveWidth" + c.curve), 2);
        EXPECT_EQ(control<QLineEdit>(dlg.get(), "txtCurveWidth" + c.curve)->text(), "2");
        EXPECT_EQ(control<QComboBox>(dlg.get(), "cboNodeShape" + c.curve)->currentText(), "Point");
        auto* filled = control<QCheckBox>(dlg.get(), "chkNodeFilled" + c.curve);
        EXPECT_FALSE(filled->isChecked());
        // The box can be used only with the shapes Square and Circle, and the default shape is
        // "Point".
        EXPECT_FALSE(filled->isEnabled());
    }
}

TEST_F(GraphPropertyDialogs, PointsDialogFallsBackForUnusableValues) {
    writeRaw(preferencesPath(),
              "[Graphics Properties]\nGraphCurveLineWidth=6\nCurveAWidth=10\nCurveBWidth=11\n"
              "CurveCWidth=0\nCurveANodeShape=1\nCurveBNodeShape=-1\nCurveCNodeShape=3\n"
              "CurveANodeFilled=1\nCurveCNodeFilled=1\nCurveBBackColor=-2147483643\n");
    auto dlg = openPointsProp();
    // The stored 6 is above the limit for this line, so the default of 1 is shown.
    EXPECT_EQ(valueOf(dlg.get(), "updLineWidth"), 1);
    // Curve widths have a wider range than the frame line: 10 is still accepted, while 11 and 0
    // both give the default of 2.
    EXPECT_EQ(valueOf(dlg.get(), "updCurveWidthA"), 10);
    EXPECT_EQ(valueOf(dlg.get(), "updCurveWidthB"), 2);
    EXPECT_EQ(valueOf(dlg.get(), "updCurveWidthC"), 2);
    EXPECT_EQ(control<QComboBox>(dlg.get(), "cboNodeShapeA")->currentText(), "Circle");
    // The list has entries 0 to 2, so -1 and 3 are both unusable and give "Point".
    EXPECT_EQ(control<QComboBox>(dlg.get(), "cboNodeShapeB")->currentText(), "Point");
    EXPECT_EQ(control<QComboBox>(dlg.get(), "cboNodeShapeC")->currentText(), "Point");
    EXPECT_EQ(colourOf(dlg.get(), "picCurveColorB"), 255);
    auto* filledA = control<QCheckBox>(dlg.get(), "chkNodeFilledA");
    EXPECT_TRUE(filledA->isChecked());
    EXPECT_TRUE(filledA->isEnabled());
    // The shape is read first, so a stored filled "Point" stays checked but disabled.
    auto* filledC = control<QCheckBox>(dlg.get(), "chkNodeFilledC");
    EXPECT_TRUE(filledC->isChecked());
    EXPECT_FALSE(filledC->isEnabled());
}

TEST_F(GraphPropertyDialogs, PointClearsAndDisablesFilled) {
    auto dlg = openPointsProp();
    // The first page is number 0 and curves A, B and C follow, so page 2 belongs to curve B.
    clickTab(control<QTabBar>(dlg.get(), "tbsDrawProp"), 2);
    EXPECT_TRUE(control<QWidget>(dlg.get(), "picTab(2)")->isVisible());
    auto* shape = control<QComboBox>(dlg.get(), "cboNodeShapeB");
    auto* filled = control<QCheckBox>(dlg.get(), "chkNodeFilledB");

    // The helper goes to the top of the list and then steps down, so the shape passes through
    // Square on its way to Circle.
    chooseItem(shape, 1);  // Circle after Point
    EXPECT_TRUE(filled->isEnabled());
    // Leaving "Point" only enables the box; it does not bring back or set a tick.
    EXPECT_FALSE(filled->isChecked());
    clickIndicator(filled);
    EXPECT_TRUE(filled->isChecked());
    chooseItem(shape, 0);  // Square keeps the box as it is
    EXPECT_TRUE(filled->isEnabled());
    EXPECT_TRUE(filled->isChecked());
    // Choosing "Point" by hand clears the tick, whereas loading a stored "Point" keeps it.
    chooseItem(shape, 2);  // Point
    EXPECT_FALSE(filled->isChecked());
    EXPECT_FALSE(filled->isEnabled());
    // The other curves are left alone.
    EXPECT_EQ(control<QComboBox>(dlg.get(), "cboNodeShapeA")->currentIndex(), 2);
}

TEST_F(GraphPropertyDialogs, PointsDialogOkWritesEveryKeyAndCancelNone) {
    {
        auto dlg = openPointsProp();
        clickTab(control<QTabBar>(dlg.get(), "tbsDrawProp"), 1);
        auto* up = control<QWidget>(dlg.get(), "updCurveWidthA")->findChild<QWidget*>("up");
        for (int i = 0; i < 12; ++i) click(up);  // held at 10
        // The shape comes before the tick, because the box is disabled while "Point" is selected
        // and would ignore the click.
        chooseItem(control<QComboBox>(dlg.get(), "cboNodeShapeA"), 0);
        clickIndicator(control<QCheckBox>(dlg.get(), "chkNodeFilledA"));
        click(control<QPushButton>(dlg.get(), "cmdCancel"));
        // No file existed at the start, so even one written key would show up here as a new file.
        EXPECT_FALSE(QFile::exists(preferencesPath()));
    }
    // A new dialog starts from the defaults again, since the cancelled one stored nothing.
    auto dlg = openPointsProp();
    clickTab(control<QTabBar>(dlg.get(), "tbsDrawProp"), 3);
    // 0x102030 is 1056816 in decimal, the value expected for CurveCBackColor.
    script_.answerColor(0x00102030u);
    click(control<ColourSwatch>(dlg.get(), "picCurveColorC"));
    chooseItem(control<QComboBox>(dlg.get(), "cboNodeShapeC"), 1);
    clickIndicator(control<QCheckBox>(dlg.get(), "chkNodeFilledC"));
    // From the default of 2 to 3.
    click(control<QWidget>(dlg.get(), "updCurveWidthC")->findChild<QWidget*>("up"));
    click(control<QPushButton>(dlg.get(), "cmdOK"));
    EXPECT_EQ(dlg->tag(), "");
    // Only curve C was changed, so A and B must appear with their defaults. The keys are grouped
    // by property and not by curve: the three colours, then the widths, the shapes and the filled
    // flags.
    EXPECT_EQ(readRaw(preferencesPath()),
              "[Graphics Properties]\nGraphCurveBackColor=16777215\nGraphCurveLineColor=0\n"
              "GraphCurveScaleBgColor=15724527\nGraphCurveLineWidth=1\n"
              "CurveABackColor=65280\nCurveBBackColor=255\nCurveCBackColor=1056816\n"
              "CurveAWidth=2\nCurveBWidth=2\nCurveCWidth=3\n"
              "CurveANodeShape=2\nCurveBNodeShape=2\nCurveCNodeShape=1\n"
              "CurveANodeFilled=0\nCurveBNodeFilled=0\nCurveCNodeFilled=1\n");
}
