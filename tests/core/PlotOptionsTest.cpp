/*
 * Checks how the list of plots is reset, read and extended in the settings file, and when the
 * backup schedule is switched on. The tests prepare the file as raw text, call the functions with
 * app::appContext() and mostly compare the raw bytes afterwards, so the order of sections and keys
 * is part of what is checked.
 */
#include "core/PlotOptions.h"
#include "core/SettingsCatalog.h"

#include "tests/support/SettingsTestFolder.h"

namespace {

// The exact bytes a reset writes while no pachymeter is used. [PlotOptions] lists the names under
// three-digit keys, and each name is also the section that holds the plot's axes.
const QByteArray defaultPlots =
    "[PlotOptions]\n000=IOPg\n001=IOPcc\n002=CH\n003=CRF\n"
    "[IOPg]\nReadOnly=1\nX=TIME\nY=IOPG\n"
    "[IOPcc]\nReadOnly=1\nX=TIME\nY=IOPCC\n"
    "[CH]\nReadOnly=1\nX=TIME\nY=CH\n"
    "[CRF]\nReadOnly=1\nX=TIME\nY=CRF\n";

class PlotOptionsTest : public SettingsFolderTest {};

}  // namespace

TEST_F(PlotOptionsTest, ResetWithoutAFileWritesExactlyTheDefaultPlots) {
    app::ResetPlotOptions(app::appContext());
    EXPECT_EQ(readRaw(settingsPath()), defaultPlots);

    const QList<app::PlotOption> plots = app::ReadPlotOptions(app::appContext());
    ASSERT_EQ(plots.size(), 4);
    EXPECT_EQ(plots[1].name, "IOPcc");
    EXPECT_EQ(plots[1].x, "TIME");
    EXPECT_EQ(plots[1].y, "IOPCC");
    EXPECT_TRUE(plots[1].readOnly);
}

TEST_F(PlotOptionsTest, ResetRemovesAddedPlotsAndKeepsEverythingElse) {
    // A reset deletes the section of each listed plot and then appends the defaults. [CH vs CCT]
    // therefore disappears, and [IOPg] moves from the middle of the file to its end, behind
    // [Device].
    writeRaw(settingsPath(),
             "[Main]\nDBFileName=/data/vtn.mdb\n"
             "[PlotOptions]\n000=IOPg\n001=CH vs CCT\n002=\n003=main\n"
             "[CH vs CCT]\nReadOnly=0\nX=CCT\nY=CH\n"
             "[IOPg]\nReadOnly=1\nX=TIME\nY=IOPG\n"
             "[Device]\nPort=3\n");
    app::ResetPlotOptions(app::appContext());
    // The empty key deletes nothing, and a plot named like the program's own
    // section leaves [Main] in place.
    EXPECT_EQ(readRaw(settingsPath()),
              "[Main]\nDBFileName=/data/vtn.mdb\n[Device]\nPort=3\n" + defaultPlots);
}

TEST_F(PlotOptionsTest, ThePachymeterPlotIsOfferedOnlyWhileThePachymeterIsUsed) {
    app::appContext().bNoPachymeter = false;
    app::ResetPlotOptions(app::appContext());
    const QList<app::PlotOption> plots = app::ReadPlotOptions(app::appContext());
    // The extra plot comes last, so the four default plots keep their numbers 000 to 003.
    ASSERT_EQ(plots.size(), 5);
    EXPECT_EQ(plots[4].name, "CCT");
    EXPECT_EQ(plots[4].y, "CCT");

    app::appContext().bNoPachymeter = true;
    // Resetting again with the flag set must also remove the CCT section written above, or the
    // bytes would differ from the defaults.
    app::ResetPlotOptions(app::appContext());
    EXPECT_EQ(readRaw(settingsPath()), defaultPlots);
}

TEST_F(PlotOptionsTest, WritePlotOptionRefusesTheProgramsOwnSections) {
    // The number 12 is padded to the key "012". The Y column is passed before the X column:
    // "IOPCC", "CH" is stored as X=CH and Y=IOPCC.
    EXPECT_TRUE(app::WritePlotOption(app::appContext(), 12, "IOPcc vs CH", "IOPCC", "CH", false));
    EXPECT_EQ(readRaw(settingsPath()),
              "[PlotOptions]\n012=IOPcc vs CH\n[IOPcc vs CH]\nReadOnly=0\nX=CH\nY=IOPCC\n");
    // Case and outer spaces do not get a reserved name through, and an empty name is refused as
    // well. The count below shows that no refused plot was listed under 13.
    for (const char* name : {"Main", "device", " Practice Info ", "PlotOptions", "BACKUPS", "Upgrade", ""})
        EXPECT_FALSE(app::WritePlotOption(app::appContext(), 13, name, "CH", "TIME", false)) << name;
    EXPECT_EQ(app::ReadPlotOptions(app::appContext()).size(), 1);
}

TEST_F(PlotOptionsTest, EnsureBackupEnabledSwitchesOnOnlyAnOffSchedule) {
    // Off means that the stored text reads as the number zero, which covers a missing, empty or
    // unreadable value. -3 and 0.5 are not zero, so they count as on and stay as they are.
    const struct { const char* stored; bool switchedOn; } cases[] = {
        {nullptr, true}, {"0", true}, {"abc", true}, {"", true},
        {"7", false},    {"-3", false}, {"0.5", false}, {"1", false},
    };
    for (const auto& c : cases) {
        // Without this the row before would leave its file behind, and the nullptr row stands for
        // having no file at all.
        QFile::remove(settingsPath());
        if (c.stored) writeRaw(settingsPath(), QByteArray("[Main]\nDBBackupFreq=") + c.stored +
                                                   "\nDBLastBackup=45000.25\n");
        app::EnsureBackupEnabled(app::appContext());
        const QString label = c.stored ? c.stored : "(missing)";
        EXPECT_EQ(app::ReadSetting(app::appContext(), app::settings::DBBackupFreq),
                  c.switchedOn ? QString("1") : QString(c.stored)) << label.toStdString();
        // Switching on also puts the last backup back from 45000.25 to 0; a schedule that was
        // already on keeps its date.
        EXPECT_EQ(app::ReadSetting(app::appContext(), app::settings::DBLastBackup),
                  c.switchedOn ? QString("0") : QString("45000.25")) << label.toStdString();
    }
}
