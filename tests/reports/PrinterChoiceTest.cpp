#include "reports/PrinterChoice.h"
#include "reports/PrinterList.h"

#include "core/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using reports::FixedPrinterList;
using reports::PageSettings;
using reports::PrinterChoice;

namespace {

struct PrinterChoiceTest : ::testing::Test {
    QTemporaryDir dir;
    QString prefs = dir.filePath("Preferences.ini");
    FixedPrinterList printers{{"Office Laser", "Front Desk"}, "Front Desk"};
};

}  // namespace

TEST(PrinterList, InitialPrinterFromStoredNameDefaultOrPdf) {
    const FixedPrinterList office({"Office Laser", "Front Desk"}, "Front Desk");
    const FixedPrinterList noDefault({"Office Laser"}, "");
    const FixedPrinterList none({}, "");
    const struct {
        const reports::PrinterList* list;
        QString stored;
        QString expected;
    } cases[] = {
        {&office, "office laser", "Office Laser"},  // letter case does not count
        {&office, "Gone Printer", "Front Desk"},    // unknown: the system default
        {&office, "", "Front Desk"},
        {&noDefault, "", "PDF file"},               // no default: the PDF target
        {&none, "Office Laser", "PDF file"},        // no printer at all
        {&none, "pdf FILE", "PDF file"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reports::InitialPrinter(*c.list, c.stored), c.expected) << c.stored.toStdString();
}

TEST_F(PrinterChoiceTest, PrinterWithoutSectionPrintsLandscapeLetter) {
    PrinterChoice choice(printers, prefs);
    choice.select("Office Laser");
    choice.LoadPrinterSettings();
    EXPECT_EQ(choice.settings(), (PageSettings{2, 1, 7, 1, -4, 2, 1}));
}

TEST_F(PrinterChoiceTest, StoredValuesRoundOrLeaveThePrintersOwn) {
    printers.own = PageSettings{1, 9, 7, 3, -4, 2, 1};  // the printer's own: portrait A4, 3 copies
    const struct {
        const char* key;
        const char* stored;
        int member;
        int expected;
    } cases[] = {
        {"Copies", "2.5", 3, 2},       // halves to even
        {"Copies", "3.5", 3, 4},
        {"Copies", "abc", 3, 3},       // 0 copies is refused: the printer's own
        {"Orientation", "1", 0, 1},
        {"Orientation", "7", 0, 1},    // refused: the printer's own portrait stays
        {"Paper Size", "5", 1, 5},
        {"Paper Size", "999", 1, 9},   // not a size we know: the printer's own
        {"Duplex", "3", 6, 3},
        {"Color Mode", "1", 5, 1},
        {"Paper Bin", "15", 2, 15},    // kept as stored
        {"Print Quality", "70000", 4, -4},  // beyond 16 bits
    };
    for (const auto& c : cases) {
        QFile::remove(prefs);
        app::WriteIniValue(prefs, "Office Laser", c.key, c.stored);
        PrinterChoice choice(printers, prefs);
        choice.select("Office Laser");
        choice.LoadPrinterSettings();
        EXPECT_EQ(choice.settings()[c.member], c.expected) << c.key << "=" << c.stored;
    }
}

TEST_F(PrinterChoiceTest, SaveThenLoadGivesTheSameSettingsPerPrinter) {
    PrinterChoice choice(printers, prefs);
    choice.select("Office Laser");
    choice.settings() = PageSettings{1, 5, 4, 2, 300, 1, 2};
    choice.SavePrinterSettings();
    choice.select("Front Desk");
    choice.settings() = PageSettings{2, 9, 7, 1, -4, 2, 3};
    choice.SavePrinterSettings();

    PrinterChoice again(printers, prefs);
    again.select("Office Laser");
    again.LoadPrinterSettings();
    EXPECT_EQ(again.settings(), (PageSettings{1, 5, 4, 2, 300, 1, 2}));
    again.select("Front Desk");
    again.LoadPrinterSettings();
    EXPECT_EQ(again.settings(), (PageSettings{2, 9, 7, 1, -4, 2, 3}));
    EXPECT_EQ(app::ReadIniValue(prefs, "Office Laser", "Print Quality"), "300");
    EXPECT_EQ(app::ReadIniValue(prefs, "Front Desk", "Duplex"), "3");
}

TEST_F(PrinterChoiceTest, PrinterNamedLikeTheFilesOwnSectionsKeepsItsSettingsForTheRunOnly) {
    app::WriteIniValue(prefs, "Main", "PrinterName", "main");
    app::WriteIniValue(prefs, "Graphics Properties", "GraphLineWidth", "3");
    const QByteArray before = [&] {
        QFile f(prefs);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    for (const QString name : {"main", "Graphics Properties", "Bad]Printer", "Two\nLines"}) {
        FixedPrinterList odd({name}, "");
        PrinterChoice choice(odd, prefs);
        choice.select(name);
        choice.LoadPrinterSettings();
        EXPECT_EQ(choice.settings(), (PageSettings{2, 1, 7, 1, -4, 2, 1})) << name.toStdString();
        choice.settings().Copies = 4;
        choice.SavePrinterSettings();
        choice.select(name);
        choice.LoadPrinterSettings();
        EXPECT_EQ(choice.settings().Copies, 4) << "kept for the run: " << name.toStdString();
        QFile f(prefs);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before) << name.toStdString();
    }
}
