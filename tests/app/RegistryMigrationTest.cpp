/*
 * Checks how app::MigrateRegistrySettings carries values from the old program's registry key into
 * the settings file. Tests plant values through a Registry, run the migration, then compare the
 * raw file text or read single settings back; the last test uses a file store instead of the one
 * in memory. A migration ends by writing the mark Done=1, and a file that already holds it is left
 * alone. A test that migrates repeatedly therefore has to remove the settings file between runs.
 */
#include "core/FileRegistryStore.h"
#include "core/PlotOptions.h"
#include "core/Registry.h"
#include "app/RegistryMigration.h"
#include "core/SettingsCatalog.h"

#include "tests/support/SettingsTestFolder.h"

#include <QDir>

using app::Registry;
using app::RegistryRoot;

namespace {

class RegistryMigrationTest : public SettingsFolderTest {
protected:
    void SetUp() override {
        SettingsFolderTest::SetUp();
        QDir().mkpath(dir_.filePath("user"));
    }
    // A key of the old program, opened for writing.
    Registry& oldKey(RegistryRoot root, const QString& sub = {}) {
        // One Registry object serves every call, so a reference returned earlier moves to the new
        // key as well. Finish writing to one key before asking for the next.
        reg_.setRootKey(root);
        reg_.OpenKey("Software\\Dravex\\VTN" + sub, true);
        return reg_;
    }
    void addOldPlot(const QString& subkey, const QString& name, const QString& x, const QString& y) {
        Registry& r = oldKey(RegistryRoot::CurrentUser, "\\PlotOptions\\" + subkey);
        // A null QString leaves its value out of the key altogether, which is how a test builds a
        // plot without a name or an X.
        if (!name.isNull()) r.WriteString("", name);
        if (!x.isNull()) r.WriteString("X", x);
        if (!y.isNull()) r.WriteString("Y", y);
    }

    app::MemoryRegistryStore store_;
    // Must stay declared after store_, on which it is built: members are constructed in
    // declaration order.
    Registry reg_{store_};
};

}  // namespace

TEST_F(RegistryMigrationTest, WithNothingToMigrateOnlyTheMarkIsWritten) {
    app::MigrateRegistrySettings(store_);
    EXPECT_EQ(readRaw(settingsPath()), "[Upgrade]\nDone=1\n");
    EXPECT_FALSE(QFile::exists(preferencesPath()));
}

TEST_F(RegistryMigrationTest, ASecondRunTouchesNothing) {
    writeRaw(settingsPath(), "[Upgrade]\nDone=1\n");
    oldKey(RegistryRoot::LocalMachine).WriteLong("DBBackupFreq", 7);
    app::MigrateRegistrySettings(store_);
    EXPECT_EQ(readRaw(settingsPath()), "[Upgrade]\nDone=1\n");
    EXPECT_FALSE(QFile::exists(preferencesPath()));
}

TEST_F(RegistryMigrationTest, ValuesAreCopiedOnlyIntoMissingOrEmptyKeys) {
    // There are settings here but no Upgrade mark, so the migration still runs. MaxMeasures has
    // nothing after its equals sign, which counts as missing.
    writeRaw(settingsPath(), "[Main]\nDBBackupFreq=3\nMaxMeasures=\n[Practice Info]\nDoctor Name=Dr. Kept\n");
    Registry& machine = oldKey(RegistryRoot::LocalMachine);
    machine.WriteLong("DBBackupFreq", 7);              // kept: "3" is there
    machine.WriteString("UserName", "Dr. Old");        // kept
    machine.WriteString("CompanyName", "Old Clinic");  // copied
    machine.WriteLong("COMPort", 3);
    machine.WriteLong("NoPachy", 2);                   // a flag is on only for 1
    machine.WriteLong("LeftIconFilled", 1);
    machine.WriteLong("LeftIconColor", 255);
    machine.WriteLong("GraphCurveLineWidth", 70000);   // too big for its 16 bits: skipped
    machine.WriteString("CurveAWidth", "wide");        // wrong kind: skipped
    machine.WriteString("DBBackupFolder", "/media/backup");
    Registry& user = oldKey(RegistryRoot::CurrentUser);
    user.WriteLong("MaxMeasures", 2);                  // the key is empty: copied
    user.WriteLong("IgnorePachyErrors", 1);
    user.WriteLong("GraphDefault", 4);

    app::MigrateRegistrySettings(store_);

    const struct { app::SettingKey key; const char* value; } expected[] = {
        {app::settings::UpgradeDone, "1"},        {app::settings::DBBackupFreq, "3"},
        {app::settings::DoctorName, "Dr. Kept"},  {app::settings::PracticeName, "Old Clinic"},
        {app::settings::Port, "3"},               {app::settings::NoPachy, "0"},
        {app::settings::LeftIconFilled, "1"},     {app::settings::LeftIconColor, "255"},
        {app::settings::MaxMeasures, "2"},        {app::settings::IgnorePachyErrors, "1"},
        {app::settings::GraphDefault, "4"},       {app::settings::DBBackupFolder, "/media/backup"},
        {app::settings::GraphCurveLineWidth, ""}, {app::settings::CurveAWidth, ""},
    };
    for (const auto& e : expected)
        EXPECT_EQ(app::ReadSetting(app::appContext(), e.key, ""), QString(e.value)) << e.key.key;
}

TEST_F(RegistryMigrationTest, DatabasePathComesFromTheFileNameOrTheProgramFolder) {
    const struct { const char* fileName; const char* appFolder; const char* expected; } cases[] = {
        {"/data/old.mdb", "/opt/vtn", "/data/old.mdb"},
        {nullptr, "/opt/vtn", "/opt/vtn/VTN.MDB"},
        {nullptr, "/opt/vtn/", "/opt/vtn/VTN.MDB"},
        {nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        // Without this, the mark left by the previous case would stop the migration and the old
        // path would be read again.
        QFile::remove(settingsPath());
        // The root is chosen before DeleteKey, whose path is relative to it. Values outlive a
        // case: DBFileName from the first one would otherwise win over AppFolder in the second.
        reg_.setRootKey(RegistryRoot::LocalMachine);
        reg_.DeleteKey("Software\\Dravex\\VTN");
        Registry& machine = oldKey(RegistryRoot::LocalMachine);
        if (c.fileName) machine.WriteString("DBFileName", c.fileName);
        if (c.appFolder) machine.WriteString("AppFolder", c.appFolder);
        app::MigrateRegistrySettings(store_);
        EXPECT_EQ(app::ReadSetting(app::appContext(), app::settings::DBFileName, ""), QString(c.expected))
            << (c.appFolder ? c.appFolder : "(no folder)");
    }
}

TEST_F(RegistryMigrationTest, OldPlotsTakeTheirListingPosition) {
    addOldPlot("a1", "IOPg", "TIME", "IOPG");
    addOldPlot("b2", "No X", QString(), "CH");       // skipped
    addOldPlot("c3", QString(), "TIME", "CH");       // no name: skipped
    addOldPlot("d4", "Main", "TIME", "CRF");         // the program's own section: refused
    addOldPlot("e5", "Thickness", "TIME", "CCT");
    oldKey(RegistryRoot::CurrentUser, "\\PlotOptions\\a1").WriteLong("ReadOnly", 1);
    // Occupies the number that the fifth subkey will take. Subkeys count from 0 with the skipped
    // ones included, so a1 gets 000 and e5 gets 004 although only two plots survive. The entry 004
    // is replaced where it stands, which is why it precedes 000 in the expected text.
    writeRaw(settingsPath(), "[PlotOptions]\n004=Stale\n");

    app::MigrateRegistrySettings(store_);

    const QList<app::PlotOption> plots = app::ReadPlotOptions(app::appContext());
    ASSERT_EQ(plots.size(), 2);
    EXPECT_EQ(readRaw(settingsPath()),
              "[PlotOptions]\n004=Thickness\n000=IOPg\n"
              "[Upgrade]\nDone=1\n"
              "[IOPg]\nReadOnly=1\nX=TIME\nY=IOPG\n"
              "[Thickness]\nReadOnly=0\nX=TIME\nY=CCT\n");
}

TEST_F(RegistryMigrationTest, EachHiveMigratesWithoutTheOther) {
    oldKey(RegistryRoot::CurrentUser).WriteLong("MaxMeasures", 3);
    app::MigrateRegistrySettings(store_);
    EXPECT_EQ(app::ReadSetting(app::appContext(), app::settings::MaxMeasures, ""), "3");

    // The second half starts afresh: the settings file goes because of its mark, and the user key
    // goes so that only the machine hive has values. MaxMeasures must then read empty, not 3.
    QFile::remove(settingsPath());
    reg_.setRootKey(RegistryRoot::CurrentUser);
    reg_.DeleteKey("Software\\Dravex\\VTN");
    oldKey(RegistryRoot::LocalMachine).WriteLong("COMPort", 5);
    app::MigrateRegistrySettings(store_);
    EXPECT_EQ(app::ReadSetting(app::appContext(), app::settings::Port, ""), "5");
    EXPECT_EQ(app::ReadSetting(app::appContext(), app::settings::MaxMeasures, ""), "");
}

TEST_F(RegistryMigrationTest, TheProgramsOwnRegistryFilesAreRead) {
    // Without an installed store the registry lives in files in the data folders.
    {
        app::FileRegistryStore files = app::FileRegistryStore::forDataFolders(
            app::appContext().SharedDataFolder, app::appContext().UserDataFolder);
        Registry r(files);
        r.setRootKey(RegistryRoot::LocalMachine);
        r.OpenKey("Software\\Dravex\\VTN", true);
        r.WriteString("CompanyName", "From File");
    }
    // Called without a store, so the migration has to find the files itself. The block above has
    // destroyed the writing Registry and its store by then.
    app::MigrateRegistrySettings();
    EXPECT_EQ(app::ReadSetting(app::appContext(), app::settings::PracticeName), "From File");
}
