#include "reports/windows/frmPrint.h"

#include "core/AppContext.h"
#include "core/IniFile.h"
#include "reports/PrinterChoice.h"
#include "reports/PrinterList.h"
#include "tests/support/DatabaseFiles.h"
#include "tests/support/FullDisk.h"
#include "tests/support/PdfText.h"
#include "tests/support/RecordingStatusDisplay.h"
#include "tests/support/ScriptedPrompts.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using reports::PageSettings;
using reports::PrinterSetupResult;

namespace {

// The floating message of every print run, shown while the document is made.
const QStringList PrintingShownAndHidden{"message: Printing measurements, please wait...", "message hidden"};

// Clicks the check box of a row, as the user would.
void clickCheck(QTreeWidget* tree, QTreeWidgetItem* item) {
    tree->scrollToItem(item);
    QStyleOptionViewItem opt;
    opt.initFrom(tree);
    opt.rect = tree->visualItemRect(item);
    opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, tree);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box.center());
}

struct PrintDialog : testing_db::SeededFile {
    testing_support::ScriptedPrompts prompts;
    testing_support::RecordingStatusDisplay status;
    app::AppContext context;
    reports::FixedPrinterList printers{{"Office Laser", "Front Desk"}, "Front Desk"};
    std::unique_ptr<reports::PrinterChoice> choice;
    std::vector<std::optional<PrinterSetupResult>> setupAnswers;
    int setupShown = 0;

    void SetUp() override {
        SeededFile::SetUp();
        context.SharedDataFolder = folder.dir.path() + "/";
        context.UserDataFolder = folder.dir.path() + "/";
        choice = std::make_unique<reports::PrinterChoice>(printers, prefs());
    }
    QString prefs() const { return folder.file("Preferences.ini"); }

    reports::PrinterSetup scriptedSetup() {
        return [this](QWidget*, const reports::PrinterChoice&) -> std::optional<PrinterSetupResult> {
            ++setupShown;
            if (setupAnswers.empty()) return std::nullopt;
            auto answer = setupAnswers.front();
            setupAnswers.erase(setupAnswers.begin());
            return answer;
        };
    }

    static reports::ReviewPrintRequest requestWithRows(int rows, int checked) {
        reports::ReviewPrintRequest request;
        request.view = reports::ReviewView::Waveform;
        for (int i = 0; i < rows; ++i)
            request.rows.push_back({QString::number(i + 1), 1000 + i, i % 3 == 0,
                                    {QString("3/5/24 10:%1").arg(i % 60, 2, 10, QChar('0')), i % 2 ? "L" : "R"},
                                    i < checked, i == 0});
        return request;
    }

    std::unique_ptr<reports::frmPrint> dialog(reports::ReviewPrintRequest request) {
        auto dlg = std::make_unique<reports::frmPrint>(db, *choice, context, prompts, status, std::move(request),
                                                       scriptedSetup());
        dlg->load();
        dlg->show();
        return dlg;
    }
};

}  // namespace

TEST_F(PrintDialog, OkFollowsTheCountOfCheckedRowsUpTo253) {
    auto dlg = dialog(requestWithRows(260, 252));
    auto* list = dlg->findChild<QTreeWidget*>("lvwMeasures");
    auto* ok = dlg->findChild<QPushButton*>("cmdOK");
    auto* all = dlg->findChild<QCheckBox*>("chkSelectAll");
    ASSERT_TRUE(list && ok && all);
    ASSERT_EQ(list->topLevelItemCount(), 260);
    EXPECT_EQ(all->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(dlg->checkedMeasureIds().size(), 252u);

    clickCheck(list, list->topLevelItem(252));
    EXPECT_EQ(dlg->checkedMeasureIds().size(), 253u);
    EXPECT_TRUE(ok->isEnabled());
    clickCheck(list, list->topLevelItem(253));
    EXPECT_FALSE(ok->isEnabled()) << "254 checked";
    clickCheck(list, list->topLevelItem(253));
    EXPECT_TRUE(ok->isEnabled());

    QTest::mouseClick(all, Qt::LeftButton);  // grey -> checked: every row, too many to print
    EXPECT_EQ(all->checkState(), Qt::Checked);
    EXPECT_EQ(dlg->checkedMeasureIds().size(), 260u);
    EXPECT_FALSE(ok->isEnabled());
    QTest::mouseClick(all, Qt::LeftButton);  // checked -> unchecked
    EXPECT_EQ(all->checkState(), Qt::Unchecked);
    EXPECT_TRUE(dlg->checkedMeasureIds().empty());
    EXPECT_FALSE(ok->isEnabled());
}

TEST_F(PrintDialog, UncheckingTheLastRowDisablesOkAndClearsSelectAll) {
    auto dlg = dialog(requestWithRows(3, 1));
    auto* list = dlg->findChild<QTreeWidget*>("lvwMeasures");
    auto* all = dlg->findChild<QCheckBox*>("chkSelectAll");
    clickCheck(list, list->topLevelItem(1));
    clickCheck(list, list->topLevelItem(2));
    EXPECT_EQ(all->checkState(), Qt::Checked);
    for (int i = 0; i < 3; ++i) clickCheck(list, list->topLevelItem(i));
    EXPECT_EQ(all->checkState(), Qt::Unchecked);
    EXPECT_FALSE(dlg->findChild<QPushButton*>("cmdOK")->isEnabled());
    EXPECT_EQ(list->topLevelItem(0)->text(1), "R");
    EXPECT_TRUE(list->topLevelItem(0)->font(0).bold());
}

TEST_F(PrintDialog, ListIsOfferedOnlyForTheReportsThatPrintPerMeasure) {
    for (auto view : {reports::ReviewView::Overlay, reports::ReviewView::Sequential, reports::ReviewView::History}) {
        auto request = requestWithRows(3, 1);
        request.view = view;
        auto dlg = dialog(request);
        EXPECT_FALSE(dlg->findChild<QWidget*>("fraMeasures")->isVisible());
        EXPECT_EQ(dlg->height(), 2640 / 15);
    }
    auto dlg = dialog(requestWithRows(3, 1));
    EXPECT_TRUE(dlg->findChild<QWidget*>("fraMeasures")->isVisible());
    EXPECT_EQ(dlg->height(), 4695 / 15);
}

TEST_F(PrintDialog, StoredNameInAnotherCaseSelectsItsPrinterAndCancelStoresIt) {
    app::WriteIniValue(prefs(), "Main", "PrinterName", "OFFICE LASER");
    app::WriteIniValue(prefs(), "Office Laser", "Copies", "2");
    auto dlg = dialog(requestWithRows(2, 1));
    EXPECT_EQ(choice->current(), "Office Laser");
    EXPECT_EQ(dlg->printerLabel(), "OFFICE LASER");
    EXPECT_EQ(choice->settings().Copies, 2);
    QTest::mouseClick(dlg->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
    EXPECT_FALSE(dlg->printed());
    EXPECT_EQ(app::ReadIniValue(prefs(), "Main", "PrinterName"), "Office Laser");
    EXPECT_EQ(app::ReadIniValue(prefs(), "Office Laser", "Orientation"), "2");
    EXPECT_EQ(app::ReadIniValue(prefs(), "Office Laser", "Copies"), "2");
}

TEST_F(PrintDialog, SetupSelectsOnlyAnExactNameAndWarnsOnOtherPaper) {
    auto dlg = dialog(requestWithRows(2, 1));
    auto* ok = dlg->findChild<QPushButton*>("cmdOK");
    auto* setup = dlg->findChild<QPushButton*>("cmdSetup");
    ASSERT_EQ(choice->current(), "Front Desk");

    setupAnswers.push_back(std::nullopt);  // cancelled: nothing changes
    QTest::mouseClick(setup, Qt::LeftButton);
    EXPECT_EQ(choice->current(), "Front Desk");
    EXPECT_TRUE(app::ReadIniValue(prefs(), "Front Desk", "Orientation").isEmpty());

    setupAnswers.push_back(PrinterSetupResult{"office laser", PageSettings{1, 9, 7, 1, -4, 2, 1}});
    QTest::mouseClick(setup, Qt::LeftButton);
    EXPECT_EQ(choice->current(), "Front Desk") << "another letter case is no match";

    setupAnswers.push_back(PrinterSetupResult{"Office Laser", PageSettings{1, 5, 7, 3, -4, 1, 2}});
    QTest::mouseClick(setup, Qt::LeftButton);
    EXPECT_EQ(choice->current(), "Office Laser");
    EXPECT_EQ(dlg->printerLabel(), "Office Laser");
    EXPECT_EQ(app::ReadIniValue(prefs(), "Office Laser", "Paper Size"), "5");
    EXPECT_EQ(app::ReadIniValue(prefs(), "Office Laser", "Copies"), "3");
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(prompts.messages().isEmpty());

    setupAnswers.push_back(PrinterSetupResult{"Office Laser", PageSettings{1, 8, 7, 1, -4, 2, 1}});  // A3
    QTest::mouseClick(setup, Qt::LeftButton);
    EXPECT_FALSE(ok->isEnabled());
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.shown()[0].text, "Please select Letter, Legal or A4 size of paper.");
    EXPECT_EQ(prompts.shown()[0].icon, app::MsgIcon::Exclamation);
}

TEST_F(PrintDialog, PrinterWithOtherPaperOpensSetupWhileLoading) {
    app::WriteIniValue(prefs(), "Front Desk", "Paper Size", "8");
    auto dlg = dialog(requestWithRows(2, 1));
    EXPECT_EQ(setupShown, 1);
}

TEST_F(PrintDialog, OkPrintsToTheChosenPdfFile) {
    app::WriteIniValue(prefs(), "Main", "PrinterName", "PDF file");
    const QString pdf = folder.file("printed.pdf");
    prompts.answerPath(pdf);
    auto request = requestWithRows(2, 1);
    request.PatientID = patient;
    auto dlg = dialog(request);
    QTest::mouseClick(dlg->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    EXPECT_TRUE(dlg->printed());
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(status.log, PrintingShownAndHidden);
    const QString text = testing_support::pdfText(pdf);
    EXPECT_TRUE(text.contains("Doe, Jane")) << text.toStdString();
    EXPECT_EQ(app::ReadIniValue(prefs(), "Main", "PrinterName"), "PDF file");
}

TEST_F(PrintDialog, APdfFileOnAFullDiskGivesThePrinterErrorAndKeepsTheEarlierFile) {
    app::WriteIniValue(prefs(), "Main", "PrinterName", "PDF file");
    testing_support::FullDisk disk(folder.file("disk"));
    const QString pdf = folder.file("disk/printed.pdf");
    testing_db::writeFile(pdf, "the report printed yesterday");
    disk.fill(4096);
    prompts.answerPath(pdf);
    auto dlg = dialog(requestWithRows(2, 1));
    QTest::mouseClick(dlg->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    disk.empty();
    EXPECT_FALSE(dlg->printed());
    EXPECT_EQ(testing_db::fileBytes(pdf), "the report printed yesterday");
    EXPECT_EQ(QDir(folder.file("disk")).entryList(QDir::Files | QDir::Hidden), QStringList{"printed.pdf"});
    ASSERT_EQ(prompts.messages(), QStringList{"An error occurred with the selected printer."});
    EXPECT_EQ(prompts.shown().back().icon, app::MsgIcon::Critical);
}

TEST_F(PrintDialog, PdfFileThatCannotBeWrittenGivesThePrinterErrorAndNoFile) {
    app::WriteIniValue(prefs(), "Main", "PrinterName", "PDF file");
    const QString pdf = folder.file("no-such-folder/printed.pdf");
    prompts.answerPath(pdf);
    auto dlg = dialog(requestWithRows(2, 1));
    QTest::mouseClick(dlg->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    EXPECT_FALSE(dlg->printed());
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(status.log, PrintingShownAndHidden) << "gone again before the error is told";
    ASSERT_EQ(prompts.messages(), QStringList{"An error occurred with the selected printer."});
    EXPECT_EQ(prompts.shown().back().icon, app::MsgIcon::Critical);
}
