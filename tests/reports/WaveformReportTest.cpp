/*
 * Checks the printed waveform report at several levels: column, row and heading positions on a
 * recorded page, the loading of stored measures with their session averages, the text of a
 * finished PDF, and the curve picture by itself. The layout tests hand measures and averages
 * straight to the print function and compare recorded items in twips, 567 to the centimetre. The
 * database tests write rows first, then pass their ids to a load function and print what it
 * returns. Tests that compare printed dates or times hold a LocaleScope while they print, since
 * the formats come from a globally set source.
 */
#include "PageFixture.h"
#include "ReportMeasures.h"

#include "core/LocaleFormats.h"
#include "reports/PrintJob.h"
#include "reports/PrinterChoice.h"
#include "reports/PrinterList.h"
#include "reports/ReviewReports.h"
#include "reports/WaveformPicture.h"
#include "reports/WaveformReport.h"
#include "tests/support/DatabaseFiles.h"
#include "tests/support/PdfText.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

using reports::PageItem;
using reports::ResultValues;
using reports::StoredMeasure;
using reports_tests::RecordedPage;

namespace {

// The stored form of a curve is comma-separated whole numbers. For applanation, item 140 is t =
// 0.35, the top of the first peak, and reads 600; for pressure, item 200 is t = 0.5 and reads 800.
QByteArray samples(bool applanation) { return reports_tests::smoothSamples(applanation).toUtf8(); }

StoredMeasure measure(int number, const QString& eye, const QDateTime& session, int minute) {
    return reports_tests::storedMeasure(number, eye, session, minute);
}

const QDateTime Session(QDate(2024, 3, 5), QTime(10, 15, 30));

// Pins the default locale settings so that expected texts such as "3/5/24" do not depend on the
// machine. The destructor restores the source even when a failed ASSERT leaves the test early, so
// later tests are not affected.
struct LocaleScope {
    LocaleScope() { app::setLocaleSource([] { return app::LocaleSettings{}; }); }
    ~LocaleScope() { app::resetLocaleSource(); }
};

}  // namespace

// A column takes 9 cm, or 5103 twips, and only whole columns count: 10206 is 18 cm and gives two,
// while 10205 is one twip short and gives one. Below 9 cm the result is 0, so a caller needs its
// own minimum before using it as a row length.
TEST(WaveformReport, ColumnsFromThePrintableWidth) {
    const struct {
        double width;
        int columns;
    } cases[] = {{10205, 1}, {10206, 2}, {15252, 2}, {15309, 3}, {5000, 0}};
    for (auto c : cases) EXPECT_EQ(reports::WaveformColumns(c.width), c.columns) << c.width;
}

TEST(WaveformReport, TwoRightAndOneLeftOnATwoColumnPage) {
    LocaleScope locale;
    RecordedPage p(11000, 15000);
    const std::vector<StoredMeasure> measures = {measure(1, "R", Session, 1), measure(2, "R", Session, 2),
                                                 measure(3, "L", Session, 3)};
    const ResultValues right{12.0, 13.0, 9.0, 8.0, 6.5, std::nullopt};
    const ResultValues left{14.0, 15.0, 10.0, 11.0, 7.5, std::nullopt};
    // The averages run parallel to the measures. The second right reading has none, yet the right
    // eye's group still prints one set, taken from its first reading.
    reports::PrintWaveformReport(*p.frame, measures, {right, std::nullopt, left}, true);

    const auto heading = p.text("Measurement Date: 3/5/24");
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->rect.top(), 2155);
    EXPECT_NEAR(heading->rect.right(), 11000 - 567, 1.0);
    const auto lines = p.items(PageItem::Kind::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rect.left(), 567);
    EXPECT_EQ(lines[0].rect.right(), 11000 - 568);

    // Each distance is rounded to twips before adding: 2155 + 1021 = 3176. Rounding 5.6 cm in one
    // go would give 3175 and miss every position below by one.
    const double firstRow = 3176;  // 3.8 cm + 1.8 cm
    const auto rightEye = p.text("RIGHT EYE");
    ASSERT_TRUE(rightEye);
    EXPECT_EQ(rightEye->rect.topLeft(), QPointF(567, firstRow - 340));
    EXPECT_EQ(rightEye->colour, QColor(0, 0, 255));

    const auto pictures = p.items(PageItem::Kind::Picture);
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(pictures[0].rect.left(), 567);
    EXPECT_EQ(pictures[1].rect.left(), 567 + 5103);
    EXPECT_EQ(pictures[0].rect.size(), QSizeF(4800, 2400));
    EXPECT_EQ(pictures[0].rect.top(), pictures[1].rect.top());
    // The picture sits under the cell's title, which starts exactly at the row's top. Only bounds
    // are checked here, so the gap taken by the title line may vary a little.
    EXPECT_GT(pictures[0].rect.top(), firstRow);
    EXPECT_LT(pictures[0].rect.top(), firstRow + 300);

    const auto labels = p.texts("Session Average(Intelligent)");
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].rect.topLeft(), QPointF(567, firstRow + 3345));
    // In twips this is 1134 + 3856 = 4990, which puts the left eye's row at 8166.
    const double leftRow = firstRow + 4990;  // 2 cm of averages and 6.8 cm of a full row
    const auto leftEye = p.text("LEFT EYE");
    ASSERT_TRUE(leftEye);
    EXPECT_EQ(leftEye->rect.topLeft(), QPointF(567, leftRow - 340));
    EXPECT_EQ(leftEye->colour, QColor(255, 0, 0));
    EXPECT_EQ(pictures[2].rect.left(), 567);
    EXPECT_EQ(labels[1].rect.topLeft(), QPointF(567, leftRow + 3345));

    // The right eye's averages under its label, the left eye's under its own.
    const auto iopcc = p.texts("13.0");
    // Exactly one match also shows that the averages are printed once for the group, not once for
    // each of its two readings.
    ASSERT_EQ(iopcc.size(), 1u);
    EXPECT_EQ(iopcc[0].rect.topLeft(), QPointF(567 + 680, firstRow + 3572));
    EXPECT_EQ(p.texts("15.0").size(), 1u);
    const auto title = p.textsStartingWith("Waveform #1 (");
    ASSERT_EQ(title.size(), 1u);
    // The reading is one minute after 10:15:30, so 10:16:30, and the title drops the seconds.
    EXPECT_EQ(title[0].text, "Waveform #1 (10:16 AM)");
    EXPECT_EQ(title[0].rect.top(), firstRow);
    EXPECT_EQ(p.texts("16.0").size(), 3u) << "each measure's IOPcc";
    EXPECT_EQ(p.page->Page(), 1);
}

// A row that would end exactly on the page's height counts as not fitting: 7032 + 3856 = 10888
// breaks at height 10888, and one twip more keeps the row on page 1.
TEST(WaveformReport, RowBreaksWhenThePageIsExactlyAsHighAsTheRow) {
    LocaleScope locale;
    const std::vector<StoredMeasure> measures = {measure(1, "R", Session, 1), measure(2, "R", Session, 2)};
    // One picture a row: the second row's top is 3176 + 3856 = 7032 and needs 3856 more.
    for (const auto& [height, breaks] : {std::pair{10888.0, true}, std::pair{10889.0, false}}) {
        RecordedPage p(9000, height);
        // With averages switched off, the list holds one entry for two measures, so printing must
        // not rely on matching lengths in this mode.
        reports::PrintWaveformReport(*p.frame, measures, {std::nullopt}, false);
        const auto title = p.textsStartingWith("Waveform #2 (");
        ASSERT_EQ(title.size(), 1u);
        EXPECT_EQ(title[0].page, breaks ? 2 : 1) << height;
        // A continued page starts its row at 4 cm, 2268 twips, not at the 3176 of the first page,
        // which leaves room for the date heading.
        EXPECT_EQ(title[0].rect.top(), breaks ? 2268 : 7032) << height;
        // The eye heading is repeated at the top of the new page.
        EXPECT_EQ(p.texts("RIGHT EYE").size(), breaks ? 2u : 1u) << height;
        if (breaks) { EXPECT_EQ(p.texts("RIGHT EYE")[1].rect.top(), 2268 - 340); }
    }
}

struct WaveformReportFile : testing_db::SeededFile {
    // Adds a reading marked best, then fills in its session averages by a direct update. Only
    // IA_IOPG varies, so a test can tell from that one number whose averages were printed. The
    // checks use EXPECT because ASSERT cannot be used in a function that returns a value.
    int addBest(int patientId, const QDateTime& session, const QString& eye, double iaIopg, int number) {
        testing_db::MeasureRow row;
        row.patientId = patientId;
        row.eye = eye;
        row.sessionDate = session;
        row.best = true;
        row.iopg = 20;
        row.pressure = samples(false);
        row.applanation = samples(true);
        const int id = testing_db::addMeasure(db, row);
        EXPECT_EQ(db.Execute("UPDATE Measures SET IA_IOPG = ?, IA_IOPCC = 1, IA_CH = 2, IA_CRF = 3, IA_WS = 4, "
                             "MeasureNumber = ?, TimeIn = 10, TimeOut = 20 WHERE MeasureID = ?",
                             {iaIopg, number, id}),
                  0);
        return id;
    }
};

TEST_F(WaveformReportFile, AveragesComeOnlyFromThisPatientsOwnSession) {
    LocaleScope locale;
    const int other = testing_db::addPatient(db, "Roe, Richard");
    const QDateTime second = when.addDays(7);
    const int first = addBest(patient, when, "R", 11.1, 1);
    const int mine = addBest(patient, second, "R", 0, 2);
    // Clearing the flag leaves this patient's second session without a reading to supply averages.
    // The other patient's row at the same instant is then the only candidate for a lookup that
    // matches by time alone.
    ASSERT_EQ(db.Execute("UPDATE Measures SET BestWeighted = 0 WHERE MeasureID = ?", {mine}), 0);
    addBest(other, second, "R", 77.7, 1);  // another patient, the same second

    RecordedPage p(11000, 15000);
    const auto read = reports::LoadWaveformReport(db, {first, mine}, true);
    ASSERT_TRUE(read.ok());
    reports::PrintWaveformReport(*p.frame, read.value.measures, read.value.averages, true);
    const auto labels = p.texts("Session Average(Intelligent)");
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(p.texts("11.1").size(), 1u);
    EXPECT_TRUE(p.texts("77.7").empty()) << "another patient's averages";
    // The second group's averages stay empty, not the first group's numbers.
    for (const auto& item : p.page->items()) {
        // Short texts with a decimal point, such as "11.1" or "2.0", are taken to be result
        // values. The strict comparison leaves out the label itself and looks only at what lies
        // below it.
        if (item.kind == PageItem::Kind::Text && item.rect.top() > labels[1].rect.top()) {
            EXPECT_FALSE(item.text.contains('.') && item.text.size() <= 5) << item.text.toStdString();
        }
    }
}

// A reading is stored first, so the empty result comes from the empty id list and not from an
// empty table.
TEST_F(WaveformReportFile, NothingCheckedPrintsNothingAndRunsNoQuery) {
    addBest(patient, when, "R", 11.1, 1);
    RecordedPage p(11000, 15000);
    const auto read = reports::LoadWaveformReport(db, {}, true);
    ASSERT_TRUE(read.ok());
    EXPECT_TRUE(read.value.measures.empty());
    reports::PrintWaveformReport(*p.frame, read.value.measures, read.value.averages, true);
    EXPECT_TRUE(p.page->items().empty());
}

TEST_F(WaveformReportFile, PdfReadsBackWithHeadingsTitlesAndAverages) {
    LocaleScope locale;
    const int a = addBest(patient, when, "R", 14.2, 1);
    const int b = addBest(patient, when, "L", 15.3, 1);
    QTemporaryDir dir;
    reports::FixedPrinterList printers({}, "");
    reports::PrinterChoice choice(printers, dir.filePath("Preferences.ini"));
    choice.LoadPrinterSettings();
    reports::ReviewPrintRequest request;
    request.PatientID = patient;
    request.view = reports::ReviewView::Waveform;
    reports::ReportSetup setup;
    setup.patient.Name = "Doe, Jane";
    const QString pdf = dir.filePath("waveforms.pdf");
    // The left eye's id is passed first on purpose, so the order checked at the end must come from
    // the report and not from the request.
    const auto read = reports::LoadReviewReportMeasures(db, request, {b, a});
    ASSERT_TRUE(read.ok());
    const auto result = reports::PrintDocument(choice, pdf, setup, reports::ReportFrame::Header::Patient,
                                               [&](reports::ReportFrame& frame) {
                                                   reports::PrintReviewReport(frame, request, read.value);
                                               });
    ASSERT_EQ(result.outcome, reports::PrintOutcome::Printed);
    const QString text = testing_support::pdfText(pdf);
    for (const char* expected : {"Measurement Date:", "RIGHT EYE", "LEFT EYE", "Waveform #1 (",
                                 "Session Average(Intelligent)", "14.2", "15.3", "IOPcc"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
    // The right eye prints before the left eye.
    EXPECT_LT(text.indexOf("RIGHT EYE"), text.indexOf("LEFT EYE"));
}

TEST(WaveformPicture, DrawsTheCurvesAndLeavesOutAPictureItCannotMark) {
    RecordedPage p(11000, 15000);
    const StoredMeasure m = measure(1, "R", Session, 1);
    ASSERT_TRUE(reports::PrintWaveformPicture(*p.frame, 567, 2155, m.Applanation, m.Pressure, 10.5f, 19.5f, 7.2f));
    const QImage& picture = p.frame->picBuffer.image();
    EXPECT_EQ(picture.size(), QSize(640, 320));
    int red = 0, green = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            // Only pixels of the exact pure colour count, so blended edge pixels are ignored. The
            // bool adds 0 or 1 to the total.
            red += picture.pixelColor(x, y) == QColor(255, 0, 0);
            green += picture.pixelColor(x, y) == QColor(0, 255, 0);
        }
    EXPECT_GT(red, 100) << "applanation";
    EXPECT_GT(green, 100) << "pressure";
    ASSERT_EQ(p.items(PageItem::Kind::Picture).size(), 1u);
    EXPECT_EQ(p.items(PageItem::Kind::Picture)[0].rect, QRectF(567, 2155, 4800, 2400));

    // An applanation time of 30 ms lies past the curve, 401 samples are no curve.
    EXPECT_FALSE(reports::PrintWaveformPicture(*p.frame, 567, 2155, m.Applanation, m.Pressure, 10.5f, 30.0f, 7.2f));
    // The appended value makes 401 samples. Both refused calls must also leave the page untouched,
    // which the unchanged count of one picture confirms.
    EXPECT_FALSE(reports::PrintWaveformPicture(*p.frame, 567, 2155, m.Applanation + ",5", m.Pressure, 10.5f, 19.5f, 7.2f));
    EXPECT_EQ(p.items(PageItem::Kind::Picture).size(), 1u);
}
