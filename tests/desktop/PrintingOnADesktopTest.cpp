// The built program on a desktop, a quick session's reading printed to a PDF
// file while the window manager is slow to put windows on the screen, and the
// instrument unplugged as the print starts: the floating "Printing
// measurements, please wait..." waits that long to be shown. The print goes
// through, the fault is told once, after it, and the session stays with its
// reading for Done.
#include "tests/desktop/ProgramOnADesktop.h"

#include <QDirIterator>
#include <QFileInfo>

namespace {

using namespace desktop_tests;

class PrintingOnADesktop : public ProgramWithOnePatient {
protected:
    // The PDF files the program has written under its folders.
    QStringList pdfFiles() const {
        QStringList found;
        QDirIterator it(folder_.path(), {QStringLiteral("*.pdf")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) found << it.next();
        return found;
    }
    // Where the measuring panel shows Done, around its caption.
    static QRect panelDoneCaption(const ShownWindow& main) { return {panelDone(main) - QPoint(24, 8), QSize(48, 16)}; }
};

}  // namespace

TEST_F(PrintingOnADesktop, TheInstrumentUnpluggedAsTheSessionPrintsIsToldOnceAfterThePrint) {
    preference("Main", "PrinterName", "PDF file");
    startWithAFitInstrument();
    const ShownWindow main = mainReady();
    ASSERT_TRUE(main.found()) << "the main window never had the keys";
    ASSERT_TRUE(desktop_.client().pressKeys("Ctrl+Q"));
    ASSERT_TRUE(titled("Veltrano - Quick mode")) << "no quick session opened";
    ASSERT_TRUE(panelTestedTheInstrument()) << "the panel never tested the instrument";
    ASSERT_NO_FATAL_FAILURE(takeAReadingWith1X(main));

    const std::optional<QPoint> print = toolbarButton(main, 3);
    ASSERT_TRUE(print) << "no Print on the toolbar";
    desktop_.client().click(*print);
    const std::optional<ShownWindow> printDialog = dialogShown("Print");
    ASSERT_TRUE(printDialog) << "Print opened no print dialog";
    ASSERT_TRUE(desktop_.client().pressKeys("Return"));
    ASSERT_TRUE(dialogShown("Print to PDF file")) << "OK asked for no file name";
    ASSERT_TRUE(pdfFiles().isEmpty());

    // Enter takes the name offered; the print dialog goes and the print
    // starts, its floating message waiting for the window manager, and the
    // instrument is unplugged then. The window manager takes the windows
    // made meanwhile once the fault's message is made.
    desktop_.windowManagerHeldWhile([&] {
        ASSERT_TRUE(desktop_.client().pressKeys("Return"));
        ASSERT_TRUE(XDesktop::waitFor([&] { return !desktop_.client().isShown(printDialog->id); }))
            << "the print dialog stayed";
        instrument_->onInstrument([](testing_support::InstrumentSimulator& s) { s.hangUp(); });
        ASSERT_TRUE(XDesktop::waitFor([&] {
            return program_.state() == QProcess::NotRunning || desktop_.client().dialogMade("Veltrano");
        })) << "the unplugged instrument was not told";
    });

    std::optional<ShownWindow> fault;
    ASSERT_TRUE(XDesktop::waitFor([&] { return (fault = desktop_.client().dialog("Veltrano")).has_value(); }))
        << "the fault's message never showed";
    EXPECT_TRUE(desktop_.client().seenAt(*fault, messageOK(*fault))) << "the message's OK is hidden";
    ASSERT_TRUE(XDesktop::waitFor([&] { return hasTheKeys(*fault); })) << "the message never had the keys";
    EXPECT_EQ(furtherMessages(main, {}), 1) << "the fault is told once";
    ASSERT_EQ(program_.state(), QProcess::Running) << "the program ended";
    EXPECT_EQ(pdfFiles().size(), 1) << "the session printed";
    for (const QString& pdf : pdfFiles()) EXPECT_GT(QFileInfo(pdf).size(), 0) << pdf.toStdString();
    EXPECT_TRUE(titled("Veltrano - Quick mode")) << "the session with its reading stays";
    EXPECT_TRUE(drawnInUse(panelDoneCaption(main))) << "Done stays in use for the reading";
    EXPECT_FALSE(drawnInUse(panelOneMeasure(main))) << "1X is out of use";
}
