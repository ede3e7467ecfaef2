#pragma once

#include "core/AppContext.h"
#include "core/FormRegistry.h"
#include "database/engine/Database.h"
#include "patients/CachedPatientList.h"
#include "patients/windows/frmSelectPatient.h"
#include "tests/support/DatabaseFiles.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/ScriptedPrompts.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

// A small patient file: groups "All" (1), "Default" (2), "Clinic" (3), the
// read-only "Archive" (4) and a stray "ALL" (5); patients with and without
// birth dates, with empty data fields and with an empty name and number.
struct PatientFile {
    enum Group { All = 1, Default = 2, Clinic = 3, Archive = 4, StrayAll = 5 };
    int smith = 0, brown = 0, adams = 0, olga = 0, zed = 0, blank = 0;

    void create(const QString& path, db::Database& db);
    int addPatient(db::Database& db, const QVariant& name, const QVariant& number, int group,
                   const QVariant& birth, bool male, const QVariant& pf1 = QString(), int race = 1);
};

// A test with the patient file open, its own settings folders and scripted prompts.
class PatientTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Another holder takes the file's lock, as another program writing it would,
    // while the test's windows stay open on db: every read and write through db
    // fails with 3260 until unlockFile(). db is opened shared for this.
    void lockFile();
    void unlockFile();

    QString preferencesPath() const { return context.UserDataFolder + "Preferences.ini"; }
    QString readPreference(const QString& section, const QString& key) const;
    void writePreference(const QString& section, const QString& key, const QString& value) const;

    QTemporaryDir dir;
    db::Database db;
    db::Database holder;
    PatientFile file;
    app::AppContext context;
    patients::CachedPatientList cache;
    testing_support::ScriptedPrompts prompts;
    app::FormRegistry forms;
};

// A test with the patient list shown on the file, as a person finds it.
class ShownPatientListTest : public PatientTest {
protected:
    void SetUp() override;
    // Clicks a command of the list's toolbar: "newpatient", "edit", "delete"...
    void clickToolbar(const char* key);

    std::unique_ptr<frmSelectPatient> list;
};

// Runs `during` once a modal dialog is shown, then shows it with exec(). When
// `during` ended the test (a refused press), the dialog is closed so that the
// test ends rather than wait on it; ASSERT_NO_FATAL_FAILURE(execWith(...))
// then ends the test there.
template <typename Dialog>
void execWith(Dialog& dialog, std::function<void()> during) {
    QTimer::singleShot(0, &dialog, [&dialog, during] {
        during();
        if (::testing::Test::HasFatalFailure() && dialog.isVisible()) dialog.close();
    });
    dialog.exec();
}

using testing_support::whenShown;
