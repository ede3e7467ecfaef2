/*
 * Drives the statistics window through its real controls, over a seeded database and a preferences
 * file in a temporary folder. Loading restores the stored group, the first showing runs the query,
 * and picks of group, quantity or range renew the values, bins and captions that the tests read
 * back. Other tests cover closing, the layout at the minimum height inside an MDI area, and the
 * histogram's background colour. Settings are written to the preferences before a window loads, as
 * that is when they are expected to take effect.
 */
#include "core/AppContext.h"
#include "core/IniFile.h"
#include "core/LocaleFormats.h"
#include "core/SettingsCatalog.h"
#include "core/Twips.h"
#include "statistics/windows/frmViewStatistics.h"
#include "tests/support/DatabaseFiles.h"
#include "tests/support/TestFiles.h"
#include "database/engine/Database.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using statistics::frmViewStatistics;

namespace {

// Gives the seeded patient the values 10, 12 and 14 and a patient in the new group Trial the value
// 30.6, so the two groups can be told apart by count, average and maximum.
class ViewStatisticsTest : public testing_db::SeededFile {
protected:
    void SetUp() override {
        SeededFile::SetUp();
        // Fixed locale settings keep the decimal sign in the expected captions independent of the
        // machine. TearDown puts the usual source back, so that later tests are not affected.
        app::setLocaleSource([] { return app::LocaleSettings{}; });
        // The folder has to be set first, since the path of the preferences file is worked out
        // from the context.
        context.UserDataFolder = folder.dir.path();
        prefs = app::PreferencesFilePath(context);
        ASSERT_EQ(db.Execute("INSERT INTO Groups ([Group], ReadOnly) VALUES ('Trial', 0)"), 0);
        trial = static_cast<int>(db.lastInsertId());
        for (double v : {10.0, 12.0, 14.0}) measure(patient, v);
        ASSERT_EQ(db.Execute("INSERT INTO Patients (GroupID, Name, ID, RaceID) VALUES (?, 'Roe', 2, 1)", {trial}), 0);
        measure(static_cast<int>(db.lastInsertId()), 30.6);
    }
    void TearDown() override { app::resetLocaleSource(); }
    void measure(int patientId, double iopg) {
        testing_db::MeasureRow row;
        row.patientId = patientId;
        row.iopg = iopg;
        row.best = true;
        // Each measure is a second later than the one before, so no two share a session date.
        row.sessionDate = when.addSecs(++seconds);
        testing_db::addMeasure(db, row);
    }
    QString label(QWidget& w, const char* name) { return w.findChild<QLabel*>(name)->text(); }
    // Reads through an IniFile of its own, so the answer comes from what the window wrote to the
    // file and not from the window's state.
    QString preference(const QString& key) {
        app::IniFile ini;
        ini.setPath(prefs);
        ini.setSection("Main");
        ini.setKey(key);
        return ini.Value();
    }
    app::AppContext context;
    QString prefs;
    int trial = 0;
    int seconds = 0;
};

}  // namespace

TEST_F(ViewStatisticsTest, ComputesAtTheFirstActivationAndAGroupPickIsRemembered) {
    frmViewStatistics view(db, context);
    view.load();
    view.resize(800, 600);
    EXPECT_TRUE(view.quantityValues().empty()) << "no query before the first activation";
    view.show();
    EXPECT_EQ(view.quantityValues().size(), 4u);
    // The default IOPg range ends at 50, which makes 51 bins with the one for 0.
    EXPECT_EQ(view.binCounts().size(), 51u) << "IOPg, default range";
    EXPECT_EQ(view.binCounts()[12], 1);
    EXPECT_EQ(view.binCounts()[31], 1);
    EXPECT_EQ(label(view, "lblMax"), "30.6");

    auto* groups = view.findChild<QComboBox*>("cboGroups");
    ASSERT_EQ(groups->itemText(2), "Trial");
    // Setting the index in code does not send activated, which Qt keeps for a user's choice, so
    // the test sends it itself.
    groups->setCurrentIndex(1);  // "Default"
    emit groups->activated(1);
    // Only 10, 12 and 14 are left, as the 30.6 belongs to Trial.
    EXPECT_EQ(label(view, "lblAvg"), "12.0");
    EXPECT_EQ(label(view, "lblStdDev"), "2.0");
    EXPECT_EQ(label(view, "lblMin"), "10.0");
    EXPECT_EQ(label(view, "lblMax"), "14.0");
    // What is remembered is the position in the list, not the group's name.
    EXPECT_EQ(preference("LastGroup"), "1");

    view.findChild<QRadioButton*>("opRange(1)")->click();
    EXPECT_EQ(view.binCounts().size(), 15u) << "full range: 0 to 14";

    const QImage shot = view.grab().toImage();
    ASSERT_TRUE(shot.save(QDir(testing_support::testOutputDir()).filePath("statistics-view.png")));

    // A second window on the same preferences shows that the pick outlives the first one. Loading
    // alone restores it, so this window is never shown.
    frmViewStatistics again(db, context);
    again.load();
    EXPECT_EQ(again.findChild<QComboBox*>("cboGroups")->currentIndex(), 1);
}

// Captions round the stored value, not a product that lands on a half: one
// best measure of WS 2.45 (stored 2.4500000000000002) reads "2.5" as its
// average, minimum and maximum alike, and WS 4.5 and 6.8 average to
// 5.6500000000000004, which reads "5.7".
TEST_F(ViewStatisticsTest, ACaptionRoundsTheStoredValueSoOneMeasureReadsAlikeEverywhere) {
    ASSERT_EQ(db.Execute("DELETE FROM Measures"), 0);
    const auto best = [&](double ws) {
        testing_db::addMeasure(db, {.patientId = patient, .sessionDate = when.addSecs(++seconds), .ws = ws, .best = true});
    };
    best(2.45);
    frmViewStatistics view(db, context);
    view.load();
    view.resize(800, 600);
    view.show();
    auto* plot = view.findChild<QComboBox*>("cboGraph");
    plot->setFocus();
    // A key press counts as a user's choice, so the window reacts as it would to a real pick. The
    // check after it makes sure that the last entry is WS.
    QTest::keyClick(plot, Qt::Key_End);
    ASSERT_EQ(plot->currentText(), "WS");
    EXPECT_EQ(label(view, "lblAvg"), "2.5");
    EXPECT_EQ(label(view, "lblMin"), "2.5");
    EXPECT_EQ(label(view, "lblMax"), "2.5");
    EXPECT_EQ(label(view, "lblStdDev"), "");

    // The rows change behind the open window. The captions below can only be right if the click on
    // the range queries the database again.
    ASSERT_EQ(db.Execute("DELETE FROM Measures"), 0);
    best(4.5);
    best(6.8);
    auto* full = view.findChild<QRadioButton*>("opRange(1)");
    QTest::mouseClick(full, Qt::LeftButton, {}, QPoint(6, full->height() / 2));  // on its circle
    ASSERT_TRUE(full->isChecked());
    EXPECT_EQ(label(view, "lblAvg"), "5.7");
    EXPECT_EQ(label(view, "lblMin"), "4.5");
    EXPECT_EQ(label(view, "lblMax"), "6.8");
    EXPECT_EQ(label(view, "lblStdDev"), "1.6");  // the root of 2.645
}

TEST_F(ViewStatisticsTest, AStoredGroupBeyondTheListSelectsAllAndCloseUnloads) {
    app::IniFile ini;
    ini.setPath(prefs);
    ini.setSection("Main");
    ini.setKey("LastGroup");
    // Position 9 lies beyond the entries of the list, as it might after groups were deleted.
    // Loading must then fall back to All.
    ini.setValue("9");
    frmViewStatistics view(db, context);
    view.load();
    EXPECT_EQ(view.findChild<QComboBox*>("cboGroups")->currentText(), "All");
    int unloads = 0;
    QObject::connect(&view, &frmViewStatistics::unloaded, [&] { ++unloads; });
    view.show();
    QTest::mouseClick(view.findChild<QPushButton*>("cmdClose"), Qt::LeftButton);
    EXPECT_FALSE(view.isVisible());
    EXPECT_EQ(unloads, 1);
}

TEST_F(ViewStatisticsTest, ShrinkingBelowTheMinimumHeightKeepsItAndTheLayout) {
    QMdiArea area;
    area.resize(1000, 800);
    area.show();
    // The area takes over the subwindow and the view in it, so the test does not delete them.
    auto* view = new frmViewStatistics(db, context);
    view->load();
    QMdiSubWindow* sub = area.addSubWindow(view);
    sub->show();
    const int lowest = app::TwipsToPixels(frmViewStatistics::kMinimumHeightTwips);
    auto* graph = view->findChild<QWidget*>("picGraph");
    auto* close = view->findChild<QPushButton*>("cmdClose");
    ASSERT_NE(graph, nullptr);
    const int graphMargin = app::TwipsToPixels(240), closeMargin = app::TwipsToPixels(60);
    // The title bar and borders of the subwindow. Adding them to each request makes the asked
    // height that of the view itself.
    const int frame = sub->height() - view->height();
    // After a plain resize come two requests below the minimum, one far and one by a single pixel.
    // The last shows that the layout still follows afterwards.
    for (int asked : {700, 200, lowest - 1, 640}) {
        sub->resize(800, asked + frame);
        QApplication::processEvents();
        EXPECT_EQ(view->height(), std::max(asked, lowest)) << asked;
        EXPECT_EQ(graph->height(), view->height() - graphMargin) << asked;
        // QRect::bottom() is the last row inside the rectangle, one less than its lower edge,
        // hence the 1.
        EXPECT_EQ(close->geometry().bottom() + 1, view->height() - closeMargin) << asked;
    }
}

TEST_F(ViewStatisticsTest, TheHistogramTakesThePlotColourTheDrawingDialogShows) {
    // The stored number holds red in its lowest byte: 3368601 is 0x336699, which gives red 0x99,
    // green 0x66 and blue 0x33. Numbers outside 0 to 0xFFFFFF get the grey 239 instead.
    const struct { const char* stored; QColor plot; } cases[] = {
        {"3368601", QColor(0x99, 0x66, 0x33)},
        {"16777216", QColor(239, 239, 239)},     // beyond white
        {"-2147483633", QColor(239, 239, 239)},  // a system colour reference
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        app::IniFile ini;
        ini.setPath(prefs);
        ini.setSection("Graphics Properties");
        ini.setKey("GraphScaleBgColor");
        ini.setValue(c.stored);
        frmViewStatistics view(db, context);
        view.load();
        view.resize(800, 600);
        view.show();
        const QImage graph = view.findChild<QWidget*>("picGraph")->grab().toImage();
        int plot = 0;
        for (int y = 0; y < graph.height(); y += 2)
            for (int x = 0; x < graph.width(); x += 2) plot += QColor(graph.pixel(x, y)) == c.plot;
        // Looking at every second pixel both ways samples about a quarter of them, so a sixteenth
        // of the area means that about a quarter of the samples have exactly this colour.
        EXPECT_GT(plot, graph.width() * graph.height() / 16);
    }
}
