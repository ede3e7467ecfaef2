#include "tests/review/ReviewFixture.h"

#include "core/IniFile.h"
#include "database/MeasurementDatabase.h"
#include "database/engine/JetErrors.h"
#include "review/MeasureStore.h"
#include "review/windows/MeasureList.h"
#include "review/windows/PictureBox.h"
#include "reports/PrinterChoice.h"
#include "reports/PrinterList.h"
#include "reports/windows/frmPrint.h"
#include "tests/support/PersonClick.h"

#include <QDir>
#include <cmath>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace review_tests;

namespace {

// A patient with 400 measures (one an hour), in a file that is then damaged
// in its middle and opened again as the program opens it.
class DamagedFile : public ReviewWindowTest {
protected:
    void SetUp() override {
        ReviewWindowTest::SetUp();
        ASSERT_EQ(db.Execute("BEGIN"), 0);
        for (int i = 0; i < 400; ++i) {
            Reading r;
            r.session = QDateTime(QDate(2020, 1, 1), QTime(9, 0)).addSecs(i * 3600);
            r.number = i + 1;
            r.eye = i % 2 ? "L" : "R";
            addReading(db, patient, r);
        }
        ASSERT_EQ(db.Execute("COMMIT"), 0);
        db.Close();
        whole = testing_db::fileBytes(folder.file("vtn.mdb"));
    }
    QByteArray whole;
    void reopen() { ASSERT_EQ(db::OpenMeasurementDatabase(db, folder.file("vtn.mdb")), 0); }
    // The file goes bad under the open window, as a failing disk leaves it:
    // its pages are read from the disk again, not from the engine's memory.
    void damageWhileOpen() {
        testing_db::damageMiddle(folder.file("vtn.mdb"));
        ASSERT_EQ(db.Execute("PRAGMA shrink_memory"), 0);
    }
    // The print dialog the main window opens on the review window's request,
    // its printer a PDF file; OK pressed.
    bool printFromDialog(const reports::ReviewPrintRequest& request) {
        reports::FixedPrinterList printers({"Office Laser"}, "Office Laser");
        const QString prefs = user + "Preferences.ini";
        app::WriteIniValue(prefs, "Main", "PrinterName", reports::PdfFilePrinter);
        reports::PrinterChoice choice(printers, prefs);
        prompts.answerPath(folder.file("report.pdf"));
        reports::frmPrint dialog(db, choice, context, prompts, status, request,
                                 [](QWidget*, const reports::PrinterChoice&) { return std::nullopt; });
        dialog.load();
        dialog.show();
        if (!testing_support::clickAsPerson(dialog.findChild<QPushButton*>("cmdOK"))) return false;  // the test failed
        EXPECT_FALSE(dialog.isVisible());
        return dialog.printed();
    }
};

}  // namespace

TEST_F(DamagedFile, TheWholeFileListsEveryMeasure) {
    reopen();
    const db::ReadResult<review::ListRows> read = review::ReadMeasureRows(db, patient);
    EXPECT_EQ(read.value.size(), 400u);
    EXPECT_EQ(read.error, 0);
    ASSERT_TRUE(open(patient));
    EXPECT_EQ(control<MeasureList>("lvwMeasurements")->rowCount(), 400);
    EXPECT_TRUE(prompts.messages().isEmpty());
}

// Damaged pages make the read of the list fail: the user is told, with the
// engine's number, and the list shows no measure rather than some of them.
TEST_F(DamagedFile, AFailedReadIsToldWithItsNumberAndListsNoMeasure) {
    testing_db::damageMiddle(folder.file("vtn.mdb"));
    reopen();
    const db::ReadResult<review::ListRows> read = review::ReadMeasureRows(db, patient);
    EXPECT_TRUE(read.value.empty());
    EXPECT_EQ(read.error, db::err::NotADatabase);

    EXPECT_FALSE(open(patient));
    EXPECT_TRUE(win().readFailed());
    ASSERT_EQ(prompts.messages(),
              QStringList{"The measurements could not be read from the database (error 3343)."});
    EXPECT_EQ(prompts.shown().back().icon, app::MsgIcon::Critical);
    EXPECT_EQ(control<MeasureList>("lvwMeasurements")->rowCount(), 0);
    EXPECT_TRUE(win().model().rows.empty());
}

// The list was read whole, then the disk failed: each view that reads the
// checked measures tells the failure once, with the engine's number, and
// draws none of them; the print dialog prints nothing from that read.
TEST_F(DamagedFile, AFailedReadOfTheCheckedMeasuresIsToldAndNeverPrinted) {
    const struct {
        const char* view;
        std::function<bool()> show;
        reports::ReviewView printed;
    } cases[] = {
        {"History page", [this] { return selectTab(1); }, reports::ReviewView::History},
        {"Overlay view", [this] { return chooseView(1); }, reports::ReviewView::Overlay},
        {"Sequential view", [this] { return chooseView(2); }, reports::ReviewView::Sequential},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        reopen();
        ASSERT_TRUE(open(patient));
        damageWhileOpen();
        prompts.clear();
        ASSERT_TRUE(c.show());
        ASSERT_EQ(prompts.messages(),
                  QStringList{"The measurements could not be read from the database (error 3343)."});
        EXPECT_EQ(prompts.shown().back().icon, app::MsgIcon::Critical);
        EXPECT_TRUE(win().model().CheckedMeasures.empty());
        EXPECT_TRUE(win().MarkerPositions().empty());
        EXPECT_EQ(control<MeasureList>("lvwMeasurements")->rowCount(), 400);

        win().PrintMeasurements();
        ASSERT_FALSE(navigator.printRequests.empty());
        const reports::ReviewPrintRequest request = navigator.printRequests.back();
        EXPECT_EQ(request.view, c.printed);
        prompts.clear();
        EXPECT_FALSE(printFromDialog(request));
        EXPECT_EQ(prompts.messages(), QStringList{"The measurements could not be read from the database "
                                                  "(error 3343). Nothing was printed."});
        EXPECT_FALSE(QFile::exists(folder.file("report.pdf")));

        window.reset();
        db.Close();
        testing_db::writeFile(folder.file("vtn.mdb"), whole);
    }
}

// The reports that print per checked row of the print dialog read their
// measures themselves: when the disk fails under the open window, the dialog
// tells the failure with the engine's number and prints nothing, rather than
// a report that leaves measures out unseen.
TEST_F(DamagedFile, AFailedReadOfThePerMeasureReportsIsToldAndNeverPrinted) {
    const struct {
        const char* report;
        reports::ReviewView view;
    } cases[] = {
        {"waveform results report", reports::ReviewView::Waveform},
        {"keratoconus analysis report", reports::ReviewView::Analysis},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        reopen();
        ASSERT_TRUE(open(patient));
        win().PrintMeasurements();
        ASSERT_FALSE(navigator.printRequests.empty());
        reports::ReviewPrintRequest request = navigator.printRequests.back();
        ASSERT_EQ(request.view, reports::ReviewView::Waveform);
        request.view = c.view;  // the overlay view's analysis page asks for the analysis report
        // Every other measure checked in the dialog: the rows span the file,
        // its damaged middle too.
        for (std::size_t i = 0; i < request.rows.size(); ++i) request.rows[i].checked = i % 2 == 0;
        damageWhileOpen();
        prompts.clear();
        EXPECT_FALSE(printFromDialog(request));
        EXPECT_EQ(prompts.messages(), QStringList{"The measurements could not be read from the database "
                                                  "(error 3343). Nothing was printed."});
        EXPECT_EQ(prompts.shown().back().icon, app::MsgIcon::Critical);
        EXPECT_FALSE(QFile::exists(folder.file("report.pdf")));

        window.reset();
        db.Close();
        testing_db::writeFile(folder.file("vtn.mdb"), whole);
    }
}

namespace {

// The first of the patient's measures (in list order) whose own row can no
// longer be read; 0 when every one can.
int unreadableMeasure(db::Database& db, const review::ListRows& rows) {
    for (const review::ListRow& r : rows)
        if (review::ReadMeasure(db, r.MeasureID).error != 0) return r.MeasureID;
    return 0;
}

}  // namespace

// A measure whose row went bad under the open window: a click on it tells the
// failure once and shows none of its values; a delete of it is told as a
// failed delete and leaves the list as it was, never as if it were not stored.
TEST_F(DamagedFile, AMeasureThatCannotBeReadIsToldOnItsClickAndItsDelete) {
    reopen();
    ASSERT_TRUE(open(patient));
    damageWhileOpen();
    const int bad = unreadableMeasure(db, win().model().rows);
    ASSERT_NE(bad, 0) << "the damage reaches a measure's row";
    EXPECT_EQ(review::ReadMeasure(db, bad).error, db::err::NotADatabase);
    const int row = review::RowOfMeasure(win().model().rows, bad);

    prompts.clear();
    ASSERT_TRUE(clickRow(row));
    EXPECT_EQ(prompts.messages(), QStringList{"The measurements could not be read from the database (error 3343)."});
    for (const char* label : {"lblIOPCCSignal", "lblIOPgSignal", "lblCHSignal", "lblCRFSignal"})
        EXPECT_EQ(text(label), "") << label;

    prompts.clear();
    prompts.answer(app::MsgResult::Yes);
    auto* list = control<MeasureList>("lvwMeasurements");
    list->setCurrentRow(row, false);
    QTest::keyClick(list, Qt::Key_Delete);
    ASSERT_EQ(prompts.messages().size(), 2);
    EXPECT_TRUE(prompts.messages()[1].startsWith("The measurements could not be deleted (error 3343). "
                                                 "Nothing was changed.\n"))
        << prompts.messages()[1].toStdString();
    EXPECT_EQ(list->rowCount(), 400);
    EXPECT_EQ(review::RowOfMeasure(win().model().rows, bad), row);
}

// The trend graph's read-out reads the file for the measure under the pointer:
// when that read fails, the read-out shows nothing and the failure is told
// once, however often the pointer moves on the marker.
TEST_F(DamagedFile, AFailedReadOfTheReadOutIsToldOnceAndShowsNothing) {
    reopen();
    // Equal values share one marker, and the read-out shows the last measure
    // of a crowd: the measures after the 196th move up the graph, so that
    // the crowd below ends with one whose row the damage reaches.
    ASSERT_EQ(db.Execute("UPDATE Measures SET IOPG = 20 WHERE MeasureNumber > 196"), 0);
    ASSERT_TRUE(open(patient));
    ASSERT_TRUE(selectTab(1));  // every measure checked and read whole
    const auto& markers = win().MarkerPositions();
    const auto& checked = win().model().CheckedMeasures;
    ASSERT_EQ(markers.size(), 400u);
    damageWhileOpen();
    // Points on the graph where the read-out shows a measure whose row can no
    // longer be read: the last marker within 4 pixels is that measure's.
    std::vector<QPoint> points;
    for (std::size_t i = 0; i < checked.size() && points.size() < 2; ++i) {
        if (review::ReadMeasure(db, checked[i].MeasureID).error == 0) continue;
        for (int dx = -3; dx <= 3; ++dx)
            for (int dy = -3; dy <= 3; ++dy) {
                const QPoint p(qRound(markers[i].X) + dx, qRound(markers[i].Y) + dy);
                std::size_t last = markers.size();
                for (std::size_t j = 0; j < markers.size(); ++j)
                    if (std::hypot(markers[j].X - p.x(), markers[j].Y - p.y()) < 4) last = j;
                if (last == i && points.size() < 2) points.push_back(p);
            }
    }
    ASSERT_EQ(points.size(), 2u) << "the damage reaches a measure the read-out can show";

    prompts.clear();
    auto* graph = control<PictureBox>("picHistory");
    for (const QPoint& at : {points[0], points[1], points[0]}) QTest::mouseMove(graph, at);
    EXPECT_EQ(prompts.messages(), QStringList{"The measurements could not be read from the database (error 3343)."});
    for (const char* label : {"lblIOPCC", "lblIOPG", "lblCH", "lblCRF", "lblCCT"}) EXPECT_EQ(text(label), "") << label;
}
