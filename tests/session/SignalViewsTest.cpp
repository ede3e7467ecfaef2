// The signal window's views: its graph settings, the pictures it draws, a
// stored measure read back, the data panel's fold and the marker read-out.
#include "tests/analysis/SyntheticReading.h"
#include "tests/support/DrawnText.h"
#include "tests/support/PersonClick.h"
#include "tests/support/DatabaseFiles.h"
#include "tests/support/RenderHelpers.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/SettingsTestFolder.h"
#include "tests/support/TestFiles.h"

#include "charting/ChartFrame.h"
#include "charting/ChartText.h"
#include "charting/windows/ColourSwatch.h"
#include "charting/windows/frmPointsProp.h"
#include "core/AppContext.h"
#include "core/FormRegistry.h"
#include "instrument/session/Reading.h"
#include "instrument/session/windows/SignalViews.h"
#include "instrument/session/windows/frmViewSignal.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <map>

namespace {

// Copies the synthetic calibration over field by field, then has ProcessSignal compute the results
// and fill the curves from the raw applanation and pressure samples. A failed computation is
// recorded with EXPECT rather than ASSERT, because ASSERT cannot be used in a function that
// returns a value; the reading is then handed back as it stands.
session::Reading processedReading() {
    const auto synthetic = testing_support::syntheticReading();
    session::Reading r;
    const analysis::Calibration& c = synthetic.calibration;
    r.m_ABC = c.m_ABC; r.b_ABC = c.b_ABC; r.m_ABC_Out = c.m_ABC_Out; r.b_ABC_Out = c.b_ABC_Out; r.b_PP = c.b_PP;
    r.m_K6 = c.m_K6; r.b_K6 = c.b_K6; r.m_K7 = c.m_K7; r.b_K7 = c.b_K7; r.iop_cc_coef = c.iop_cc_coef;
    r.crf_coef = c.crf_coef;
    testing_support::ScriptedPrompts quiet;
    EXPECT_TRUE(session::ProcessSignal(r, quiet, synthetic.applanation, synthetic.pressure));
    return r;
}

// Opening with WriteOnly truncates the file, so each call replaces all stored preferences and no
// key of an earlier case lives on into the next. Both arguments are raw key=value lines, and an
// empty one leaves its section without keys. A failed ASSERT leaves only this helper; the calling
// test runs on.
void writePreferences(const QString& path, const QByteArray& graphics, const QByteArray& main = {}) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Graphics Properties]\r\n" + graphics + "\r\n[Main]\r\n" + main + "\r\n");
}

}  // namespace

class SignalViewsTest : public SettingsFolderTest {};

TEST_F(SignalViewsTest, GraphPreferencesFallBackToTheirDefaults) {
    using charting::SignalGraphLook;
    // One stored state and what must be read from it: graphics goes under [Graphics Properties],
    // main under [Main], and check receives the look built from both.
    struct Case {
        const char* what;
        QByteArray graphics, main;
        std::function<void(const SignalGraphLook&)> check;
    };
    // Numbers outside their range give the default instead of the nearest limit: a curve width of
    // 11 reads as 2, not 10, and an axis width of 6 as 1. Colours hold red in the low byte, so 255
    // is pure red. 16777216 is 0x1000000, one more than the largest RGB value 0xFFFFFF, and is
    // refused just as the negative number is.
    const Case cases[] = {
        {"nothing stored", "", "", [](const SignalGraphLook& s) {
             EXPECT_EQ(s.frame.chartColour, QColor(Qt::white));
             EXPECT_EQ(s.frame.lineWidth, 1);
             EXPECT_EQ(s.curves[0].colour, QColor(0, 255, 0));
             EXPECT_EQ(s.curves[1].colour, QColor(255, 0, 0));
             EXPECT_EQ(s.curves[2].colour, QColor(0, 0, 255));
             EXPECT_EQ(s.curves[0].width, 2);
             EXPECT_EQ(s.curves[0].marker.shape, 2);
             EXPECT_FALSE(s.curves[0].marker.filled);
             EXPECT_FALSE(s.showFiltered);
         }},
        {"a curve width of 0", "CurveAWidth=0", "", [](const SignalGraphLook& s) { EXPECT_EQ(s.curves[0].width, 2); }},
        {"a curve width of 11", "CurveAWidth=11", "", [](const SignalGraphLook& s) { EXPECT_EQ(s.curves[0].width, 2); }},
        {"a curve width of 7", "CurveAWidth=7", "", [](const SignalGraphLook& s) { EXPECT_EQ(s.curves[0].width, 7); }},
        {"an axis width of 6", "GraphCurveLineWidth=6", "", [](const SignalGraphLook& s) { EXPECT_EQ(s.frame.lineWidth, 1); }},
        {"an axis width of 3", "GraphCurveLineWidth=3", "", [](const SignalGraphLook& s) { EXPECT_EQ(s.frame.lineWidth, 3); }},
        {"a system colour", "CurveBBackColor=-2147483643", "",
         [](const SignalGraphLook& s) { EXPECT_EQ(s.curves[1].colour, QColor(255, 0, 0)); }},
        {"a colour beyond RGB", "CurveCBackColor=16777216", "",
         [](const SignalGraphLook& s) { EXPECT_EQ(s.curves[2].colour, QColor(0, 0, 255)); }},
        {"a plain colour", "GraphCurveBackColor=255", "",
         [](const SignalGraphLook& s) { EXPECT_EQ(s.frame.chartColour, QColor(255, 0, 0)); }},
        {"a marker shape of 3", "CurveCNodeShape=3", "", [](const SignalGraphLook& s) { EXPECT_EQ(s.curves[2].marker.shape, 2); }},
        {"any non-zero number fills", "CurveANodeFilled=5", "",
         [](const SignalGraphLook& s) { EXPECT_TRUE(s.curves[0].marker.filled); }},
        {"the filtered curve asked for", "", "ShowFilteredWaveform=1",
         [](const SignalGraphLook& s) { EXPECT_TRUE(s.showFiltered); }},
    };
    // The look is read again after every write, so a reader that kept values from an earlier call
    // would fail here.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writePreferences(preferencesPath(), c.graphics, c.main);
        c.check(charting::ReadSignalGraphLook(app::appContext()));
    }
}

TEST(SignalViews, PeakMarkersStayInsideTheCurve) {
    // The expected numbers fit 400 samples spread over a time of 30: 15 * 400 / 30 = 200, and
    // 29.97 comes to 399.6. A time of 30 would give 400, one past the last sample, and must be
    // held at 399; a negative time is held at 0.
    const struct { float time; int index; } cases[] = {{0, 0}, {15, 200}, {29.97f, 399}, {30, 399}, {-1, 0}};
    for (auto c : cases) EXPECT_EQ(signalviews::PeakSampleIndex(c.time), c.index) << c.time;
}

TEST(SignalViews, CurvesGaugeAndPeakMarkersAtTheirPixelsWithoutChangingTheReading) {
    session::Reading r = processedReading();
    // 1023 lies above the axis maximum of 1000, so a plotter that cut samples down to the axis in
    // the reading itself would be caught by the check after the drawing.
    r.PressureCurve[5].Y = 1023;
    const charting::SignalGraphLook style;
    const signalviews::Margins m;
    const signalviews::AxisSettings axes;
    const auto rendered = charting_tests::render(640, 440, [&](charting::Canvas& c) {
        signalviews::DrawSignalCurves(c, 640, 440, r, style, m, axes);
    });
    rendered.save("signal_window_view0.png");
    EXPECT_EQ(r.PressureCurve[5].Y, 1023.0f) << "the plotter got a copy";
    // This frame repeats by hand the margins, size and axis ranges the plot is expected to use, so
    // that MapPointToPixel yields the same pixels as the drawing. If the plot's layout changes,
    // these numbers have to follow, or the marker is searched for in the wrong place.
    charting::ChartFrame f;
    // The bottom margin holds the bold time title: 54 rather than 40 at this size.
    f.top = m.top; f.bottom = 54; f.left = m.left; f.right = m.right;
    f.width = 640; f.height = 440; f.xMax = 30; f.yMax = 1000;
    // The first peak's marker sits on the baseline-corrected pressure.
    const float corrected = r.CorrectedPressureCurve[size_t(signalviews::PeakSampleIndex(r.TimeIn))].Y;
    const auto marker = charting::MapPointToPixel(f, {r.TimeIn, corrected});
    // Counts pure blue pixels in the 5 by 5 square around the expected spot. Asking for more than
    // 3 of the 25 tolerates a marker that is off by a pixel through rounding, yet a thin stray
    // line touching a corner is not enough.
    int blue = 0;
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy) blue += rendered.at(int(marker.X) + dx, int(marker.Y) + dy) == QColor(0, 0, 255);
    EXPECT_GT(blue, 3);
    EXPECT_TRUE(rendered.first("WS"));
    EXPECT_TRUE(rendered.first("Signal"));
    // The same moment on the uncorrected curve. Pixel rows grow downwards, so a larger Y means a
    // lower pressure.
    const auto raw = charting::MapPointToPixel(f, {r.TimeIn, r.PressureCurve[size_t(signalviews::PeakSampleIndex(r.TimeIn))].Y});
    EXPECT_GT(marker.Y, raw.Y) << "below the drawn pressure by its baseline";
}

TEST(SignalViews, DeviationAndKeratoconusViewsNeedTheirParameters) {
    session::Reading r = processedReading();
    charting::WaveformParameterTable table{};
    charting::WaveformParameterOrder order{};
    std::array<charting::MarkerPosition, charting::kWaveformParameterCount> positions{};
    const charting::SignalGraphLook style;
    // Kept aside because every case overwrites r.Indexes. The string is a comma-separated list,
    // and section(',', 0, 4) cuts out its first five values: enough for the deviation view, too
    // few for the keratoconus view.
    const QString full = r.Indexes;
    const struct { const char* what; QString indexes; bool deviation, kc; } cases[] = {
        {"all 37", full, true, true},
        {"five values", full.section(',', 0, 4), true, false},
        {"none", "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        r.Indexes = c.indexes;
        bool drew = false, drewKC = false;
        const auto dm = charting_tests::render(640, 440, [&](charting::Canvas& canvas) {
            drew = signalviews::DrawDeviationView(canvas, 640, 440, r, style, {}, table, order, positions);
        });
        const auto kc = charting_tests::render(640, 440, [&](charting::Canvas& canvas) {
            drewKC = signalviews::DrawKCView(canvas, 640, 440, r, style, {});
        });
        EXPECT_EQ(drew, c.deviation);
        EXPECT_EQ(drewKC, c.kc);
        // The returned flag alone could be wrong, so the word "Severe" in the picture serves as
        // evidence that the keratoconus view really drew, or left the canvas without its labels.
        EXPECT_EQ(bool(kc.first("Severe")), c.kc);
        if (c.deviation) { EXPECT_NE(positions[0].X, 0); }
    }
}

TEST(SignalViews, TheReadOutSaysOutOfRangeFrom3Point8SD) {
    // The limit itself counts as out of range: 3.8 gets the note and 3.79 does not, keeping only
    // the trailing blank. The text drops the sign, so -3.8 reads 3.800. The row number decides the
    // decimals: three for row 5, one for row 27.
    const struct { double value; int row; const char* text; } cases[] = {
        {3.8, 5, " P: 3.800 (Out of range)"}, {3.79, 5, " P: 3.790 "}, {-3.8, 5, " P: 3.800 (Out of range)"},
        {4.0, 27, " P: 4.0 (Out of range)"}};
    for (auto c : cases) {
        const charting::WaveformParameter row{"P", c.value, 0, 1};
        EXPECT_EQ(signalviews::PointReadout(row, c.row), c.text) << c.value;
    }
}

// Gives each test a seeded database with one patient, a processed reading to store, and a shown
// main window whose area holds the signal windows. The member order matters: members are destroyed
// in reverse, so main takes its area and the windows in it down before the forms, prompts and
// database those windows were built with.
class StoredViewTest : public SettingsFolderTest {
protected:
    void SetUp() override {
        SettingsFolderTest::SetUp();
        testing_db::createSeeded(folder.file("vtn.mdb"), db);
        patient = testing_db::addPatient(db, "Doe, Jane");
        // The main window takes ownership of the area here, which is why the area is created with
        // a plain new and never deleted.
        main.setCentralWidget(area);
        main.resize(1200, 800);
        // Without this the visibility checks could not pass, since Qt reports a child as visible
        // only while all its ancestors are shown.
        main.show();
        reading = processedReading();
    }
    // Adds a measure for the patient and returns its id. With 400 values it stores the reading's
    // own pressure text; any other count stores the numbers 100, 101 and so on, so sample i reads
    // back as 100 + i. The applanation text is the reading's in both cases. A null indexes string
    // is written as SQL NULL, while an empty one would be stored as text.
    int store(int values, const QString& indexes) {
        QStringList pieces;
        for (int i = 0; i < values; ++i) pieces << QString::number(100 + i);
        testing_db::MeasureRow row;
        row.patientId = patient;
        row.pressure = reading.Pressure_String;
        row.applanation = reading.Appl_String;
        if (values != 400) row.pressure = pieces.join(',');
        row.iopg = 15.5;
        const int id = testing_db::addMeasure(db, row);
        EXPECT_EQ(db.Execute("UPDATE Measures SET Indexes = ?, TimeIn = ? WHERE MeasureID = ?",
                             {indexes.isNull() ? QVariant() : QVariant(indexes), reading.TimeIn, id}),
                  0);
        return id;
    }
    // Opens a signal window in the given graph mode inside the area, which owns it from then on.
    // Nothing is loaded yet; tests call ReadAir themselves.
    frmViewSignal* window(int mode) {
        auto* w = new frmViewSignal(db, prompts, app::appContext(), forms);
        area->addSubWindow(w);
        w->setGraphMode(mode);
        w->show();
        return w;
    }

    testing_db::Folder folder;
    db::Database db;
    int patient = 0;
    testing_support::ScriptedPrompts prompts;
    app::FormRegistry forms;
    QMainWindow main;
    QMdiArea* area = new QMdiArea;
    session::Reading reading;
};

TEST_F(StoredViewTest, ReadAirTakesUpTo400ValuesAndEmptiesWhatTheMeasureLacks) {
    // All three measures are stored up front and then read into one window. The order of the reads
    // is part of the test, because each step checks what is left of the measure shown before.
    const int full = store(400, reading.Indexes);
    const int tooLong = store(401, reading.Indexes);
    const int shorter = store(399, QString());
    frmViewSignal* w = window(0);
    ASSERT_TRUE(w->ReadAir(full));
    EXPECT_TRUE(w->windowTitle().startsWith("Doe, Jane - ")) << w->windowTitle().toStdString();
    EXPECT_TRUE(w->windowTitle().contains(" - R (")) << w->windowTitle().toStdString();
    EXPECT_EQ(w->findChild<QLabel*>("lblPatientData")->text(), w->windowTitle());
    EXPECT_EQ(w->measure().Indexes, reading.Indexes);
    EXPECT_FLOAT_EQ(w->measure().IOPg, 15.5f);
    EXPECT_EQ(w->measure().PressureCurve[399].Y, reading.PressureCurve[399].Y);
    EXPECT_EQ(w->findChild<QLabel*>("lblIOPG")->text(), "15.5");

    // The same window reused for a shorter measure without parameters.
    ASSERT_TRUE(w->ReadAir(shorter));
    // The 399 stored values run from 100 to 498, so index 398 is the last one filled. Index 399
    // held a sample of the full measure and must now be 0, but keeps its time so that the curve
    // still spans all 400 samples.
    EXPECT_EQ(w->measure().PressureCurve[398].Y, 498.0f);
    EXPECT_EQ(w->measure().PressureCurve[399].Y, 0.0f);
    EXPECT_EQ(w->measure().PressureCurve[399].X, analysis::SampleTime(399));
    EXPECT_TRUE(w->measure().Indexes.isEmpty());
    EXPECT_TRUE(prompts.shown().isEmpty());

    // Remembered because a refused measure must leave the caption of the shorter one in place. No
    // prompt had appeared up to here, so the single one expected next belongs to this read.
    const QString caption = w->windowTitle();
    EXPECT_FALSE(w->ReadAir(tooLong));
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.shown()[0].text, "Reading error.");
    EXPECT_EQ(prompts.shown()[0].icon, app::MsgIcon::Information);
    EXPECT_EQ(w->windowTitle(), caption);

    // A measure that does not exist: True, nothing in the caption, and nothing
    // of the measure shown before under it.
    EXPECT_TRUE(w->ReadAir(9999));
    EXPECT_EQ(w->windowTitle(), "");
    for (const char* value : {"lblIOPCC", "lblIOPG", "lblCH", "lblCRF", "lblCCT", "lblQI"})
        EXPECT_EQ(w->findChild<QLabel*>(value)->text(), "") << value;
    EXPECT_EQ(w->measure().IOPg, 0.0f);
    // This slot was 498 after the shorter measure was read, so a 0 proves the curve was emptied
    // and not just the labels.
    EXPECT_EQ(w->measure().PressureCurve[398].Y, 0.0f);
    EXPECT_TRUE(w->measure().Eye.isEmpty());
}

// A byte-order mark before the first number is no blank: that sample reads
// 0, as the recomputation and the review read the stored text.
TEST_F(StoredViewTest, AFirstSampleAfterAByteOrderMarkReadsAsZero) {
    testing_db::MeasureRow row;
    row.patientId = patient;
    // Both curves get the same text. The 703 behind the mark is lost, while the 9 must still land
    // in the second slot: an unreadable value costs its own sample and does not shift those after
    // it.
    row.pressure = row.applanation = QChar(0xFEFF) + QStringLiteral(" 703, 9");
    frmViewSignal* w = window(0);
    ASSERT_TRUE(w->ReadAir(testing_db::addMeasure(db, row)));
    for (const analysis::Curve* curve : {&w->measure().PressureCurve, &w->measure().ApplanationCurve}) {
        EXPECT_EQ((*curve)[0].Y, 0.0f);
        EXPECT_EQ((*curve)[1].Y, 9.0f);
    }
}

TEST_F(StoredViewTest, EscPressesCloseOnlyWhileTheUserCouldPressIt) {
    const struct {
        const char* role;
        bool closeButton;  // shown and enabled
    } roles[] = {{"a stored view", true}, {"a session's window, whose Close is hidden", false}};
    for (const auto& r : roles) {
        SCOPED_TRACE(r.role);
        frmViewSignal* w = window(0);
        auto* close = w->findChild<QPushButton*>("cmdClose");
        close->setVisible(r.closeButton);
        close->setEnabled(r.closeButton);
        // The key goes to the window's content widget, where a person's key press would arrive,
        // not to the button.
        QTest::keyClick(w->widget(), Qt::Key_Escape);
        // A window that deletes itself later stays in the area's list until its deferred delete is
        // handled. The test never returns to an event loop, so those deletes are carried out here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The window may be gone by now. Its pointer is only compared with the list entries and
        // must not be dereferenced after this point.
        EXPECT_EQ(area->subWindowList().contains(w), !r.closeButton);
    }
}

TEST_F(StoredViewTest, NullFieldsReadAsZeroOrEmpty) {
    const int id = store(400, reading.Indexes);
    ASSERT_EQ(db.Execute("UPDATE Measures SET IOPCC = NULL, CH = NULL, CCTAvg = NULL, TimeOut = NULL, "
                         "TearFilmValue = NULL, QualityIndex = NULL WHERE MeasureID = ?", {id}), 0);
    frmViewSignal* w = window(0);
    // Values other than zero are planted first, so that the zeros checked below must come from
    // ReadAir overwriting them and not from a freshly built reading.
    w->measure().IOPCC = 33;
    w->measure().WS = 5;
    ASSERT_TRUE(w->ReadAir(id));
    EXPECT_EQ(w->measure().IOPCC, 0.0f);
    EXPECT_EQ(w->measure().CH, 0.0f);
    EXPECT_EQ(w->measure().WS, 0.0f);
    EXPECT_EQ(w->measure().TimeOut, 0.0f);
}

TEST_F(StoredViewTest, FoldingTheDataPanelWidensThePlotUntilTheNextResize) {
    const int id = store(400, reading.Indexes);
    frmViewSignal* w = window(0);
    ASSERT_TRUE(w->ReadAir(id));
    QWidget* data = w->findChild<QWidget*>("picData");
    // With the data panel open, the plot leaves room for the panel's width plus 21 pixels; folded,
    // the right margin shrinks to 20 and the panel to a height of 1.
    EXPECT_EQ(w->margins().right, data->width() + 21);
    ASSERT_TRUE(testing_support::clickAsPerson(w->findChild<QLabel*>("lblReferences")));
    EXPECT_FALSE(w->referencesExpanded());
    EXPECT_EQ(w->margins().right, 20);
    EXPECT_EQ(data->height(), 1);
    // Resizing works the margin out from the panel's width again, although the panel is still
    // folded. The second click shows this: it unfolds the panel to its height of 255 instead of
    // folding it.
    w->resize(w->width() + 40, w->height() + 30);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->margins().right, data->width() + 21);
    ASSERT_TRUE(testing_support::clickAsPerson(w->findChild<QLabel*>("lblReferences")));
    EXPECT_EQ(data->height(), 255);
}

TEST_F(StoredViewTest, HoveringAMarkerOfTheDeviationViewReadsItOut) {
    const int id = store(400, reading.Indexes);
    frmViewSignal* w = window(1);
    ASSERT_TRUE(w->ReadAir(id));
    EXPECT_FALSE(w->findChild<QWidget*>("picData")->isVisible());
    auto* graph = w->findChild<QWidget*>("picGraph");
    auto* label = w->findChild<QLabel*>("lblPointRef");
    const charting::MarkerPosition m = w->markerPositions()[0];
    // The hover points are reckoned from this marker, so the test stops here if the marker was
    // never placed.
    ASSERT_NE(m.X, 0);
    // Sends a move event with no button pressed straight to the graph, on the marker's row and dx
    // pixels to its right. It is handled before sendEvent returns, and neither the real pointer
    // nor mouse tracking plays a part.
    auto hover = [&](int dx) {
        const QPointF at(m.X + dx, m.Y);
        QMouseEvent move(QEvent::MouseMove, at, graph->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(graph, &move);
    };
    // Three pixels to the side still hits the marker and four misses it, which must also hide the
    // label again. The leading blank and the ": " are the shape PointReadout gives its text, as in
    // " P: 3.790 ".
    hover(3);
    EXPECT_TRUE(label->isVisible());
    EXPECT_TRUE(label->text().startsWith(" ")) << label->text().toStdString();
    EXPECT_TRUE(label->text().contains(": "));
    hover(4);
    EXPECT_FALSE(label->isVisible());
}

namespace {

// The most frequent colour inside a rectangle of an image: the fill of an
// area that curves, grid dots and labels only cross.
QColor dominantColour(const QImage& image, const QRect& area) {
    // Looks at every second pixel in both directions, a quarter of the area, which is plenty to
    // find a fill colour. When two colours are equally frequent, the one with the smaller QRgb
    // value wins, because the map is sorted and max_element keeps the first maximum.
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2) ++counts[image.pixel(x, y)];
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    // An empty rectangle counts nothing and gives an invalid colour.
    return most == counts.end() ? QColor() : QColor(most->first);
}

}  // namespace

TEST_F(StoredViewTest, ThePlotAreaIsDrawnInTheColourThePointsDialogShows) {
    const int id = store(400, reading.Indexes);
    // 3368601 is 0x336699; with red in the low byte that makes red 0x99, green 0x66 and blue 0x33.
    // Numbers that are no plain colour fall back to the light grey 239, whereas text that is no
    // number counts as 0 and so gives black. 255.4 rounds to 255, pure red.
    const struct { const char* stored; QColor shown; } cases[] = {
        {"3368601", QColor(0x99, 0x66, 0x33)},      // a plain colour, red in the low byte
        {"-2147483633", QColor(239, 239, 239)},     // a system colour reference
        {"16777216", QColor(239, 239, 239)},        // beyond white
        {"1e300", QColor(239, 239, 239)},           // far beyond any colour
        {"abc", QColor(Qt::black)},                 // reads as 0
        {"255.4", QColor(Qt::red)},                 // rounded
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        writePreferences(preferencesPath(), QByteArray("GraphCurveScaleBgColor=") + c.stored);
        charting::frmPointsProp dialog(app::appContext(), prompts, forms);
        // The dialog's colour is checked against the table first and then becomes the expectation
        // for the plot, so the two places cannot drift apart unnoticed.
        const QColor shown =
            charting::ColourFromValue(dialog.findChild<charting::ColourSwatch*>("picScaleBg")->colour());
        EXPECT_EQ(shown.name(), c.shown.name());

        frmViewSignal* w = window(0);
        ASSERT_TRUE(w->ReadAir(id));
        QCoreApplication::processEvents();
        auto* graph = w->findChild<QWidget*>("picGraph");
        const QImage drawn = graph->grab().toImage();
        const signalviews::Margins& m = w->margins();
        // The plot area drawn in by two pixels on each side to stay off the axes. A QRect made
        // from two corners includes both: with a width of 640 and a right margin of 20 the last
        // column inside is 619, and the rectangle ends at 617.
        const QRect plot(QPoint(m.left + 2, m.top + 2),
                         QPoint(graph->width() - m.right - 3, graph->height() - m.bottom - 3));
        ASSERT_TRUE(plot.isValid());
        // name() gives only #rrggbb, so a difference in alpha or in the way a QColor was built
        // does not matter.
        EXPECT_EQ(dominantColour(drawn, plot).name(), shown.name());
        w->unload();
    }
}

namespace {

// The box of the WS gauge: the long grey columns of its outline (a grey
// pixel of a text's edge is no column).
QRect gaugeBox(const QImage& picture) {
    // Only the left half is searched, where the gauge is expected. Without any long grey column
    // the result is an empty rectangle, which the caller has to check.
    const QColor grey(128, 128, 128);
    QRect box;
    for (int x = 0; x < picture.width() / 2; ++x)
        for (int y = 0, run = 0; y < picture.height(); ++y) {
            // Length of the unbroken grey stretch ending at this pixel; any other colour sets it
            // back to 0, and it starts afresh in each column.
            run = picture.pixelColor(x, y) == grey ? run + 1 : 0;
            // From 20 pixels on, the stretch is joined to the box, again for each further pixel,
            // so the box grows to the full column. A run of 20 ending at row 119 adds rows 100 to
            // 119. Joining the outline's left and right columns gives the box its width.
            if (run >= 20) box |= QRect(x, y - run + 1, 1, run);
        }
    return box;
}

}  // namespace

// The gauge of a stored measure's curves labels itself in "Arial" at 10
// points on a picture at least 360 pixels wide: "WS" above it, "10" and "0"
// right of its top and bottom, the value (0.0 here) left of the bar's top.
TEST_F(StoredViewTest, TheGaugesTextsStandAtTheirPointSize) {
    const int id = store(400, reading.Indexes);
    // Fixes the number the gauge shows, so that the last check can look for the text 0.0.
    ASSERT_EQ(db.Execute("UPDATE Measures SET QualityIndex = 0 WHERE MeasureID = ?", {id}), 0);
    frmViewSignal* w = window(0);
    ASSERT_TRUE(w->ReadAir(id));
    QCoreApplication::processEvents();
    const QImage shot = w->findChild<QWidget*>("picGraph")->grab().toImage();
    shot.save(testing_support::testOutputDir() + "/signal-window-gauge.png");
    ASSERT_GE(shot.width(), 360);
    const QRect box = gaugeBox(shot);
    // All the text regions below are measured from this box, so going on without it would test
    // arbitrary places.
    ASSERT_FALSE(box.isEmpty());
    const int axis = w->margins().left;
    // The expected family is Liberation Sans, whose metrics match Arial and which commonly
    // replaces it where Arial is not installed.
    const auto tenPoint = [](const char* text, const QRect& region) {
        return testing_support::ExpectedText{QString::fromLatin1(text), region, QStringLiteral("Liberation Sans"), 10,
                                             Qt::black};
    };
    // QRect's right() and bottom() are the last column and row inside the box, so right is the
    // first column beyond the outline while below is still on it.
    const int right = box.right() + 1, below = box.bottom();
    using testing_support::DrawnAtItsSize;
    // "WS" ends above the middle line of "10", which stands on the box's top.
    EXPECT_TRUE(DrawnAtItsSize(shot, tenPoint("WS", QRect(box.left() - 12, box.top() - 24, box.width() + 24, 17))));
    // This region begins on the row after the one for "WS" ends: with the box's top at 100, "WS"
    // is sought in rows 76 to 92 and "10" in rows 93 to 109. Neither text can spill into the
    // other's check.
    EXPECT_TRUE(DrawnAtItsSize(shot, tenPoint("10", QRect(right, box.top() - 7, 24, 17))));
    EXPECT_TRUE(DrawnAtItsSize(shot, tenPoint("0", QRect(right, below - 12, 24, 24))));
    // At 0 the bar's top is at the bottom of the box, so the value is sought at the same height as
    // the "0". The region lies between the axis and the outline without touching either: with the
    // axis at 50 and the box at 80 it covers columns 52 to 78.
    EXPECT_TRUE(DrawnAtItsSize(shot, tenPoint("0.0", QRect(axis + 2, below - 12, box.left() - axis - 3, 24))));
}
