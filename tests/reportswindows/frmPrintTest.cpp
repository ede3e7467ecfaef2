/*
 * Drives the print dialog for reviewed measurements with clicks and keys, then checks what it
 * shows, stores and prints. The fixture joins a seeded database to a fixed printer list, scripted
 * prompts and a printer setup that is either scripted or the real window. Results are read back
 * from the dialog's controls, from the shared printer choice, from Preferences.ini and from the
 * text of the PDF files. Preferences are written before the dialog is built, and answers or
 * watchers are set up before the click that needs them, because a click returns only when the
 * modal steps it started are over.
 */
#include "reports/windows/frmPrint.h"

#include "core/AppContext.h"
#include "core/FormRegistry.h"
#include "core/IniFile.h"
#include "reports/PrinterChoice.h"
#include "reports/PrinterList.h"
#include "tests/support/CenturyDates.h"
#include "tests/support/DatabaseFiles.h"
#include "tests/reports/PageSettingsText.h"
#include "tests/support/FullDisk.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/PersonClick.h"
#include "tests/support/PersonKeys.h"
#include "tests/support/PdfInfo.h"
#include "tests/support/PdfText.h"
#include "tests/support/RecordingStatusDisplay.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/reportswindows/SetupSteps.h"
#include "widgets/WindowPrompts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeySequence>
#include <QPushButton>
#include <QScrollBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

using reports::PageSettings;
using reports::PrinterSetupResult;
using reportswindows_tests::chooseByClicks;
using reportswindows_tests::lookOf;
using reportswindows_tests::SetupLook;
using reportswindows_tests::SetupWatch;

namespace {

// The floating message of every print run, shown while the document is made.
const QStringList PrintingShownAndHidden{"message: Printing measurements, please wait...", "message hidden"};

// Clicks the check box of a row, as the user would.
void clickCheck(QTreeWidget* tree, QTreeWidgetItem* item) {
    // Scrolling comes first because the rectangle below is in the coordinates of the visible part
    // of the list. Row 252 of 260 would otherwise lie outside it and the click would miss.
    tree->scrollToItem(item);
    QStyleOptionViewItem opt;
    opt.initFrom(tree);
    opt.rect = tree->visualItemRect(item);
    // The style leaves room for a check box only when this flag is set. Without it the rectangle
    // would not be that of the box, and the click would land elsewhere in the row.
    opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, tree);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box.center());
}

// Adds to the seeded database what the print dialog needs around it. The scripted setup takes
// setupAnswers from the front, one for each time it is opened, and setupShown counts the openings,
// answered or not.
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
        // The office's laser does everything; the front desk's prints in grey
        // on one side from its one tray.
        printers.abilitiesOf["Office Laser"] = {true, true, true, OfficeTrays};
        printers.abilitiesOf["Front Desk"] = {true, false, false, {}};
        // The abilities are filled in first, so the choice never works with a printer list that is
        // only half described.
        choice = std::make_unique<reports::PrinterChoice>(printers, prefs());
    }
    // The number of a tray is what the settings keep as "Paper Bin": choosing "Manual Feed" stores
    // 4, and "Tray 1" is 257.
    static inline const QList<reports::PaperSource> OfficeTrays{
        {7, "Automatically Select", "Auto"}, {257, "Tray 1", "Tray1"}, {4, "Manual Feed", "Manual"}};
    QString prefs() const { return folder.file("Preferences.ini"); }

    // The function returned refers to the fixture through this, so it must not be used after the
    // test has ended.
    reports::PrinterSetup scriptedSetup() {
        return [this](QWidget*, const reports::PrinterChoice&) -> std::optional<PrinterSetupResult> {
            ++setupShown;
            // An empty queue acts like a press on Cancel. A test that expects no setup at all
            // should therefore check setupShown, as nothing fails here by itself.
            if (setupAnswers.empty()) return std::nullopt;
            auto answer = setupAnswers.front();
            setupAnswers.erase(setupAnswers.begin());
            return answer;
        };
    }

    // Row i has the measure ID 1000 + i and the minute i % 60, is bold when i divides by 3, and
    // belongs to the left eye when i is odd. The first rows, as many as checked says, are ticked,
    // and only row 0 is selected. So requestWithRows(260, 252) ticks the IDs 1000 to 1251 and
    // leaves eight rows open.
    static reports::ReviewPrintRequest requestWithRows(int rows, int checked) {
        reports::ReviewPrintRequest request;
        request.view = reports::ReviewView::Waveform;
        for (int i = 0; i < rows; ++i)
            request.rows.push_back({QString::number(i + 1), 1000 + i, i % 3 == 0,
                                    {QString("3/5/24 10:%1").arg(i % 60, 2, 10, QChar('0')), i % 2 ? "L" : "R"},
                                    i < checked, i == 0});
        return request;
    }

    // The printer setup is scripted unless a test hands in the real one.
    std::unique_ptr<reports::frmPrint> dialog(reports::ReviewPrintRequest request, reports::PrinterSetup setup = {}) {
        auto dlg = std::make_unique<reports::frmPrint>(db, *choice, context, prompts, status, std::move(request),
                                                       setup ? std::move(setup) : scriptedSetup());
        // The stored printer and its paper are dealt with before the window is on the screen, so a
        // setup that opens because of unsuitable paper has been answered by the time this function
        // returns.
        dlg->load();
        dlg->show();
        return dlg;
    }
};

// The text a person reads in a cell: its text, or a note that its column
// gives it less room than the list needs to draw it whole.
QString shownText(QTreeWidget* tree, QTreeWidgetItem* item, int column) {
    // The delegate's size hint takes in the cell's own font, so a bold row asks for more room than
    // a plain one. A cell that needs 60 pixels in a column of 40 reads "... (cut: 40 of 60
    // pixels)", which makes a comparison of texts fail and say why. The index is built from the
    // top-level position, so this works for top-level rows only.
    QStyleOptionViewItem opt;
    opt.initFrom(tree);
    const QModelIndex cell = tree->model()->index(tree->indexOfTopLevelItem(item), column);
    const int needed = tree->itemDelegate()->sizeHint(opt, cell).width();
    const int room = tree->header()->sectionSize(column);
    return needed <= room ? item->text(column)
                          : QStringLiteral("%1 (cut: %2 of %3 pixels)").arg(item->text(column)).arg(room).arg(needed);
}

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

    // Item 252 is the 253rd row and the first one without a tick, so this click reaches the limit
    // exactly. The next one goes a single row beyond it.
    clickCheck(list, list->topLevelItem(252));
    EXPECT_EQ(dlg->checkedMeasureIds().size(), 253u);
    EXPECT_TRUE(ok->isEnabled());
    clickCheck(list, list->topLevelItem(253));
    EXPECT_FALSE(ok->isEnabled()) << "254 checked";
    // The same row again, which takes its tick away: back from 254 to 253, and OK must return.
    clickCheck(list, list->topLevelItem(253));
    EXPECT_TRUE(ok->isEnabled());

    QTest::mouseClick(all, Qt::LeftButton);  // grey -> checked: every row, too many to print
    EXPECT_EQ(all->checkState(), Qt::Checked);
    EXPECT_EQ(dlg->checkedMeasureIds().size(), 260u);
    EXPECT_FALSE(ok->isEnabled());
    QTest::mouseClick(all, Qt::LeftButton);  // checked -> unchecked
    EXPECT_EQ(all->checkState(), Qt::Unchecked);
    EXPECT_TRUE(dlg->checkedMeasureIds().empty());
    // OK is refused at both ends: with no row checked and with more than 253.
    EXPECT_FALSE(ok->isEnabled());
}

TEST_F(PrintDialog, UncheckingTheLastRowDisablesOkAndClearsSelectAll) {
    auto dlg = dialog(requestWithRows(3, 1));
    auto* list = dlg->findChild<QTreeWidget*>("lvwMeasures");
    auto* all = dlg->findChild<QCheckBox*>("chkSelectAll");
    // Row 0 starts with a tick, so these two clicks complete the set and "select all" has to
    // follow without being clicked itself.
    clickCheck(list, list->topLevelItem(1));
    clickCheck(list, list->topLevelItem(2));
    EXPECT_EQ(all->checkState(), Qt::Checked);
    // Each click now removes a tick. After the third none is left, and the box must show
    // unchecked, not the partial state it passes through on the way.
    for (int i = 0; i < 3; ++i) clickCheck(list, list->topLevelItem(i));
    EXPECT_EQ(all->checkState(), Qt::Unchecked);
    EXPECT_FALSE(dlg->findChild<QPushButton*>("cmdOK")->isEnabled());
    EXPECT_EQ(list->topLevelItem(0)->text(2), "R");
    EXPECT_TRUE(list->topLevelItem(0)->font(0).bold());
}

// The rows read as the review window's do: each measure's number, date and
// eye in columns that fit the list, so the four measures of a session tell
// apart, and the selected newest row is in view, under no scroll bar.
TEST_F(PrintDialog, ListRowsShowNumberDateAndEyeWithinTheListsWidth) {
    // Numbers start again for each eye and date, so no single column tells the rows apart. The
    // two-digit numbers and the bold rows are the ones that need the most width.
    const struct {
        const char* number;
        const char* date;
        const char* eye;
        bool bold;
    } rows[] = {
        {"1", "1 Dec 26 09:05", "R", true},  {"2", "1 Dec 26 09:05", "R", false}, {"1", "1 Dec 26 09:05", "L", false},
        {"2", "1 Dec 26 09:05", "L", true},  {"1", "4 Dec 26 11:12", "R", false}, {"2", "4 Dec 26 11:12", "R", true},
        {"1", "4 Dec 26 11:12", "L", true},  {"2", "4 Dec 26 11:12", "L", false}, {"1", "8 Dec 26 17:37", "R", true},
        {"12", "8 Dec 26 17:37", "R", false}, {"1", "8 Dec 26 17:37", "L", false}, {"12", "8 Dec 26 17:37", "L", true},
    };
    reports::ReviewPrintRequest request;
    request.view = reports::ReviewView::Waveform;
    // The ID is taken from the size before the row is added, so the twelve rows get 2000 to 2011.
    for (const auto& r : rows)
        request.rows.push_back({r.number, 2000 + static_cast<int>(request.rows.size()), r.bold, {r.date, r.eye},
                                false, false});
    request.rows.back().checked = request.rows.back().selected = true;  // the newest, as the review selects it
    auto dlg = dialog(request);
    auto* list = dlg->findChild<QTreeWidget*>("lvwMeasures");
    ASSERT_NE(list, nullptr);
    // Lets the pending show and layout events run, so that the widths measured below are the final
    // ones.
    QApplication::processEvents();

    QStringList headers;
    for (int c = 0; c < list->columnCount(); ++c) headers << list->headerItem()->text(c);
    EXPECT_EQ(headers.join(" | ").toStdString(), "# | Measure Date | Eye");
    ASSERT_EQ(list->topLevelItemCount(), static_cast<int>(std::size(rows)));
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        const QStringList expected{rows[i].number, rows[i].date, rows[i].eye};
        QStringList shown;
        // The cells of a row are compared as one line, so a failure shows the whole row and marks
        // the cell that was cut.
        for (int c = 0; c < list->columnCount(); ++c) {
            shown << shownText(list, item, c);
            EXPECT_EQ(item->font(c).bold(), rows[i].bold) << "row " << i << " column " << c;
        }
        EXPECT_EQ(shown.join(" | ").toStdString(), expected.join(" | ").toStdString()) << "row " << i;
    }
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible()) << "the columns are wider than the list";
    const int last = list->columnCount() - 1;
    // The right edge of the last column must not pass the visible area. This holds the layout to
    // the rule even where a scroll bar is merely switched off.
    EXPECT_LE(list->header()->sectionViewportPosition(last) + list->header()->sectionSize(last),
              list->viewport()->width());
    QTreeWidgetItem* newest = list->topLevelItem(list->topLevelItemCount() - 1);
    EXPECT_TRUE(newest->isSelected());
    // contains() asks for the whole rectangle, so a row that is cut off at the lower edge fails as
    // well.
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(newest))) << "the selected row is in view";
}

// The keys start on the row the review window had selected, which the list
// shows: Tab into the list, Up, Space checks the row above the newest, in
// view, and no row the user never saw.
TEST_F(PrintDialog, KeysInTheListStartOnTheSelectedRowInView) {
    auto request = requestWithRows(16, 0);
    // The helper selects row 0. The selection is moved to the last row, so a list that starts its
    // keys at the top is found out.
    request.rows.front().selected = false;
    request.rows.back().checked = request.rows.back().selected = true;  // the newest, as the review selects it
    auto dlg = dialog(request);
    auto* list = dlg->findChild<QTreeWidget*>("lvwMeasures");
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(testing_support::tabTo("lvwMeasures"));
    // Gives the index of the current row, or -1 when there is none or it is not wholly in view.
    // One comparison thus checks both where the keys are and that the user can see it.
    auto currentRowInView = [list] {
        QTreeWidgetItem* current = list->currentItem();
        return current && list->viewport()->rect().contains(list->visualItemRect(current))
                   ? list->indexOfTopLevelItem(current)
                   : -1;
    };
    EXPECT_EQ(currentRowInView(), 15) << "the keys start on the selected row";
    // Each step gives the key, the row it should lead to and the IDs checked afterwards. From 1015
    // alone, Up changes only the row, Space adds 1014, Down goes back, and the last Space takes
    // 1015 out again. The steps build on each other, so their order matters.
    const struct {
        Qt::Key key;
        int current;
        std::vector<std::int32_t> checked;
    } steps[] = {{Qt::Key_Up, 14, {1015}}, {Qt::Key_Space, 14, {1014, 1015}}, {Qt::Key_Down, 15, {1014, 1015}},
                 {Qt::Key_Space, 15, {1014}}};
    for (const auto& step : steps) {
        ASSERT_TRUE(testing_support::pressAsPerson(step.key));
        EXPECT_EQ(currentRowInView(), step.current) << QKeySequence(step.key).toString().toStdString();
        EXPECT_EQ(dlg->checkedMeasureIds(), step.checked) << QKeySequence(step.key).toString().toStdString();
    }
}

TEST_F(PrintDialog, ListIsOfferedOnlyForTheReportsThatPrintPerMeasure) {
    // These views get the same rows as the waveform report, so it is the view that hides the list
    // and not a lack of rows.
    for (auto view : {reports::ReviewView::Overlay, reports::ReviewView::Sequential, reports::ReviewView::History}) {
        auto request = requestWithRows(3, 1);
        request.view = view;
        auto dlg = dialog(request);
        EXPECT_FALSE(dlg->findChild<QWidget*>("fraMeasures")->isVisible());
        // 176 pixels without the list, against 313 with it below: the dialog closes up the space
        // and does not leave it blank.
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
    // The label repeats the name as it was stored, while the choice already uses the spelling of
    // the printer list. Cancel then stores the latter.
    EXPECT_EQ(dlg->printerLabel(), "OFFICE LASER");
    EXPECT_EQ(choice->settings().Copies, 2);
    QTest::mouseClick(dlg->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
    EXPECT_FALSE(dlg->printed());
    EXPECT_EQ(app::ReadIniValue(prefs(), "Main", "PrinterName"), "Office Laser");
    // No orientation was stored before, so 2 is the default, the one the setup window shows as
    // "Landscape".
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
    // A section is written only once a setup is confirmed, so the absent key shows that the
    // cancelled one left no trace.
    EXPECT_TRUE(app::ReadIniValue(prefs(), "Front Desk", "Orientation").isEmpty());

    // The numbers are orientation, paper, bin, copies, quality, colour and sides. A name read from
    // the preferences may differ in letter case, but a name that comes back from the setup may
    // not.
    setupAnswers.push_back(PrinterSetupResult{"office laser", PageSettings{1, 9, 7, 1, -4, 2, 1}});
    QTest::mouseClick(setup, Qt::LeftButton);
    EXPECT_EQ(choice->current(), "Front Desk") << "another letter case is no match";

    // Paper 5 is among the accepted sizes, so OK stays enabled and no warning comes. Three copies
    // differ from the default of one, so the value found in the file must come from this answer.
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
    // ASSERT, since the lines below take the first prompt. A count of one also shows that the
    // earlier setups raised no warning.
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.shown()[0].text, "Please select Letter, Legal or A4 size of paper.");
    EXPECT_EQ(prompts.shown()[0].icon, app::MsgIcon::Exclamation);
}

// "Setup..." chooses the printer, its paper and how it prints: OK and Cancel,
// the system's printers and "PDF file", copies the one number to type, no
// range or output file that would do nothing. Cancel changes nothing; choices
// made with clicks and keys reach the printer and its section.
TEST_F(PrintDialog, SetupShowsAPrinterChoiceAndKeepsWhatIsChosen) {
    auto dlg = dialog(requestWithRows(2, 1), reports::ShowPrinterSetupDialog);
    auto* setup = dlg->findChild<QPushButton*>("cmdSetup");
    SetupLook look;
    {
        // The watch must exist before the click. The setup window is modal, so the click does not
        // return until it has closed, and the steps run from the watch's timer in the meantime.
        // What the window shows is copied into look because it is gone afterwards.
        SetupWatch watch(dlg.get(), [&look](QWidget* w) {
            look = lookOf(w);
            EXPECT_TRUE(testing_support::clickAsPerson(w->findChild<QPushButton*>("cmdCancel")));
        });
        ASSERT_TRUE(testing_support::clickAsPerson(setup));
        // The name stays empty when no window came up, so this also proves that the steps ran.
        EXPECT_EQ(watch.shown.toStdString(), "PrinterSetupDialog");
    }
    EXPECT_EQ(look.title, "Print Setup");
    EXPECT_EQ(look.buttons, (QStringList{"OK", "Cancel"}));
    EXPECT_EQ(look.printers, (QStringList{"Office Laser", "Front Desk", "PDF file"}));
    EXPECT_EQ(look.printer, "Front Desk");
    EXPECT_EQ(look.paper, "Letter");
    EXPECT_EQ(look.orientations, (QStringList{"Portrait", "Landscape"}));
    EXPECT_EQ(look.orientation, "Landscape");
    EXPECT_EQ(look.typed, QStringList{"txtCopies"});
    EXPECT_EQ(choice->current(), "Front Desk");
    EXPECT_TRUE(app::ReadIniValue(prefs(), "Front Desk", "Orientation").isEmpty()) << "nothing stored on Cancel";

    {
        SetupWatch watch(dlg.get(), [](QWidget* w) {
            // A failed ASSERT leaves only this function, not the test. The watch then closes the
            // window that is still open, and the click on "Setup..." can return.
            ASSERT_EQ(w->objectName(), "PrinterSetupDialog");
            // The printer comes first because it decides what the other lists offer. The front
            // desk's printer, current until now, has no trays to choose from and neither two-sided
            // printing nor colour.
            chooseByClicks(w->findChild<QComboBox*>("cboPrinter"), "Office Laser");
            chooseByClicks(w->findChild<QComboBox*>("cboPaperSize"), "A4");
            chooseByClicks(w->findChild<QComboBox*>("cboPaperSource"), "Manual Feed");
            auto* portrait = w->findChild<QRadioButton*>("opOrientation(0)");
            ASSERT_TRUE(testing_support::clickAsPerson(portrait, QPoint(6, portrait->height() / 2)));  // on its circle
            ASSERT_TRUE(portrait->isChecked());
            ASSERT_TRUE(testing_support::clickAsPerson(w->findChild<QSpinBox*>("txtCopies")));
            // Selecting everything first makes the typed 3 replace the 1 that is there; otherwise
            // the two digits could end up side by side. Tab then leaves the box, as a person would
            // on the way to the next choice.
            ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_A, Qt::ControlModifier));
            ASSERT_TRUE(testing_support::typeAsPerson("3"));
            ASSERT_TRUE(testing_support::pressAsPerson(Qt::Key_Tab));
            chooseByClicks(w->findChild<QComboBox*>("cboSides"), "Two-sided, short edge");
            chooseByClicks(w->findChild<QComboBox*>("cboColor"), "Grayscale");
            EXPECT_TRUE(testing_support::clickAsPerson(w->findChild<QPushButton*>("cmdOK")));
        });
        ASSERT_TRUE(testing_support::clickAsPerson(setup));
        ASSERT_EQ(watch.shown.toStdString(), "PrinterSetupDialog");
    }
    EXPECT_EQ(choice->current(), "Office Laser");
    EXPECT_EQ(dlg->printerLabel(), "Office Laser");
    // orientation, paper, bin, copies, quality, colour, sides
    EXPECT_EQ(choice->settings(), (PageSettings{1, 9, 4, 3, -4, 1, 3}));
    // The same seven values as the file keeps them: Portrait is 1, A4 is 9, Manual Feed is 4,
    // Grayscale is 1 and the short edge is 3. The quality was not touched and keeps its default of
    // -4.
    const struct {
        const char* key;
        const char* value;
    } stored[] = {{"Orientation", "1"}, {"Paper Size", "9"}, {"Paper Bin", "4"},   {"Copies", "3"},
                  {"Print Quality", "-4"}, {"Color Mode", "1"}, {"Duplex", "3"}};
    for (const auto& key : stored)
        EXPECT_EQ(app::ReadIniValue(prefs(), "Office Laser", key.key).toStdString(), key.value) << key.key;
    EXPECT_TRUE(dlg->findChild<QPushButton*>("cmdOK")->isEnabled());
    EXPECT_TRUE(prompts.messages().isEmpty());
}

// Each printer offers what it can honour and greys the rest, showing what it
// will do instead. Each shows its own settings: the stored ones, the defaults
// of one never used, what was chosen for it earlier in the same setup; never
// what another printer had. The printer confirmed stores what it will print.
TEST_F(PrintDialog, SetupGreysWhatThePrinterCannotDo) {
    // Apart from the copies, these stored values ask for things the front desk's printer lacks:
    // two-sided printing, colour and tray 257. The first row of the table below shows what must
    // appear in their place.
    const struct {
        const char* key;
        const char* value;
    } frontDesk[] = {{"Copies", "2"}, {"Duplex", "2"}, {"Color Mode", "2"}, {"Paper Bin", "257"}};
    for (const auto& key : frontDesk) app::WriteIniValue(prefs(), "Front Desk", key.key, key.value);
    // The rows are one walk through the printers and depend on their order. The second row picks
    // Grayscale and Tray 1 for the office laser, and the fourth comes back to find them. The rows
    // in between and after show that these choices stay with that printer. The last row is the
    // printer that OK confirms.
    const struct {
        const char* printer;
        const char* copies;
        const char* sides;
        const char* color;
        const char* source;
        const char* chooseColor;   // chosen after the look, if anything
        const char* chooseSource;
    } offers[] = {
        {"Front Desk", "2", "greyed One-sided", "greyed Grayscale", "greyed Automatic", nullptr, nullptr},
        {"Office Laser", "1", "One-sided", "Color", "Automatically Select", "Grayscale", "Tray 1"},
        {"PDF file", "greyed 1", "greyed One-sided", "Color", "greyed Automatic", nullptr, nullptr},
        {"Office Laser", "1", "One-sided", "Grayscale", "Tray 1", nullptr, nullptr},
        {"Front Desk", "2", "greyed One-sided", "greyed Grayscale", "greyed Automatic", nullptr, nullptr},
        {"PDF file", "greyed 1", "greyed One-sided", "Color", "greyed Automatic", nullptr, nullptr},
    };
    auto dlg = dialog(requestWithRows(2, 1), reports::ShowPrinterSetupDialog);
    SetupWatch watch(dlg.get(), [&offers](QWidget* w) {
        auto* printer = w->findChild<QComboBox*>("cboPrinter");
        for (const auto& offer : offers) {
            // Names the printer in the message of a failed check, as the checks are the same for
            // each row.
            SCOPED_TRACE(offer.printer);
            // The printer already shown, as in the first row, is left alone.
            if (printer->currentText() != offer.printer) chooseByClicks(printer, offer.printer);
            const SetupLook look = lookOf(w);
            EXPECT_EQ(look.copies.toStdString(), offer.copies);
            EXPECT_EQ(look.sides.toStdString(), offer.sides);
            EXPECT_EQ(look.color.toStdString(), offer.color);
            EXPECT_EQ(look.source.toStdString(), offer.source);
            // The choices are made after the look was compared, so they show only when the walk
            // returns to this printer.
            if (offer.chooseColor) chooseByClicks(w->findChild<QComboBox*>("cboColor"), offer.chooseColor);
            if (offer.chooseSource) chooseByClicks(w->findChild<QComboBox*>("cboPaperSource"), offer.chooseSource);
        }
        EXPECT_TRUE(testing_support::clickAsPerson(w->findChild<QPushButton*>("cmdOK")));
    });
    ASSERT_TRUE(testing_support::clickAsPerson(dlg->findChild<QPushButton*>("cmdSetup")));
    ASSERT_EQ(watch.shown.toStdString(), "PrinterSetupDialog");
    EXPECT_EQ(choice->current(), "PDF file");
    // The greyed values are stored as they were shown: one copy, one side, and 7 for the automatic
    // source. Colour is 2, where Grayscale would be 1.
    const struct {
        const char* key;
        const char* value;
    } stored[] = {{"Copies", "1"}, {"Duplex", "1"}, {"Color Mode", "2"}, {"Paper Bin", "7"}};
    for (const auto& key : stored)
        EXPECT_EQ(app::ReadIniValue(prefs(), "PDF file", key.key).toStdString(), key.value) << key.key;
    EXPECT_TRUE(app::ReadIniValue(prefs(), "Office Laser", "Color Mode").isEmpty()) << "only the confirmed printer";
}

TEST_F(PrintDialog, PrinterWithOtherPaperOpensSetupWhileLoading) {
    // 8 is A3, which is not one of the sizes the reports accept.
    app::WriteIniValue(prefs(), "Front Desk", "Paper Size", "8");
    auto dlg = dialog(requestWithRows(2, 1));
    // The script has no answer here, so the setup counts as cancelled. Exactly one opening means
    // the dialog does not go on asking after that.
    EXPECT_EQ(setupShown, 1);
}

TEST_F(PrintDialog, OkPrintsToTheChosenPdfFile) {
    app::WriteIniValue(prefs(), "Main", "PrinterName", "PDF file");
    const QString pdf = folder.file("printed.pdf");
    // Queued before the click, because the question for the file comes while the click is still
    // being handled.
    prompts.answerPath(pdf);
    auto request = requestWithRows(2, 1);
    // Ties the request to the seeded patient, whose name is expected on the page.
    request.PatientID = patient;
    auto dlg = dialog(request);
    QTest::mouseClick(dlg->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    EXPECT_TRUE(dlg->printed());
    EXPECT_FALSE(dlg->isVisible());
    // The message must appear once and be taken away again, with nothing else in the log.
    EXPECT_EQ(status.log, PrintingShownAndHidden);
    const QString text = testing_support::pdfText(pdf);
    EXPECT_TRUE(text.contains("Doe, Jane")) << text.toStdString();
    EXPECT_EQ(testing_support::pdfTitle(pdf).toStdString(), "Waveform Results Report");
    EXPECT_EQ(app::ReadIniValue(prefs(), "Main", "PrinterName"), "PDF file");
}

TEST_F(PrintDialog, ThePrintedBirthDateKeepsItsCenturyInEveryLocale) {
    // The date is changed in the database and not in the request, so the printed text has to come
    // the whole way from the stored record.
    ASSERT_EQ(db.Execute("UPDATE Patients SET BirthDate = ? WHERE PatientID = ?",
                         {QDateTime(testing_support::CenturyBirthDate, QTime(0, 0)), patient}),
              0);
    app::WriteIniValue(prefs(), "Main", "PrinterName", "PDF file");
    // Collecting the failures lets one run name all the locales concerned instead of ending at the
    // first.
    QStringList wrong;  // one line for each locale whose page lacks the date
    for (const QLocale& locale : app::KnownLocales()) {
        const QString expected = testing_support::CenturyBirthDateText(locale);
        // An empty text is contained in any page, so without this check such a locale would pass
        // unnoticed.
        ASSERT_FALSE(expected.isEmpty()) << "no date text for " << locale.name().toStdString();
        // The locale stays in use until the end of this round. It is declared before the dialog
        // and so outlives it, and the next round begins with the former locale restored.
        testing_support::LocaleInUse inUse(locale);
        // One file for each locale, so a page left from an earlier round can never be read in
        // place of a missing one.
        const QString pdf = folder.file(locale.name() + ".pdf");
        prompts.answerPath(pdf);
        auto request = requestWithRows(2, 1);
        request.PatientID = patient;
        auto dlg = dialog(request);
        ASSERT_TRUE(testing_support::clickAsPerson(dlg->findChild<QPushButton*>("cmdOK")));
        const QString text = testing_support::pdfText(pdf);
        if (!text.contains(expected))
            wrong << QStringLiteral("%1: no \"%2\" in the patient block\n%3")
                         .arg(locale.name(), expected, text.section('\n', 0, 4));
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
}

// A new account has no documents folder yet: the file dialog of the "PDF file"
// target opens there all the same, not in the folder the program started in.
TEST_F(PrintDialog, PdfFileDialogOpensInTheDocumentsFolder) {
    app::WriteIniValue(prefs(), "Main", "PrinterName", "PDF file");
    // Neither "home" nor "Documents" is created, which is the state of a new account.
    context.DocumentsFolder = folder.file("home/Documents");
    app::FormRegistry forms;
    app::WindowPrompts filePrompts(forms);
    // Built by hand because the fixture's dialog() passes the scripted prompts, and this test
    // needs the real file dialog.
    reports::frmPrint dlg(db, *choice, context, filePrompts, status, requestWithRows(2, 1), scriptedSetup());
    dlg.load();
    dlg.show();
    QString openedIn, proposed;
    bool cancelled = false;
    // Has to be set up before the click below, which waits inside the file dialog until Cancel
    // closes it. The values are noted here because that dialog is gone afterwards.
    testing_support::whenShown<QFileDialog>([&](QFileDialog& files) {
        openedIn = files.directory().absolutePath();
        proposed = files.selectedFiles().value(0);
        auto* buttons = files.findChild<QDialogButtonBox*>();
        // Stays false when the button box is missing or the click fails, and the test then ends at
        // the check for it below.
        cancelled = buttons && testing_support::clickAsPerson(buttons->button(QDialogButtonBox::Cancel));
    });
    ASSERT_TRUE(testing_support::clickAsPerson(dlg.findChild<QPushButton*>("cmdOK")));
    ASSERT_TRUE(cancelled) << "the file dialog showed and took the click on Cancel";
    EXPECT_EQ(openedIn.toStdString(), context.DocumentsFolder.toStdString());
    EXPECT_EQ(proposed.toStdString(), (context.DocumentsFolder + "/Report.pdf").toStdString());
    EXPECT_FALSE(dlg.printed());
    EXPECT_TRUE(dlg.isVisible()) << "the print dialog waits for another OK";
}

TEST_F(PrintDialog, APdfFileOnAFullDiskGivesThePrinterErrorAndKeepsTheEarlierFile) {
    app::WriteIniValue(prefs(), "Main", "PrinterName", "PDF file");
    testing_support::FullDisk disk(folder.file("disk"));
    const QString pdf = folder.file("disk/printed.pdf");
    // The earlier file is written while there is still room on the disk. Its exact bytes are
    // compared later, so a print that truncates or partly overwrites it is noticed.
    testing_db::writeFile(pdf, "the report printed yesterday");
    disk.fill(4096);
    prompts.answerPath(pdf);
    auto dlg = dialog(requestWithRows(2, 1));
    QTest::mouseClick(dlg->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    // The space is given back only after the click, so the whole print has run against the full
    // disk.
    disk.empty();
    EXPECT_FALSE(dlg->printed());
    EXPECT_EQ(testing_db::fileBytes(pdf), "the report printed yesterday");
    // Hidden files are listed too, so a half-written temporary file under a dotted name would also
    // be found.
    EXPECT_EQ(QDir(folder.file("disk")).entryList(QDir::Files | QDir::Hidden), QStringList{"printed.pdf"});
    ASSERT_EQ(prompts.messages().join('\n').toStdString(),
              "An error occurred with the selected printer. The disk is full or cannot be written.");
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
    // The log holds the same two entries as after a successful print: a failure must not leave the
    // floating message on the screen.
    EXPECT_EQ(status.log, PrintingShownAndHidden) << "gone again before the error is told";
    // The message names the folder that is absent and not the file. ASSERT, because the icon below
    // is read from the last prompt.
    ASSERT_EQ(prompts.messages().join('\n').toStdString(),
              "An error occurred with the selected printer. The folder \"" + folder.file("no-such-folder").toStdString() +
                  "\" does not exist.");
    EXPECT_EQ(prompts.shown().back().icon, app::MsgIcon::Critical);
}
