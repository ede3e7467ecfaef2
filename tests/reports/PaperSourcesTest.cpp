#include "reports/PaperSources.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using reports::PaperSource;

namespace {

// The part of a printer driver's description that lists its trays, as CUPS
// hands it over, with the choices a laser printer's driver typically names.
const char* const LaserDescription = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "LASER.PPD"
*Manufacturer: "Example"
*Product: "(Laser)"
*ModelName: "Example Laser"
*ShortNickName: "Example Laser"
*NickName: "Example Laser"
*PSVersion: "(3010.000) 0"
*OpenUI *InputSlot/Media Source: PickOne
*OrderDependency: 20 AnySetup *InputSlot
*DefaultInputSlot: Auto
*InputSlot Auto/Automatically Select: ""
*InputSlot Tray1/Tray 1: ""
*InputSlot Tray2/Tray 2: ""
*InputSlot Manual/Manual Feed: ""
*InputSlot Envelope: ""
*CloseUI: *InputSlot
)PPD";

QString written(const QTemporaryDir& dir, const char* text) {
    const QString path = dir.filePath("printer.ppd");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) < 0) ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

}  // namespace

// The trays keep the numbers the settings have for them; the driver's own are
// numbered from 256 by place, so a stored number finds its tray again.
TEST(PaperSources, ADescriptionsTraysKeepTheirNumbers) {
    QTemporaryDir dir;
    const QList<PaperSource> expected{{7, "Automatically Select", "Auto"},
                                      {257, "Tray 1", "Tray1"},
                                      {258, "Tray 2", "Tray2"},
                                      {4, "Manual Feed", "Manual"},
                                      {5, "Envelope", "Envelope"}};
    const QList<PaperSource> sources = reports::PaperSourcesOfDescription(written(dir, LaserDescription));
    ASSERT_EQ(sources.size(), expected.size());
    for (qsizetype i = 0; i < sources.size(); ++i) {
        EXPECT_EQ(sources[i].bin, expected[i].bin) << i;
        EXPECT_EQ(sources[i].name.toStdString(), expected[i].name.toStdString()) << i;
        EXPECT_EQ(sources[i].keyword.toStdString(), expected[i].keyword.toStdString()) << i;
    }
}

// A description without trays, or no description at all, offers no choice.
TEST(PaperSources, NoTraysNoChoice) {
    QTemporaryDir dir;
    std::string plain = LaserDescription;
    plain.erase(plain.find("*OpenUI *InputSlot"));
    EXPECT_TRUE(reports::PaperSourcesOfDescription(written(dir, plain.c_str())).isEmpty());
    EXPECT_TRUE(reports::PaperSourcesOfDescription(dir.filePath("missing.ppd")).isEmpty());
    EXPECT_TRUE(reports::SystemPaperSources("No Such Printer").isEmpty());
}
