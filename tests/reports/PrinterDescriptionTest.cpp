#include "reports/PrinterDescription.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using reports::PaperSource;
using reports::PrinterDescription;

namespace {

// The parts of two printer drivers' descriptions that list their trays and
// colour choices, as CUPS hands them over. The laser's trays include an
// automatic one and a choice whose word is empty, which no job could ask for;
// the copier's have no automatic one, and it feeds from its second tray.
const char* const Heading = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "EXAMPLE.PPD"
*Manufacturer: "Example"
*Product: "(Example)"
*ModelName: "Example"
*ShortNickName: "Example"
*NickName: "Example"
*PSVersion: "(3010.000) 0"
)PPD";

const char* const LaserTrays = R"PPD(*OpenUI *InputSlot/Media Source: PickOne
*OrderDependency: 20 AnySetup *InputSlot
*DefaultInputSlot: Auto
*InputSlot Auto/Automatically Select: ""
*InputSlot Tray1/Tray 1: ""
*InputSlot /T: ""
*InputSlot Tray2/Tray 2: ""
*InputSlot Manual/Manual Feed: ""
*InputSlot Envelope: ""
*CloseUI: *InputSlot
*OpenUI *ColorModel/Color Mode: PickOne
*OrderDependency: 40 AnySetup *ColorModel
*DefaultColorModel: RGB
*ColorModel RGB/Color: ""
*ColorModel Gray/Grayscale: ""
*CloseUI: *ColorModel
)PPD";

const char* const CopierTrays = R"PPD(*OpenUI *InputSlot/Paper Source: PickOne
*OrderDependency: 20 AnySetup *InputSlot
*DefaultInputSlot: Tray2
*InputSlot Tray1/Bypass Tray: ""
*InputSlot Tray2/Drawer 1: ""
*InputSlot Tray3/Drawer 2: ""
*CloseUI: *InputSlot
*OpenUI *ColorModel/Output Mode: PickOne
*OrderDependency: 40 AnySetup *ColorModel
*DefaultColorModel: CMYK
*ColorModel KGray/Black and White: ""
*ColorModel CMYK/Full Color: ""
*CloseUI: *ColorModel
)PPD";

// Drivers that list a tray again under a word already listed. The first lists
// its upper tray twice, the second time under another name, and feeds from
// it unless told; the second lists two trays again with their words in
// capitals, and names its default in small letters (CUPS finds a choice by
// its word in any letters).
const char* const TwiceListedTrays = R"PPD(*OpenUI *InputSlot/Paper Source: PickOne
*OrderDependency: 20 AnySetup *InputSlot
*DefaultInputSlot: Upper
*InputSlot Upper/Upper Tray: ""
*InputSlot Lower/Lower Tray: ""
*InputSlot Manual/Manual Feed: ""
*InputSlot Upper/Tray 1 (Upper): ""
*InputSlot Tray5/Tray 5: ""
*CloseUI: *InputSlot
)PPD";

const char* const TraysListedAgainInOtherLetters = R"PPD(*OpenUI *InputSlot/Paper Source: PickOne
*OrderDependency: 20 AnySetup *InputSlot
*DefaultInputSlot: drawer1
*InputSlot Bypass/Bypass Tray: ""
*InputSlot Drawer1/Drawer 1: ""
*InputSlot BYPASS/Bypass Tray: ""
*InputSlot DRAWER1/Drawer 1: ""
*InputSlot Drawer2/Drawer 2: ""
*CloseUI: *InputSlot
)PPD";

QString written(const QTemporaryDir& dir, const QByteArray& text) {
    const QString path = dir.filePath("printer.ppd");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) < 0) ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

std::string describe(const PrinterDescription& d) {
    QStringList sources;
    for (const PaperSource& s : d.sources) sources << QStringLiteral("%1 %2 (%3)").arg(s.bin).arg(s.name, s.keyword);
    return QStringLiteral("%1; default %2; grey %3, colour %4")
        .arg(sources.join(", "))
        .arg(d.defaultBin)
        .arg(d.greyModel, d.colourModel)
        .toStdString();
}

}  // namespace

// The trays keep the numbers the settings have for them; the driver's own are
// numbered from 256 by place, so a stored number finds its tray again. The
// tray the driver feeds from unless told, and its words for grey and colour,
// come along; a choice without a word is no tray. A word listed again is one
// tray, offered once under its first listing's name and number, which is also
// the one a default of that word names: a job asking for the word gets the
// first listing, whatever the second was called.
TEST(PrinterDescriptions, TellTraysTheDefaultOneAndTheColourChoices) {
    QTemporaryDir dir;
    const struct {
        const char* name;
        const char* part;
        const char* expected;
    } cases[] = {
        {"laser", LaserTrays,
         "7 Automatically Select (Auto), 257 Tray 1 (Tray1), 259 Tray 2 (Tray2), 4 Manual Feed (Manual), "
         "5 Envelope (Envelope); default 7; grey Gray, colour RGB"},
        {"copier", CopierTrays,
         "256 Bypass Tray (Tray1), 257 Drawer 1 (Tray2), 258 Drawer 2 (Tray3); default 257; grey KGray, colour CMYK"},
        {"a tray listed twice", TwiceListedTrays,
         "1 Upper Tray (Upper), 2 Lower Tray (Lower), 4 Manual Feed (Manual), 260 Tray 5 (Tray5); default 1; grey , "
         "colour "},
        {"trays listed again in other letters", TraysListedAgainInOtherLetters,
         "256 Bypass Tray (Bypass), 257 Drawer 1 (Drawer1), 260 Drawer 2 (Drawer2); default 257; grey , colour "},
        {"no trays", "", "; default 0; grey , colour "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(reports::ReadPrinterDescription(written(dir, QByteArray(Heading) + c.part))), c.expected)
            << c.name;
    EXPECT_EQ(describe(reports::ReadPrinterDescription(dir.filePath("missing.ppd"))), "; default 0; grey , colour ");
    EXPECT_EQ(describe(reports::SystemPrinterDescription("No Such Printer")), "; default 0; grey , colour ");
}

// A job asks for the tray by the driver's word, never by its name, and for
// grey or colour both as the standard attribute and as the driver's own
// choice, so that no printer falls back on its default colour.
TEST(PrinterDescriptions, JobOptionsCarryTheTraysWordAndTheColour) {
    reports::PrinterAbilities laser;
    laser.sources = {{7, "Automatically Select", "Auto"}, {259, "Tray 3", "Tray3"}};
    laser.greyModel = "Gray";
    laser.colourModel = "RGB";
    const reports::PrinterAbilities plain;  // no trays, no colour choices of its own
    const struct {
        const char* name;
        const reports::PrinterAbilities* can;
        int bin;
        int colour;
        const char* expected;
    } cases[] = {
        {"tray 3 in grey", &laser, 259, 1, "InputSlot=Tray3 ColorModel=Gray print-color-mode=monochrome"},
        {"automatic in colour", &laser, 7, 2, "InputSlot=Auto ColorModel=RGB print-color-mode=color"},
        {"a tray it lacks", &laser, 258, 2, "ColorModel=RGB print-color-mode=color"},
        {"no choices of its own, grey", &plain, 7, 1, "print-color-mode=monochrome"},
    };
    for (const auto& c : cases) {
        reports::PageSettings settings;
        settings.PaperBin = c.bin;
        settings.ColorMode = c.colour;
        const QStringList options = reports::JobOptions(*c.can, settings);
        QStringList pairs;
        for (qsizetype i = 0; i + 1 < options.size(); i += 2) pairs << options[i] + "=" + options[i + 1];
        EXPECT_EQ(pairs.join(' ').toStdString(), c.expected) << c.name;
    }
}
