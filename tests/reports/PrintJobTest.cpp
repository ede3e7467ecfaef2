/*
 * Prints reports to PDF files in a temporary folder and checks both the returned result and what
 * is left on disk. The fixture supplies a printer list without printers, a choice built on it and
 * the report header's data. Tests that need their own drawing callback call PrintDocument
 * directly, while the others go through the fixture's print helper with a page count. The failure
 * cases share one rule: the target path holds either a whole report or what was there before, with
 * no temporary file beside it.
 */
#include "reports/PrintJob.h"
#include "reports/PrinterChoice.h"
#include "reports/PrinterList.h"
#include "reports/ReportPage.h"

#include "core/PrivateFile.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FullDisk.h"
#include "tests/support/PdfText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Members are initialized in the order they are declared, so dir and printers must stay above
// choice, whose initializer uses both.
struct PrintJob : ::testing::Test {
    QTemporaryDir dir;
    reports::FixedPrinterList printers{{}, ""};  // no system printer: the PDF target
    reports::PrinterChoice choice{printers, dir.filePath("Preferences.ini")};
    reports::ReportSetup setup = [] {
        reports::ReportSetup s;
        s.patient.Name = "Doe, Jane";
        s.patient.Number = 4711;
        s.DoctorName = "Dr. Hale";
        s.PracticeName = "Hale Eye Care";
        return s;
    }();

    // A report of `pages` pages into the PDF file at pdf.
    reports::PrintResult print(const QString& pdf, int pages) {
        return reports::PrintDocument(choice, pdf, setup, reports::ReportFrame::Header::Patient,
                                      [pages](reports::ReportFrame& frame) {
                                          // The frame already has its first page when the callback
                                          // runs, so the loop adds pages - 1 more: 1 adds none, 40
                                          // adds 39.
                                          for (int page = 1; page < pages; ++page) frame.NewReportPage();
                                      });
    }
};

// The marker text keeps a file that cannot be opened distinct from an empty one.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// Hidden files are listed too, because the temporary files of a print start with a dot.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

}  // namespace

TEST_F(PrintJob, PdfHoldsTheHeaderThePatientAndTheFooters) {
    choice.LoadPrinterSettings();
    const QString pdf = dir.filePath("report.pdf");
    double bodyTop = 0;
    const reports::PrintResult result =
        reports::PrintDocument(choice, pdf, setup, reports::ReportFrame::Header::Patient,
                               [&](reports::ReportFrame& frame) {
                                   // Read before the new page is begun, so this is where the body
                                   // starts on page one, below the header.
                                   bodyTop = frame.page.CurrentY;
                                   frame.NewReportPage();
                               });
    ASSERT_EQ(result.outcome, reports::PrintOutcome::Printed) << result.error.toStdString();
    EXPECT_EQ(bodyTop, reports::BodyTop);
    EXPECT_EQ(result.pages, 2);
    const QString text = testing_support::pdfText(pdf);
    for (const char* expected : {"Name", "Number", "Birth Date", "Sex", "Race", "Patient Data Field 1",
                                 "Patient Data Field 2", "Doe, Jane", "4711", "Page 1", "Page 2", "Hale Eye Care",
                                 "IOPg, IOPcc, CH and CRF values are expressed in mmHg."})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
    EXPECT_EQ(testing_support::pdfPageCount(pdf), 2);
    // Landscape Letter, as a printer without a section prints.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(".pdf.").size(), 0);
}

// The callback only sets a flag, which shows that the folder is checked before any drawing starts.
TEST_F(PrintJob, PathThatCannotBeWrittenFailsWithoutAFile) {
    const QString pdf = dir.filePath("missing-folder/report.pdf");
    bool ran = false;
    const reports::PrintResult result = reports::PrintDocument(
        choice, pdf, setup, reports::ReportFrame::Header::Patient, [&](reports::ReportFrame&) { ran = true; });
    EXPECT_EQ(result.outcome, reports::PrintOutcome::Failed);
    EXPECT_EQ(result.error.toStdString(), "The folder \"" + dir.filePath("missing-folder").toStdString() +
                                              "\" does not exist.");
    EXPECT_FALSE(ran);
    EXPECT_FALSE(QFile::exists(pdf));
}

// A folder the user may not write in is told as such, and nothing is left there.
TEST_F(PrintJob, AFolderWithoutPermissionFailsWithItsReason) {
    if (testing_support::RunningAsRoot()) GTEST_SKIP() << "root writes in any folder";
    const QString locked = dir.filePath("locked");
    ASSERT_TRUE(QDir(dir.path()).mkdir("locked"));
    // Read and execute let the owner list and enter the folder, but without write no file can be
    // created in it.
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
    const QString pdf = locked + "/report.pdf";
    const reports::PrintResult result = print(pdf, 1);
    // Write permission comes back before the checks, so that the temporary directory can be
    // removed even if one of them fails.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(result.outcome, reports::PrintOutcome::Failed);
    EXPECT_EQ(result.error.toStdString(), "You do not have permission to write the file \"" + pdf.toStdString() + "\".");
    EXPECT_TRUE(filesIn(locked).isEmpty());
}

TEST_F(PrintJob, ReportThatFailsLeavesTheOldFileAndNoPartialOne) {
    const QString pdf = dir.filePath("report.pdf");
    {
        // The inner scope closes the file, so its text is on disk before the print starts.
        QFile old(pdf);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old report");
    }
    const reports::PrintResult result =
        reports::PrintDocument(choice, pdf, setup, reports::ReportFrame::Header::Patient,
                               [](reports::ReportFrame&) { throw std::runtime_error("report failed"); });
    EXPECT_EQ(result.outcome, reports::PrintOutcome::Failed);
    EXPECT_EQ(result.error.toStdString(), "The report could not be drawn (report failed).");
    QFile old(pdf);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old report");
    // One entry, hidden files included, means that only the old report remains.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(PrintJob, AReportThatDoesNotFitOnTheDiskFailsAndKeepsTheEarlierFileByteForByte) {
    testing_support::FullDisk disk(dir.filePath("disk"));
    const QString pdf = dir.filePath("disk/report.pdf");
    // This must succeed, or both reads of the file could give the "(missing)" marker and compare
    // as equal.
    ASSERT_EQ(print(pdf, 1).outcome, reports::PrintOutcome::Printed);
    const QByteArray earlier = bytesOf(pdf);
    disk.fill(8 * 1024);  // room for a page or two, not for forty

    const reports::PrintResult result = print(pdf, 40);
    // Space is freed before the checks, and the last print of this test needs it.
    disk.empty();

    EXPECT_EQ(result.outcome, reports::PrintOutcome::Failed) << (disk.mounted() ? "full tmpfs" : "file-size limit");
    EXPECT_EQ(result.error.toStdString(), "The disk is full or cannot be written.");
    EXPECT_EQ(bytesOf(pdf), earlier);
    EXPECT_EQ(filesIn(dir.filePath("disk")), QStringList{"report.pdf"});
    // With room again the same report goes through whole.
    ASSERT_EQ(print(pdf, 40).outcome, reports::PrintOutcome::Printed);
    EXPECT_EQ(testing_support::pdfPageCount(pdf), 40);
}

TEST_F(PrintJob, WhatKilledPrintsLeftBesideTheFileGoesWithTheNextPrint) {
    const QString pdf = dir.filePath("report.pdf");
    const QStringList leftovers{".report.pdf.a1B2c3", ".report.pdf.QQQQQQ"};
    // Each name misses the leftover pattern in one way: five characters at the end instead of six,
    // another report's name, no leading dot, a hyphen instead of the last dot.
    const QStringList others{".report.pdf.a1B2c", ".other.pdf.a1B2c3", "report.pdf.a1B2c3", ".report.pdf-a1B2c3"};
    // A print of the same file still at work holds its temporary file.
    const app::PrivateFile running(dir.filePath(".report.pdf.XXXXXX"));
    // While this object lives its file counts as in use, so the print must spare it although its
    // name fits the pattern.
    ASSERT_TRUE(running.isOpen());
    for (const QString& name : leftovers + others) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("left behind");
    }

    ASSERT_EQ(print(pdf, 1).outcome, reports::PrintOutcome::Printed);

    QStringList kept = others + QStringList{QFileInfo(running.path()).fileName(), "report.pdf"};
    // filesIn returns names in sorted order, so the expected list has to be sorted before the two
    // are compared.
    kept.sort();
    EXPECT_EQ(filesIn(dir.path()), kept);
}
