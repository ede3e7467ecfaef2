#include "reports/PrinterChoice.h"
#include "reports/PrinterList.h"

#include "core/IniFile.h"
#include "tests/reports/PageSettingsText.h"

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
    // The office's laser does everything from its trays, which include no
    // automatic one (it feeds from Tray 2 unless told); the front desk's
    // prints in grey on one side and has no choice of tray.
    void SetUp() override {
        reports::PrinterAbilities laser{true, true, true, {{257, "Tray 1", "Tray1"}, {258, "Tray 2", "Tray2"},
                                                           {259, "Tray 3", "Tray3"}, {4, "Manual Feed", "Manual"},
                                                           {15, "Form Source", "FormSource"}}};
        laser.defaultBin = 258;
        printers.abilitiesOf["Office Laser"] = laser;
        printers.abilitiesOf["Front Desk"] = {true, false, false, {}};
    }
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

// Landscape Letter in colour on one side, from the tray the printer feeds
// from unless told, which is the automatic one where it has one.
TEST_F(PrinterChoiceTest, PrinterWithoutSectionPrintsLandscapeLetter) {
    printers.abilitiesOf["Copier"] = {true, true, true, {{7, "Automatically Select", "Auto"}}};
    const struct {
        const char* printer;
        PageSettings expected;
    } cases[] = {
        {"Copier", {2, 1, 7, 1, -4, 2, 1}},
        {"Office Laser", {2, 1, 258, 1, -4, 2, 1}},
        {"Front Desk", {2, 1, 7, 1, -4, 1, 1}},  // grey: all it prints
    };
    for (const auto& c : cases) {
        PrinterChoice choice(printers, prefs);
        choice.select(c.printer);
        choice.LoadPrinterSettings();
        EXPECT_EQ(choice.settings(), c.expected) << c.printer;
    }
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
        {"Paper Bin", "15", 2, 15},    // one of its trays
        {"Paper Bin", "260", 2, 258},  // a tray it lacks: the one it feeds from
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
    choice.settings() = PageSettings{2, 9, 7, 3, -4, 1, 1};
    choice.SavePrinterSettings();

    PrinterChoice again(printers, prefs);
    again.select("Office Laser");
    again.LoadPrinterSettings();
    EXPECT_EQ(again.settings(), (PageSettings{1, 5, 4, 2, 300, 1, 2}));
    again.select("Front Desk");
    again.LoadPrinterSettings();
    EXPECT_EQ(again.settings(), (PageSettings{2, 9, 7, 3, -4, 1, 1}));
    EXPECT_EQ(app::ReadIniValue(prefs, "Office Laser", "Print Quality"), "300");
    EXPECT_EQ(app::ReadIniValue(prefs, "Front Desk", "Copies"), "3");
}

// A printer's settings are its own: a tray, colour or sides chosen for one
// printer never reach another's section, and a printer starts with what it
// was left with (or the defaults), as it will print it.
TEST_F(PrinterChoiceTest, EachPrinterRemembersItsOwnSettingsAsItPrintsThem) {
    app::WriteIniValue(prefs, "Front Desk", "Copies", "2");
    app::WriteIniValue(prefs, "Front Desk", "Paper Bin", "259");  // another printer's tray, stored by an old version
    app::WriteIniValue(prefs, "Front Desk", "Duplex", "2");
    PrinterChoice choice(printers, prefs);
    choice.select("Office Laser");
    choice.LoadPrinterSettings();
    choice.settings() = PageSettings{1, 5, 259, 3, -4, 1, 3};  // Tray 3, grey, short edge
    choice.SavePrinterSettings();

    const struct {
        const char* printer;
        PageSettings expected;
    } cases[] = {
        {"Office Laser", {1, 5, 259, 3, -4, 1, 3}},  // the current one as it stands
        {"Front Desk", {2, 1, 7, 2, -4, 1, 1}},      // its copies; no tray, grey, one side of its own
        {"PDF file", {2, 1, 7, 1, -4, 2, 1}},        // never used: the defaults, one copy
    };
    for (const auto& c : cases) EXPECT_EQ(choice.remembered(c.printer), c.expected) << c.printer;
    choice.select("PDF file");
    choice.LoadPrinterSettings();
    choice.SavePrinterSettings();
    EXPECT_EQ(app::ReadIniValue(prefs, "PDF file", "Paper Bin"), "7");
    EXPECT_EQ(app::ReadIniValue(prefs, "PDF file", "Color Mode"), "2");
    EXPECT_EQ(app::ReadIniValue(prefs, "Front Desk", "Paper Bin"), "259") << "a section is written only for its printer";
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
