// The session print dialog: its layouts, the printer it remembers and the
// session printout it writes to a PDF file.
#include "reports/windows/frmPrint2.h"

#include "core/AppContext.h"
#include "core/IniFile.h"
#include "core/LocaleFormats.h"
#include "reports/PrinterChoice.h"
#include "reports/PrinterList.h"
#include "tests/reports/SessionReadingFixture.h"
#include "tests/support/DatabaseFiles.h"
#include "tests/support/PdfInfo.h"
#include "tests/support/PdfText.h"
#include "tests/support/RecordingStatusDisplay.h"
#include "tests/support/ScriptedPrompts.h"

#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>


namespace {

// The tag also sets the minute and IOPg, so each reading can be recognised on the page: tag 2 is
// taken at 9:32 with an IOPg of 16. Keep tags below 30, because 30 + tag is the minute and QTime
// is invalid from 60 on.
std::shared_ptr<session::Reading> reading(int tag, const char* eye, float ws) {
    auto r = reports_tests::sessionReading(tag, eye, tag, ws, QDateTime(QDate(2024, 3, 5), QTime(9, 30 + tag, 0)));
    r->IOPg = 14.0f + tag;
    r->IOPCC = 15.0f;
    r->CH = 10.0f;
    r->CRF = 9.0f;
    return r;
}

// Both data folders are the test's own temporary folder. Tests write what they need to
// Preferences.ini before they call dialog(), and the stored printer is then the one the dialog
// starts with. Without a stored name it is "Front Desk", the list's default.
struct SessionPrintDialog : testing::Test {
    testing_db::Folder folder;
    testing_support::ScriptedPrompts prompts;
    testing_support::RecordingStatusDisplay status;
    app::AppContext context;
    reports::FixedPrinterList printers{{"Office Laser", "Front Desk"}, "Front Desk"};
    std::unique_ptr<reports::PrinterChoice> choice;

    void SetUp() override {
        // Fixed default settings make the expected texts, such as "9:31 AM", independent of the
        // machine's regional settings. TearDown puts the source back for the tests that follow.
        app::setLocaleSource([] { return app::LocaleSettings{}; });
        context.SharedDataFolder = folder.dir.path() + "/";
        context.UserDataFolder = folder.dir.path() + "/";
        choice = std::make_unique<reports::PrinterChoice>(printers, prefs());
        // These two names are what the tests look for at the foot of the printed page.
        app::WriteIniValue(folder.file("Settings.ini"), "Practice Info", "Doctor Name", "Dr. Ada Lind");
        app::WriteIniValue(folder.file("Settings.ini"), "Practice Info", "Practice Name", "Lind Eye Care");
    }
    void TearDown() override { app::resetLocaleSource(); }
    QString prefs() const { return folder.file("Preferences.ini"); }

    // The printer setup handed in here gives an empty result, which counts as cancelled, so no
    // test of this fixture waits on a real setup window.
    std::unique_ptr<reports::frmPrint2> dialog(session::LiveReadings readings) {
        auto dlg = std::make_unique<reports::frmPrint2>(
            *choice, context, prompts, status, std::move(readings),
            [](QWidget*, const reports::PrinterChoice&) { return std::optional<reports::PrinterSetupResult>(); });
        dlg->load();
        dlg->show();
        return dlg;
    }
    // Prints to a PDF file with a click on OK and returns its text.
    QString printToPdf(reports::frmPrint2& dlg) {
        const QString pdf = folder.file("session.pdf");
        // The path has to be queued before the click: the click runs the whole print, including
        // the question for the file, before it returns.
        prompts.answerPath(pdf);
        QTest::mouseClick(dlg.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        EXPECT_TRUE(dlg.printed());
        return testing_support::pdfText(pdf);
    }
    // "PDF file" is not in the fixture's printer list; the program offers it by itself. Call this
    // before dialog().
    void choosePdf() { app::WriteIniValue(prefs(), "Main", "PrinterName", "PDF file"); }
};

}  // namespace

TEST_F(SessionPrintDialog, OffersThreeLayoutsWithWaveformChosenUntilTheCallerHidesThem) {
    auto dlg = dialog({});
    // The divisions come out even, at 429 by 207 pixels.
    EXPECT_EQ(dlg->size(), QSize(6435 / 15, 3105 / 15));
    EXPECT_EQ(dlg->windowTitle(), "Print");
    auto* frame = dlg->findChild<QGroupBox*>("fraPlot");
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->title(), "Select the graph to print");
    const char* captions[] = {"Waveform", "Overlay", "Sequential"};
    for (int i = 0; i < 3; ++i) {
        auto* option = dlg->findChild<QRadioButton*>(QString("opSignalAnalysis(%1)").arg(i));
        ASSERT_TRUE(option) << i;
        EXPECT_EQ(option->text(), captions[i]);
        EXPECT_EQ(option->isChecked(), i == 0);
    }
    EXPECT_EQ(dlg->printerLabel(), "Front Desk");
    dlg->hidePlotChoice();
    // A child of a hidden window is not visible either, so this check tells something only while
    // the dialog itself is still open.
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(SessionPrintDialog, OkPrintsTheSessionUnderTodaysDateWithItsFooters) {
    choosePdf();
    auto dlg = dialog({reading(1, "R", 5), reading(2, "R", 6), reading(3, "L", 4)});
    dlg->hidePlotChoice();
    const QString text = printToPdf(*dlg);
    EXPECT_FALSE(dlg->isVisible());
    // The readings are dated 5 March 2024, so the date in the heading cannot have come from them.
    const QString today = QDate::currentDate().toString("M/d/yy");
    EXPECT_TRUE(text.contains("Measurement Date: " + today)) << text.toStdString();
    EXPECT_TRUE(text.contains("Page 1"));
    EXPECT_FALSE(text.contains("Birth Date")) << "no patient block on a session page";
    // Two right-eye readings share one heading. The numbering runs on across the eyes, so the left
    // eye's reading is #3.
    EXPECT_EQ(text.count("RIGHT EYE"), 1);
    EXPECT_EQ(text.count("LEFT EYE"), 1);
    for (const char* title : {"Waveform #1 (9:31 AM)", "Waveform #2 (9:32 AM)", "Waveform #3 (9:33 AM)"})
        EXPECT_TRUE(text.contains(title)) << title;
    EXPECT_TRUE(text.contains("IOPg, IOPcc, CH and CRF values are expressed in mmHg."));
    EXPECT_TRUE(text.contains("Dr. Ada Lind"));
    EXPECT_TRUE(text.contains("Lind Eye Care"));
    EXPECT_EQ(testing_support::pdfPageCount(folder.file("session.pdf")), 1);
    EXPECT_EQ(testing_support::pdfTitle(folder.file("session.pdf")).toStdString(), "Session Waveform Printout");
    // The waveform layout reports no tags; the overlay and sequential layouts do, as their test
    // shows.
    EXPECT_TRUE(dlg->printedTags().empty());
    EXPECT_EQ(app::ReadIniValue(prefs(), "Main", "PrinterName"), "PDF file");
}

TEST_F(SessionPrintDialog, ASessionWithoutReadingsPrintsTheHeaderAndFootersOnly) {
    choosePdf();
    auto dlg = dialog({});
    const QString text = printToPdf(*dlg);
    EXPECT_TRUE(text.contains("Measurement Date: ")) << text.toStdString();
    EXPECT_TRUE(text.contains("Lind Eye Care"));
    // The search minds letter case, so the "Eye" of "Lind Eye Care" in the footer does not count.
    EXPECT_FALSE(text.contains("EYE"));
    EXPECT_FALSE(text.contains("Waveform #"));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(SessionPrintDialog, TheOtherLayoutsPrintEachEyesBestReading) {
    choosePdf();
    // The right eye has two readings and the one with tag 3 is expected to print. The list begins
    // with the right eye while the tags come back as 2, 3, left eye first, so the order is not
    // simply that of the list.
    const session::LiveReadings readings = {reading(1, "R", 5), reading(3, "R", 8), reading(2, "L", 4)};
    {
        auto dlg = dialog(readings);
        QTest::mouseClick(dlg->findChild<QRadioButton*>("opSignalAnalysis(1)"), Qt::LeftButton);
        const QString text = printToPdf(*dlg);
        EXPECT_EQ(dlg->printedTags(), (std::vector<int>{2, 3}));
        EXPECT_TRUE(text.contains("3/5/24 9:32 AM L")) << text.toStdString();
        EXPECT_TRUE(text.contains("3/5/24 9:33 AM R"));
        EXPECT_FALSE(text.contains("Waveform #"));
        EXPECT_EQ(testing_support::pdfTitle(folder.file("session.pdf")).toStdString(), "Session Overlay Printout");
    }
    {
        auto dlg = dialog(readings);
        QTest::mouseClick(dlg->findChild<QRadioButton*>("opSignalAnalysis(2)"), Qt::LeftButton);
        // The layout puts the right eye's heading beside the left cell's values.
        const QString text = printToPdf(*dlg).simplified();
        EXPECT_EQ(dlg->printedTags(), (std::vector<int>{2, 3}));
        EXPECT_TRUE(text.contains("#3 - 3/5/24 9:33 AM")) << text.toStdString();
        EXPECT_LT(text.indexOf("LEFT EYE"), text.indexOf("RIGHT EYE")) << text.toStdString();
        EXPECT_EQ(testing_support::pdfTitle(folder.file("session.pdf")).toStdString(), "Session Sequential Printout");
    }
}

TEST_F(SessionPrintDialog, CancelStillStoresThePrinterAndItsSettings) {
    app::WriteIniValue(prefs(), "Main", "PrinterName", "office laser");
    app::WriteIniValue(prefs(), "Office Laser", "Copies", "3");
    auto dlg = dialog({reading(1, "R", 5)});
    EXPECT_EQ(choice->current(), "Office Laser");
    EXPECT_EQ(dlg->printerLabel(), "office laser");
    QTest::mouseClick(dlg->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(dlg->printed());
    // The stored name was in lower case. Cancel writes it back as the printer list spells it,
    // which is also the name of the section that holds the settings.
    EXPECT_EQ(app::ReadIniValue(prefs(), "Main", "PrinterName"), "Office Laser");
    EXPECT_EQ(app::ReadIniValue(prefs(), "Office Laser", "Copies"), "3");
    // The test never wrote an orientation, so a value here means that Cancel stored the defaults
    // along with the copies.
    EXPECT_FALSE(app::ReadIniValue(prefs(), "Office Laser", "Orientation").isEmpty());
}

TEST_F(SessionPrintDialog, AFileThatCannotBeWrittenGivesThePrinterErrorAndLeavesNoFile) {
    choosePdf();
    const QString pdf = folder.file("missing-folder/session.pdf");
    prompts.answerPath(pdf);
    auto dlg = dialog({reading(1, "R", 5)});
    QTest::mouseClick(dlg->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    EXPECT_FALSE(dlg->printed());
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(QFile::exists(pdf));
    // ASSERT, because the check of the icon below takes the last prompt and needs at least one.
    ASSERT_EQ(prompts.messages().join('\n').toStdString(),
              "An error occurred with the selected printer. The folder \"" + folder.file("missing-folder").toStdString() +
                  "\" does not exist.");
    EXPECT_EQ(prompts.shown().back().icon, app::MsgIcon::Critical);
}
