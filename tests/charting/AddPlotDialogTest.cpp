/*
 * Drives the dialog that picks two quantities for a new plot, and checks when OK is enabled, when
 * the note about an existing plot shows, and what the dialog hands back. Each test first puts the
 * plot options into a known state, then constructs, loads and shows the dialog, because the pairs
 * in use come from the settings and visibility can only be checked on a shown window. Choices are
 * made by clicking the radio buttons, so the dialog's own handlers decide the outcome.
 */
#include "core/AppContext.h"
#include "core/FormRegistry.h"
#include "core/PlotOptions.h"
#include "charting/windows/frmPlot.h"

#include "tests/charting/GraphDialogTestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using charting::frmPlot;
using namespace graph_dialog_tests;

namespace {

// The values are the indices in the radio buttons' names, so CRF on the horizontal axis is
// opAxisX(2). CCT stays last so that loops up to CH leave it out.
enum Axis { IOPcc = 0, IOPg = 1, CRF = 2, CH = 3, CCT = 4 };

class AddPlotDialog : public GraphDialogTest {
protected:
    // Joins axis and index into the control's name: "opAxisX" and 2 give "opAxisX(2)".
    static void choose(frmPlot& dlg, const char* axis, int index) {
        clickIndicator(control<QRadioButton>(&dlg, QStringLiteral("%1(%2)").arg(axis).arg(index)));
    }
    static bool okEnabled(const frmPlot& dlg) {
        return control<QPushButton>(&dlg, "cmdOK")->isEnabled();
    }
    // isVisible is true only while the dialog itself is shown too, so a false result means
    // something only after show.
    static bool noteShown(const frmPlot& dlg) { return control<QLabel>(&dlg, "lblNotes")->isVisible(); }
};

}  // namespace

// A pair is taken only if a plot has the same tags on the same axes. With X=IOPCC and Y=IOPG
// stored, choosing indices 0 and 1 disables OK and shows the note, while 1 and 0 stays free.
TEST_F(AddPlotDialog, OkOnlyForTwoDifferentQuantitiesThatNoPlotShows) {
    const struct {
        const char* what;
        QByteArray extraPlot;  // a further plot of Settings.ini, besides the default ones
        int x, y;
        bool ok, note;
    } cases[] = {
        {"free pair", "", IOPcc, IOPg, true, false},
        {"pair in use", "[Mine]\nX=IOPCC\nY=IOPG\n", IOPcc, IOPg, false, true},
        {"reversed pair is free", "[Mine]\nX=IOPCC\nY=IOPG\n", IOPg, IOPcc, true, false},
        {"case counts", "[Mine]\nX=IopCC\nY=IOPG\n", IOPcc, IOPg, true, false},
        {"captions are not tags", "[Mine]\nX=IOPcc\nY=IOPg\n", IOPcc, IOPg, true, false},
        {"CH against CRF in use", "[Mine]\nX=CH\nY=CRF\n", CH, CRF, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app::ResetPlotOptions(app::appContext());
        if (!c.extraPlot.isEmpty()) {
            // The section is appended as raw text so that the tags keep the exact case under test.
            // The PlotOptions key 004 written below then lists it as a plot; the section alone
            // would not be named there.
            writeRaw(settingsPath(), readRaw(settingsPath()) + c.extraPlot);
            app::IniFile ini;
            ini.setPath(settingsPath());
            ini.setSection("PlotOptions");
            ini.setKey("004");
            ini.setValue("Mine");
        }
        frmPlot dlg(app::appContext(), app::forms());
        dlg.load();
        dlg.show();
        choose(dlg, "opAxisX", c.x);
        choose(dlg, "opAxisY", c.y);
        EXPECT_EQ(okEnabled(dlg), c.ok);
        EXPECT_EQ(noteShown(dlg), c.note);
    }
}

TEST_F(AddPlotDialog, TheSameQuantityOnBothAxesLeavesTheNoteAsItWas) {
    app::ResetPlotOptions(app::appContext());
    // The vertical tag comes before the horizontal one in this call: the plot is matched below by
    // IOPcc on X and IOPg on Y.
    app::WritePlotOption(app::appContext(), 4, "Mine", "IOPG", "IOPCC", false);
    frmPlot dlg(app::appContext(), app::forms());
    dlg.load();
    dlg.show();
    EXPECT_FALSE(okEnabled(dlg));  // nothing chosen yet
    EXPECT_FALSE(noteShown(dlg));

    choose(dlg, "opAxisX", IOPcc);
    EXPECT_FALSE(okEnabled(dlg));  // no vertical quantity yet
    choose(dlg, "opAxisY", IOPg);
    EXPECT_TRUE(noteShown(dlg));
    // Equal axes disable OK but do not touch the note, which still shows from the match of IOPcc
    // and IOPg just before.
    choose(dlg, "opAxisY", IOPcc);
    EXPECT_FALSE(okEnabled(dlg));
    EXPECT_TRUE(noteShown(dlg));
    choose(dlg, "opAxisY", CH);
    EXPECT_TRUE(okEnabled(dlg));
    EXPECT_FALSE(noteShown(dlg));
    // The same rule from the other side: the note was hidden by the free pair IOPcc and CH, and
    // stays hidden for CH and CH.
    choose(dlg, "opAxisX", CH);
    EXPECT_FALSE(okEnabled(dlg));
    EXPECT_FALSE(noteShown(dlg));
}

TEST_F(AddPlotDialog, WithoutPlotOptionsAnyTwoQuantitiesAreFree) {
    // Overwriting the whole file removes every plot section, so no pair can be in use.
    writeRaw(settingsPath(), "[Main]\nMaxMeasures=4\n");
    frmPlot dlg(app::appContext(), app::forms());
    dlg.load();
    dlg.show();
    // Sixteen pairs are tried, and only the four with equal axes leave OK disabled.
    for (int x = IOPcc; x <= CH; ++x)
        for (int y = IOPcc; y <= CH; ++y) {
            choose(dlg, "opAxisX", x);
            choose(dlg, "opAxisY", y);
            EXPECT_EQ(okEnabled(dlg), x != y) << x << "," << y;
            EXPECT_FALSE(noteShown(dlg));
        }
    EXPECT_EQ(readRaw(settingsPath()), "[Main]\nMaxMeasures=4\n");  // nothing written
}

TEST_F(AddPlotDialog, OkHandsBackTheChosenTagsAndCancelNothing) {
    app::ResetPlotOptions(app::appContext());
    frmPlot dlg(app::appContext(), app::forms());
    dlg.load();
    dlg.show();
    EXPECT_FALSE(control<QRadioButton>(&dlg, "opAxisX(4)")->isVisible());  // no pachymeter
    EXPECT_FALSE(control<QRadioButton>(&dlg, "opAxisY(4)")->isVisible());
    choose(dlg, "opAxisX", CRF);
    choose(dlg, "opAxisY", IOPcc);
    click(control<QPushButton>(&dlg, "cmdOK"));
    // An empty tag means OK; the chosen tags are read after the dialog has hidden itself.
    EXPECT_EQ(dlg.tag(), "");
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.chosenX(), "CRF");
    EXPECT_EQ(dlg.chosenY(), "IOPCC");

    frmPlot other(app::appContext(), app::forms());
    other.load();
    other.show();
    click(control<QPushButton>(&other, "cmdCancel"));
    EXPECT_EQ(other.tag(), "cancel");
    EXPECT_FALSE(other.isVisible());

    // A close from elsewhere is Cancel too, even with a pair chosen; once OK
    // answered, a later close leaves the answer alone.
    frmPlot closed(app::appContext(), app::forms());
    closed.load();
    closed.show();
    choose(closed, "opAxisX", CH);
    choose(closed, "opAxisY", IOPg);
    closed.close();
    EXPECT_EQ(closed.tag(), "cancel");
    dlg.close();
    EXPECT_EQ(dlg.tag(), "");
}

TEST_F(AddPlotDialog, TheThicknessChoiceIsOfferedWhileThePachymeterIsUsed) {
    // The flag is set before the dialog is built and loaded, so the fifth choice is offered from
    // the start.
    app::appContext().bNoPachymeter = false;
    app::ResetPlotOptions(app::appContext());
    frmPlot dlg(app::appContext(), app::forms());
    dlg.load();
    dlg.show();
    ASSERT_TRUE(control<QRadioButton>(&dlg, "opAxisX(4)")->isVisible());
    choose(dlg, "opAxisX", CCT);
    choose(dlg, "opAxisY", CH);
    EXPECT_TRUE(okEnabled(dlg));
    EXPECT_EQ(dlg.chosenX(), "CCT");
}
