#include "reports/windows/frmPrint.h"

#include "core/AppContext.h"
#include "core/FormRegistry.h"
#include "core/IniFile.h"
#include "reports/PrinterChoice.h"
#include "reports/PrinterList.h"
#include "tests/support/CenturyDates.h"
#include "tests/support/DatabaseFiles.h"
#include "tests/support/FullDisk.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/PersonClick.h"
#include "tests/support/PersonKeys.h"
#include "tests/support/PdfText.h"
#include "tests/support/RecordingStatusDisplay.h"
#include "tests/support/ScriptedPrompts.h"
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
        // The office's laser does everything; the front desk's prints in grey
        // on one side from its one tray.
        printers.abilitiesOf["Office Laser"] = {true, true, true, OfficeTrays};
        printers.abilitiesOf["Front Desk"] = {true, false, false, {}};
        choice = std::make_unique<reports::PrinterChoice>(printers, prefs());
    }
    static inline const QList<reports::PaperSource> OfficeTrays{
        {7, "Automatically Select", "Auto"}, {257, "Tray 1", "Tray1"}, {4, "Manual Feed", "Manual"}};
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

    // The printer setup is scripted unless a test hands in the real one.
    std::unique_ptr<reports::frmPrint> dialog(reports::ReviewPrintRequest request, reports::PrinterSetup setup = {}) {
        auto dlg = std::make_unique<reports::frmPrint>(db, *choice, context, prompts, status, std::move(request),
                                                       setup ? std::move(setup) : scriptedSetup());
        dlg->load();
        dlg->show();
        return dlg;
    }
};

// The text a person reads in a cell: its text, or a note that its column
// gives it less room than the list needs to draw it whole.
QString shownText(QTreeWidget* tree, QTreeWidgetItem* item, int column) {
    QStyleOptionViewItem opt;
    opt.initFrom(tree);
    const QModelIndex cell = tree->model()->index(tree->indexOfTopLevelItem(item), column);
    const int needed = tree->itemDelegate()->sizeHint(opt, cell).width();
    const int room = tree->header()->sectionSize(column);
    return needed <= room ? item->text(column)
                          : QStringLiteral("%1 (cut: %2 of %3 pixels)").arg(item->text(column)).arg(room).arg(needed);
}

// Runs steps on the first modal window that comes up over the print dialog,
// noting its name; a window the steps leave open is closed.
class SetupWatch {
public:
    SetupWatch(QWidget* printDialog, std::function<void(QWidget*)> steps) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this, printDialog, steps = std::move(steps)] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == printDialog) return;
            timer_.stop();
            shown = modal->objectName().isEmpty() ? QString::fromLatin1(modal->metaObject()->className())
                                                  : modal->objectName();
            steps(modal);
            if (modal->isVisible()) modal->close();
        });
        timer_.start();
    }
    QString shown;  // the window's name, or its class when it has none

private:
    QTimer timer_;
};

// Opens the list with a click and clicks the entry, as a person chooses.
void chooseByClicks(QComboBox* box, const QString& text) {
    ASSERT_NE(box, nullptr);
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    ASSERT_TRUE(testing_support::clickAsPerson(box));
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(list->isVisible()) << "the list opened";
    // A list just opened takes no click for a double click's time, as the
    // press that opened it must not choose; a person's next click comes later.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    ASSERT_TRUE(testing_support::clickAsPerson(list->viewport(), list->visualRect(list->model()->index(index, 0)).center()));
    ASSERT_EQ(box->currentText(), text);
}

// What a choice of the printer setup shows: its text, "greyed " before it
// when the printer cannot honour it.
QString offered(QWidget* setup, const char* name) {
    const auto* control = setup->findChild<QWidget*>(QString::fromLatin1(name));
    if (!control) return QStringLiteral("no ") + QString::fromLatin1(name);
    QString text;
    if (const auto* box = qobject_cast<const QComboBox*>(control)) text = box->currentText();
    else if (const auto* number = qobject_cast<const QSpinBox*>(control)) text = number->text();
    return control->isEnabled() ? text : QStringLiteral("greyed ") + text;
}

// What the printer setup window shows.
struct SetupLook {
    QString title;
    QStringList buttons;
    QStringList printers;
    QString printer;
    QString paper;
    QString source;
    QStringList orientations;  // the captions of its orientation choices
    QString orientation;       // the one chosen
    QString copies, sides, color;
    QStringList typed;  // the controls that take typing or a tick
};

SetupLook lookOf(QWidget* w) {
    SetupLook look;
    look.title = w->windowTitle();
    for (const QPushButton* b : w->findChildren<QPushButton*>())
        if (b->isVisible()) look.buttons << b->text();
    if (const auto* printers = w->findChild<QComboBox*>("cboPrinter")) {
        for (int i = 0; i < printers->count(); ++i) look.printers << printers->itemText(i);
        look.printer = printers->currentText();
    }
    look.paper = offered(w, "cboPaperSize");
    look.source = offered(w, "cboPaperSource");
    for (const QRadioButton* r : w->findChildren<QRadioButton*>()) {
        look.orientations << r->text();
        if (r->isChecked()) look.orientation = r->text();
    }
    look.copies = offered(w, "txtCopies");
    look.sides = offered(w, "cboSides");
    look.color = offered(w, "cboColor");
    for (const QWidget* input : w->findChildren<QWidget*>()) {
        const bool inner = input->parentWidget() && (input->parentWidget()->inherits("QAbstractSpinBox") ||
                                                     input->parentWidget()->inherits("QComboBox"));
        if (input->isVisible() && !inner &&
            (input->inherits("QLineEdit") || input->inherits("QAbstractSpinBox") || input->inherits("QCheckBox")))
            look.typed << input->objectName();
    }
    return look;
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
    EXPECT_EQ(list->topLevelItem(0)->text(2), "R");
    EXPECT_TRUE(list->topLevelItem(0)->font(0).bold());
}

// The rows read as the review window's do: each measure's number, date and
// eye in columns that fit the list, so the four measures of a session tell
// apart, and the selected newest row is in view, under no scroll bar.
TEST_F(PrintDialog, ListRowsShowNumberDateAndEyeWithinTheListsWidth) {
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
    for (const auto& r : rows)
        request.rows.push_back({r.number, 2000 + static_cast<int>(request.rows.size()), r.bold, {r.date, r.eye},
                                false, false});
    request.rows.back().checked = request.rows.back().selected = true;  // the newest, as the review selects it
    auto dlg = dialog(request);
    auto* list = dlg->findChild<QTreeWidget*>("lvwMeasures");
    ASSERT_NE(list, nullptr);
    QApplication::processEvents();

    QStringList headers;
    for (int c = 0; c < list->columnCount(); ++c) headers << list->headerItem()->text(c);
    EXPECT_EQ(headers.join(" | ").toStdString(), "# | Measure Date | Eye");
    ASSERT_EQ(list->topLevelItemCount(), static_cast<int>(std::size(rows)));
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        const QStringList expected{rows[i].number, rows[i].date, rows[i].eye};
        QStringList shown;
        for (int c = 0; c < list->columnCount(); ++c) {
            shown << shownText(list, item, c);
            EXPECT_EQ(item->font(c).bold(), rows[i].bold) << "row " << i << " column " << c;
        }
        EXPECT_EQ(shown.join(" | ").toStdString(), expected.join(" | ").toStdString()) << "row " << i;
    }
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible()) << "the columns are wider than the list";
    const int last = list->columnCount() - 1;
    EXPECT_LE(list->header()->sectionViewportPosition(last) + list->header()->sectionSize(last),
              list->viewport()->width());
    QTreeWidgetItem* newest = list->topLevelItem(list->topLevelItemCount() - 1);
    EXPECT_TRUE(newest->isSelected());
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(newest))) << "the selected row is in view";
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

// "Setup..." chooses the printer, its paper and how it prints: OK and Cancel,
// the system's printers and "PDF file", copies the one number to type, no
// range or output file that would do nothing. Cancel changes nothing; choices
// made with clicks and keys reach the printer and its section.
TEST_F(PrintDialog, SetupShowsAPrinterChoiceAndKeepsWhatIsChosen) {
    auto dlg = dialog(requestWithRows(2, 1), reports::ShowPrinterSetupDialog);
    auto* setup = dlg->findChild<QPushButton*>("cmdSetup");
    SetupLook look;
    {
        SetupWatch watch(dlg.get(), [&look](QWidget* w) {
            look = lookOf(w);
            EXPECT_TRUE(testing_support::clickAsPerson(w->findChild<QPushButton*>("cmdCancel")));
        });
        ASSERT_TRUE(testing_support::clickAsPerson(setup));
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
            ASSERT_EQ(w->objectName(), "PrinterSetupDialog");
            chooseByClicks(w->findChild<QComboBox*>("cboPrinter"), "Office Laser");
            chooseByClicks(w->findChild<QComboBox*>("cboPaperSize"), "A4");
            chooseByClicks(w->findChild<QComboBox*>("cboPaperSource"), "Manual Feed");
            auto* portrait = w->findChild<QRadioButton*>("opOrientation(0)");
            ASSERT_TRUE(testing_support::clickAsPerson(portrait, QPoint(6, portrait->height() / 2)));  // on its circle
            ASSERT_TRUE(portrait->isChecked());
            ASSERT_TRUE(testing_support::clickAsPerson(w->findChild<QSpinBox*>("txtCopies")));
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
// will do instead; the user's choices come back on a printer that honours
// them, and a greyed choice is kept as the printer does it.
TEST_F(PrintDialog, SetupGreysWhatThePrinterCannotDo) {
    const struct {
        const char* key;
        const char* value;
    } frontDesk[] = {{"Copies", "2"}, {"Duplex", "2"}, {"Color Mode", "2"}, {"Paper Bin", "257"}};
    for (const auto& key : frontDesk) app::WriteIniValue(prefs(), "Front Desk", key.key, key.value);
    const struct {
        const char* printer;
        const char* copies;
        const char* sides;
        const char* color;
        const char* source;
    } offers[] = {
        {"Front Desk", "2", "greyed One-sided", "greyed Grayscale", "greyed Automatic"},
        {"Office Laser", "2", "Two-sided, long edge", "Color", "Tray 1"},
        {"PDF file", "greyed 1", "greyed One-sided", "Color", "greyed Automatic"},
    };
    auto dlg = dialog(requestWithRows(2, 1), reports::ShowPrinterSetupDialog);
    SetupWatch watch(dlg.get(), [&offers](QWidget* w) {
        auto* printer = w->findChild<QComboBox*>("cboPrinter");
        for (const auto& offer : offers) {
            SCOPED_TRACE(offer.printer);
            if (printer->currentText() != offer.printer) chooseByClicks(printer, offer.printer);
            const SetupLook look = lookOf(w);
            EXPECT_EQ(look.copies.toStdString(), offer.copies);
            EXPECT_EQ(look.sides.toStdString(), offer.sides);
            EXPECT_EQ(look.color.toStdString(), offer.color);
            EXPECT_EQ(look.source.toStdString(), offer.source);
        }
        EXPECT_TRUE(testing_support::clickAsPerson(w->findChild<QPushButton*>("cmdOK")));
    });
    ASSERT_TRUE(testing_support::clickAsPerson(dlg->findChild<QPushButton*>("cmdSetup")));
    ASSERT_EQ(watch.shown.toStdString(), "PrinterSetupDialog");
    EXPECT_EQ(choice->current(), "PDF file");
    EXPECT_EQ(app::ReadIniValue(prefs(), "PDF file", "Copies"), "1");
    EXPECT_EQ(app::ReadIniValue(prefs(), "PDF file", "Duplex"), "1");
    EXPECT_EQ(app::ReadIniValue(prefs(), "PDF file", "Color Mode"), "2");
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

TEST_F(PrintDialog, ThePrintedBirthDateKeepsItsCenturyInEveryLocale) {
    ASSERT_EQ(db.Execute("UPDATE Patients SET BirthDate = ? WHERE PatientID = ?",
                         {QDateTime(testing_support::CenturyBirthDate, QTime(0, 0)), patient}),
              0);
    app::WriteIniValue(prefs(), "Main", "PrinterName", "PDF file");
    QStringList wrong;  // one line for each locale whose page lacks the date
    for (const QLocale& locale : app::KnownLocales()) {
        const QString expected = testing_support::CenturyBirthDateText(locale);
        ASSERT_FALSE(expected.isEmpty()) << "no date text for " << locale.name().toStdString();
        testing_support::LocaleInUse inUse(locale);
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
    context.DocumentsFolder = folder.file("home/Documents");
    app::FormRegistry forms;
    app::WindowPrompts filePrompts(forms);
    reports::frmPrint dlg(db, *choice, context, filePrompts, status, requestWithRows(2, 1), scriptedSetup());
    dlg.load();
    dlg.show();
    QString openedIn, proposed;
    bool cancelled = false;
    testing_support::whenShown<QFileDialog>([&](QFileDialog& files) {
        openedIn = files.directory().absolutePath();
        proposed = files.selectedFiles().value(0);
        auto* buttons = files.findChild<QDialogButtonBox*>();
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
