/*
 * Builds the patient file in a temporary folder for each test, and gives the tests a way to lock
 * it, to reach the preferences and to work the patient list. PatientTest::SetUp() creates the file
 * before anything uses db, and TearDown() closes both connections. The lock is held by a second
 * connection, so the windows on db meet it as they would another program's.
 */
#include "tests/patients/PatientFixture.h"

#include "core/IniFile.h"
#include "tests/support/PersonClick.h"

#include <QAction>
#include <QToolBar>

void PatientFile::create(const QString& path, db::Database& db) {
    testing_db::createSeeded(path, db);
    // The order matters: the seeded file already has groups 1 and 2, so these become 3, 4 and 5,
    // as the Group enum and the update below expect.
    for (const char* g : {"Clinic", "Archive", "ALL"})
        ASSERT_EQ(db.Execute("INSERT INTO Groups (\"Group\") VALUES (?)", {QString::fromLatin1(g)}), 0);
    ASSERT_EQ(db.Execute("UPDATE Groups SET ReadOnly = -1 WHERE GroupID = 4"), 0);
    smith = addPatient(db, "Smith, Anna", 12, Default, QDate(1970, 5, 1), false, "tall");
    brown = addPatient(db, "Brown, Bob", 7, Clinic, QDate(1980, 1, 2), true);
    adams = addPatient(db, "adams, Carl", 120, Default, QVariant(), true, QVariant());
    olga = addPatient(db, "Old, Olga", 5, Archive, QDate(1950, 3, 4), false);
    zed = addPatient(db, "Zed, Zoe", 1234, Default, QDate(1960, 7, 8), false);
    blank = addPatient(db, QVariant(), QVariant(), Default, QDate(1990, 1, 1), true);
}

int PatientFile::addPatient(db::Database& db, const QVariant& name, const QVariant& number, int group,
                            const QVariant& birth, bool male, const QVariant& pf1, int race) {
    const int rc = db.Execute("INSERT INTO Patients (Name, ID, GroupID, BirthDate, Sex, RaceID, PF1) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?)",
                              {name, number, group, birth, male, race, pf1});
    EXPECT_EQ(rc, 0) << db.lastErrorText().toStdString();
    // Read straight after the insert, since a later insert on db would change it.
    return static_cast<int>(db.lastInsertId());
}

void PatientTest::SetUp() {
    file.create(dir.filePath("vtn.mdb"), db);
    context.SharedDataFolder = dir.path() + "/";
    context.UserDataFolder = dir.path() + "/user/";
    context.bPatientListDirty = false;
    QDir().mkpath(dir.path() + "/user");
}

void PatientTest::TearDown() {
    holder.Close();
    db.Close();
}

void PatientTest::lockFile() {
    const QString path = dir.filePath("vtn.mdb");
    ASSERT_EQ(db.open(path, db::OpenMode::Shared, QString()), 0);
    ASSERT_EQ(holder.open(path, db::OpenMode::Shared, QString()), 0);
    // EXCLUSIVE takes the lock at once, where a plain BEGIN would wait for the first read or
    // write.
    ASSERT_EQ(holder.Execute("BEGIN EXCLUSIVE"), 0) << holder.lastErrorText().toStdString();
}

void PatientTest::unlockFile() {
    // The holder wrote nothing, so the file is as it was before the lock.
    ASSERT_EQ(holder.Execute("ROLLBACK"), 0);
    holder.Close();
}

QString PatientTest::readPreference(const QString& section, const QString& key) const {
    app::IniFile ini;
    ini.setPath(preferencesPath());
    ini.setSection(section);
    ini.setKey(key);
    return ini.Value();
}

void PatientTest::writePreference(const QString& section, const QString& key, const QString& value) const {
    app::IniFile ini;
    ini.setPath(preferencesPath());
    ini.setSection(section);
    ini.setKey(key);
    ini.setValue(value);
}

void ShownPatientListTest::SetUp() {
    // Must come first: the window reads its list through the db opened here.
    PatientTest::SetUp();
    list = std::make_unique<frmSelectPatient>(db, context, prompts, forms, cache);
    list->load();
    list->show();
}

void ShownPatientListTest::clickToolbar(const char* key) {
    auto* bar = list->findChild<QToolBar*>("tlbCtxMenu");
    // Clicks the action's button instead of triggering the action, so a refused press fails the
    // test. If the command opens a modal dialog, whenShown() has to be set up before this call.
    ASSERT_TRUE(testing_support::clickAsPerson(bar->widgetForAction(list->findChild<QAction*>(QString::fromLatin1(key)))));
}
