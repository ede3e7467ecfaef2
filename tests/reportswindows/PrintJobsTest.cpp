// The print dialog's setup worked as a person does, and what each job then
// carries to a real print system: a CUPS scheduler of the test's own, whose
// printers hand every job to a backend that keeps it.
#include "reports/windows/frmPrint.h"

#include "core/AppContext.h"
#include "core/IniFile.h"
#include "reports/PrinterChoice.h"
#include "reports/PrinterList.h"
#include "reports/PrintJob.h"
#include "reports/windows/PrinterSetup.h"
#include "tests/reportswindows/SetupSteps.h"
#include "tests/reportswindows/TestPrinters.h"
#include "tests/support/DatabaseFiles.h"
#include "tests/support/PersonClick.h"
#include "tests/support/PersonKeys.h"
#include "tests/support/PrivatePrintSystem.h"
#include "tests/support/RecordingStatusDisplay.h"
#include "tests/support/ScriptedPrompts.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <cmath>

using namespace reportswindows_tests;

namespace {

// What a person chooses in the printer setup, and what the setup shows of
// the printer when it is chosen (paper | source | orientation | copies |
// sides | colour), before the choices.
struct SetupChoice {
    const char* printer;
    const char* shownOnArrival;
    const char* paper;
    const char* source;
    bool portrait;
    int copies;
    const char* sides;  // nullptr where the printer prints one side only
    const char* colour;
};

struct PrintedJobs : testing_db::SeededFile {
    testing_support::PrivatePrintSystem printSystem{{{"Office-Laser", OfficeLaserDescription, true, true},
                                                     {"Front-Desk", FrontDeskDescription},
                                                     {"Back-Office", OfficeLaserDescription, false},
                                                     {"Copy-Room", CopyRoomDescription()}}};
    testing_support::ScriptedPrompts prompts;
    testing_support::RecordingStatusDisplay status;
    app::AppContext context;
    reports::SystemPrinterList printers;
    std::unique_ptr<reports::PrinterChoice> choice;

    void SetUp() override {
        SeededFile::SetUp();
        ASSERT_TRUE(printSystem.failure().isEmpty()) << printSystem.failure().toStdString();
        context.SharedDataFolder = folder.dir.path() + "/";
        context.UserDataFolder = folder.dir.path() + "/";
        choice = std::make_unique<reports::PrinterChoice>(printers, folder.file("Preferences.ini"));
    }

    reports::ReviewPrintRequest request(reports::ReviewView view) const {
        reports::ReviewPrintRequest r;
        r.PatientID = patient;
        r.view = view;
        r.rows.push_back({"1", 1000, true, {"3/5/24 10:15", "R"}, true, true});
        return r;
    }

    // Opens the print dialog on the printer it remembers, runs the steps in
    // its printer setup and confirms them, then prints.
    void setUpAndPrint(reports::ReviewView view, const std::function<void(QWidget*)>& steps) {
        reports::frmPrint dlg(db, *choice, context, prompts, status, request(view), reports::ShowPrinterSetupDialog);
        dlg.load();
        dlg.show();
        {
            SetupWatch watch(&dlg, [&steps](QWidget* setup) {
                steps(setup);
                EXPECT_TRUE(testing_support::clickAsPerson(setup->findChild<QPushButton*>("cmdOK")));
            });
            ASSERT_TRUE(testing_support::clickAsPerson(dlg.findChild<QPushButton*>("cmdSetup")));
            ASSERT_EQ(watch.shown.toStdString(), "PrinterSetupDialog");
        }
        ASSERT_TRUE(testing_support::clickAsPerson(dlg.findChild<QPushButton*>("cmdOK")));
    }
};

// What the printer setup shows of the chosen printer.
std::string shownSettings(QWidget* setup) {
    const SetupLook look = lookOf(setup);
    return QStringList{look.paper, look.source, look.orientation, look.copies, look.sides, look.color}
        .join(" | ")
        .toStdString();
}

void choose(QWidget* setup, const SetupChoice& c) {
    chooseByClicks(setup->findChild<QComboBox*>("cboPaperSize"), c.paper);
    chooseByClicks(setup->findChild<QComboBox*>("cboPaperSource"), c.source);
    auto* orientation = setup->findChild<QRadioButton*>(c.portrait ? "opOrientation(0)" : "opOrientation(1)");
    ASSERT_TRUE(testing_support::clickAsPerson(orientation, QPoint(6, orientation->height() / 2)));  // on its circle
    ASSERT_TRUE(testing_support::clickAsPerson(setup->findChild<QSpinBox*>("txtCopies")));
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_A, Qt::ControlModifier));
    ASSERT_TRUE(testing_support::typeAsPerson(QString::number(c.copies)));
    ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Tab));
    if (c.sides) chooseByClicks(setup->findChild<QComboBox*>("cboSides"), c.sides);
    chooseByClicks(setup->findChild<QComboBox*>("cboColor"), c.colour);
}

// The document's first page, width by height in points, as its MediaBox gives it.
QString pageOf(const QByteArray& pdf) {
    static const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"));
    const QRegularExpressionMatch m = box.match(QString::fromLatin1(pdf));
    if (!m.hasMatch()) return QStringLiteral("no page");
    return QStringLiteral("%1x%2").arg(std::lround(m.captured(1).toDouble())).arg(std::lround(m.captured(2).toDouble()));
}

// What a job carried to the printer, in the order a person reads a job sheet.
std::string carried(const testing_support::CapturedJob& job) {
    const auto option = [&job](const char* name) {
        return QString::fromLatin1(name) + "=" + job.options.value(QString::fromLatin1(name), QStringLiteral("(none)"));
    };
    return QStringList{QStringLiteral("\"%1\"").arg(job.title), option("media"), option("InputSlot"),
                       QStringLiteral("copies=%1").arg(job.copies), option("sides"), option("ColorModel"),
                       option("print-color-mode"),
                       job.options.contains(QStringLiteral("landscape")) ? QStringLiteral("landscape")
                                                                         : QStringLiteral("portrait"),
                       QStringLiteral("page ") + pageOf(job.document)}
        .join(' ')
        .toStdString();
}

}  // namespace

// Every choice of the setup reaches the job in the printer's own words: the
// tray by its keyword, grey and colour by its colour choice and the standard
// attribute, the size, sides, copies and orientation, under the report's
// name. Printers take turns, and each shows on arrival what it was left with
// (the defaults the first time, its own default tray where it has no
// automatic one), never the other's choices; each offers its own sizes.
TEST_F(PrintedJobs, EverySetupChoiceReachesTheJobOnEachPrinter) {
    const struct {
        SetupChoice choice;
        reports::ReviewView view;
        const char* expected;
    } rows[] = {
        {{"Office-Laser", "US Letter | Tray 2 | Landscape | 1 | One-sided | Color", "A4", "Tray 3", false, 2,
          "Two-sided, long edge", "Grayscale"},
         reports::ReviewView::Waveform,
         "\"Waveform Results Report\" media=A4 InputSlot=Tray3 copies=2 sides=two-sided-long-edge ColorModel=Gray "
         "print-color-mode=monochrome landscape page 842x595"},
        {{"Front-Desk", "Letter | Automatically Select | Landscape | 1 | greyed One-sided | Color", "Legal",
          "Envelope Feeder", true, 1, nullptr, "Color"},
         reports::ReviewView::Sequential,
         "\"Sequential Results Report\" media=Legal InputSlot=Envelope copies=1 sides=one-sided ColorModel=CMYK "
         "print-color-mode=color portrait page 612x1008"},
        {{"Office-Laser", "A4 | Tray 3 | Landscape | 2 | Two-sided, long edge | Grayscale", "US Letter",
          "Manual Feed", true, 3, "Two-sided, short edge", "Color"},
         reports::ReviewView::Waveform,
         "\"Waveform Results Report\" media=Letter InputSlot=Manual copies=3 sides=two-sided-short-edge ColorModel=RGB "
         "print-color-mode=color portrait page 612x792"},
        {{"Front-Desk", "Legal | Envelope Feeder | Portrait | 1 | greyed One-sided | Color", "A4", "Main Tray", false,
          2, nullptr, "Grayscale"},
         reports::ReviewView::Sequential,
         "\"Sequential Results Report\" media=A4 InputSlot=Upper copies=2 sides=one-sided ColorModel=KGray "
         "print-color-mode=monochrome landscape page 842x595"},
    };
    const std::map<std::string, std::string> ownSizes{
        {"Office-Laser", "A4, US Letter, US Legal, A5, Envelope DL"}, {"Front-Desk", "Letter, Legal, A4, Executive"}};
    const std::map<std::string, std::string> ownSources{
        {"Office-Laser", "Tray 1, Tray 2, Tray 3, Manual Feed"},
        {"Front-Desk", "Automatically Select, Main Tray, Envelope Feeder"}};
    app::WriteIniValue(folder.file("Preferences.ini"), "Main", "PrinterName", "Front-Desk");
    int id = 0;
    for (const auto& row : rows) {
        const SetupChoice& c = row.choice;
        SCOPED_TRACE(QStringLiteral("job %1 on %2").arg(id + 1).arg(c.printer).toStdString());
        setUpAndPrint(row.view, [&c, &ownSizes, &ownSources](QWidget* setup) {
            auto* printer = setup->findChild<QComboBox*>("cboPrinter");
            chooseByClicks(printer, c.printer);
            EXPECT_EQ(shownSettings(setup), c.shownOnArrival);
            EXPECT_EQ(entriesOf(setup, "cboPaperSize").join(", ").toStdString(), ownSizes.at(c.printer));
            EXPECT_EQ(entriesOf(setup, "cboPaperSource").join(", ").toStdString(), ownSources.at(c.printer));
            choose(setup, c);
        });
        ASSERT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('\n').toStdString();
        const std::optional<testing_support::CapturedJob> job = printSystem.job(++id);
        ASSERT_TRUE(job) << "the job reached the printer";
        EXPECT_EQ(carried(*job), row.expected);
    }
    EXPECT_EQ(printSystem.jobsTaken(), id);
}

// A tray the driver lists twice is one tray: the setup offers it once, under
// its first listing's name, and starts on it where the driver feeds from it
// unless told; the job asks for it by its word and the printer's section
// keeps its number.
TEST_F(PrintedJobs, ATrayListedTwiceIsOfferedOnce) {
    app::WriteIniValue(folder.file("Preferences.ini"), "Main", "PrinterName", "Copy-Room");
    setUpAndPrint(reports::ReviewView::Waveform, [](QWidget* setup) {
        EXPECT_EQ(entriesOf(setup, "cboPaperSource").join(", ").toStdString(),
                  "Upper Tray, Lower Tray, Manual Feed, Tray 5");
        EXPECT_EQ(offered(setup, "cboPaperSource").toStdString(), "Upper Tray");
    });
    ASSERT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('\n').toStdString();
    const std::optional<testing_support::CapturedJob> job = printSystem.job(1);
    ASSERT_TRUE(job) << "the job reached the printer";
    EXPECT_EQ(job->options.value("InputSlot").toStdString(), "Upper");
    EXPECT_EQ(app::ReadIniValue(folder.file("Preferences.ini"), "Copy-Room", "Paper Bin").toStdString(), "1");
}

// A printer that takes no jobs is an error with its reason, not a print.
TEST_F(PrintedJobs, APrinterThatRefusesTheJobTellsWhy) {
    app::WriteIniValue(folder.file("Preferences.ini"), "Main", "PrinterName", "Back-Office");
    reports::frmPrint dlg(db, *choice, context, prompts, status, request(reports::ReviewView::Waveform),
                          reports::ShowPrinterSetupDialog);
    dlg.load();
    dlg.show();
    ASSERT_EQ(choice->current().toStdString(), "Back-Office");
    ASSERT_TRUE(testing_support::clickAsPerson(dlg.findChild<QPushButton*>("cmdOK")));
    EXPECT_FALSE(dlg.printed());
    EXPECT_EQ(prompts.messages().join('\n').toStdString(),
              "An error occurred with the selected printer. The print system did not take the document: "
              "Destination \"Back-Office\" is not accepting jobs.");
    EXPECT_EQ(printSystem.jobsTaken(), 0);
}

// A printer the print system no longer has (taken away since it was chosen)
// is an error with its name: the job never goes to the default printer
// instead, nor is it said to be printed.
TEST_F(PrintedJobs, APrinterThePrintSystemNoLongerHasIsNamedAndGetsNoJob) {
    const reports::FixedPrinterList gone({"Gone-Printer"}, "");
    reports::PrinterChoice onGone(gone, folder.file("Preferences.ini"));
    onGone.select("Gone-Printer");
    const reports::PrintResult result =
        reports::PrintDocument(onGone, {}, {}, reports::ReportFrame::Header::Patient, [](reports::ReportFrame&) {});
    EXPECT_EQ(result.outcome, reports::PrintOutcome::Failed);
    EXPECT_EQ(result.error.toStdString(), "The printer \"Gone-Printer\" is not installed.");
    // The next job is the first the print system takes: none came before it.
    choice->select("Office-Laser");
    ASSERT_EQ(reports::PrintDocument(*choice, {}, {}, reports::ReportFrame::Header::Patient,
                                     [](reports::ReportFrame&) {}, "The next job")
                  .outcome,
              reports::PrintOutcome::Printed);
    const std::optional<testing_support::CapturedJob> first = printSystem.job(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->title.toStdString(), "The next job") << "nothing went to the default printer";
}
