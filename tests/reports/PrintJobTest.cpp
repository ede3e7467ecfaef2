#include "reports/PrintJob.h"
#include "reports/PrinterChoice.h"
#include "reports/PrinterList.h"
#include "reports/ReportPage.h"

#include "tests/support/PdfText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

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
};

}  // namespace

TEST_F(PrintJob, PdfHoldsTheHeaderThePatientAndTheFooters) {
    choice.LoadPrinterSettings();
    const QString pdf = dir.filePath("report.pdf");
    double bodyTop = 0;
    const reports::PrintResult result =
        reports::PrintDocument(choice, pdf, setup, reports::ReportFrame::Header::Patient,
                               [&](reports::ReportFrame& frame) {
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

TEST_F(PrintJob, PathThatCannotBeWrittenFailsWithoutAFile) {
    const QString pdf = dir.filePath("missing-folder/report.pdf");
    bool ran = false;
    const reports::PrintResult result = reports::PrintDocument(
        choice, pdf, setup, reports::ReportFrame::Header::Patient, [&](reports::ReportFrame&) { ran = true; });
    EXPECT_EQ(result.outcome, reports::PrintOutcome::Failed);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintJob, ReportThatFailsLeavesTheOldFileAndNoPartialOne) {
    const QString pdf = dir.filePath("report.pdf");
    {
        QFile old(pdf);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old report");
    }
    const reports::PrintResult result =
        reports::PrintDocument(choice, pdf, setup, reports::ReportFrame::Header::Patient,
                               [](reports::ReportFrame&) { throw std::runtime_error("report failed"); });
    EXPECT_EQ(result.outcome, reports::PrintOutcome::Failed);
    QFile old(pdf);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old report");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}
