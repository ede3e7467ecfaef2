#pragma once

#include "core/AppContext.h"
#include "core/FormRegistry.h"
#include "core/IniFile.h"
#include "core/LocaleFormats.h"
#include "database/engine/Database.h"
#include "export/windows/frmExport.h"
#include "tests/support/DatabaseFiles.h"
#include "tests/support/PersonClick.h"
#include "tests/support/RecordingStatusDisplay.h"
#include "tests/support/ScriptedPrompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <map>
#include <memory>

// A database of four patients in a temporary folder, the per-user settings,
// documents and temporary folders beside it, scripted prompts and drive kinds
// by folder; the wizard opened on them and driven by clicks.
class ExportWizardTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<exporting::frmExport> open(int contextWindow = 0);

    template <typename T = QWidget>
    T* control(const QString& name) {
        T* c = wizard->findChild<T*>(name);
        if (!c) ADD_FAILURE() << "no control " << name.toStdString();
        return c;
    }
    QTreeWidget* list(const char* name) { return control<QTreeWidget>(QString::fromLatin1(name)); }
    QPushButton* nav(int index) { return control<QPushButton>(QStringLiteral("cmdNav(%1)").arg(index)); }
    // Presses as a person does; false when a person could not (the test has
    // failed, naming the control), so a test ends there: ASSERT_TRUE(click(...)).
    [[nodiscard]] bool click(const QString& name) { return testing_support::clickAsPerson(control<QWidget>(name)); }
    [[nodiscard]] bool clickNav(int index) { return testing_support::clickAsPerson(nav(index)); }
    // These fail the test fatally when the press is refused or misses; a test
    // ends there with ASSERT_NO_FATAL_FAILURE(clickCheck(...)).
    // A click on the check box of a list's row.
    void clickCheck(const char* listName, int row);
    void typePath(const QString& path);
    void clickOption(const QString& name);  // on the option button's circle
    // The enabled state of Cancel, Back, Next and Export.
    std::vector<bool> navStates();
    QStringList patientNames();
    std::vector<bool> rowChecks(const char* listName);
    void choose(const char* comboName, const QString& text);

    QString preference(const char* key) const {
        return app::ReadIniValue(preferencesPath(), QStringLiteral("Main"), QString::fromLatin1(key));
    }
    void setPreference(const char* key, const QString& value) const {
        app::WriteIniValue(preferencesPath(), QStringLiteral("Main"), QString::fromLatin1(key), value);
    }
    QString preferencesPath() const { return folder.file("user/Preferences.ini"); }
    QStringList tempFiles() const { return QDir(folder.file("tmp")).entryList(QDir::Files | QDir::Hidden); }

    testing_db::Folder folder;
    db::Database db;
    app::AppContext context;
    testing_support::ScriptedPrompts script;
    testing_support::RecordingStatusDisplay status;
    app::FormRegistry forms;
    std::map<QString, exporting::DriveKind> drives;  // folder prefix -> kind
    bool removableReady = true;
    std::int64_t removableFree = 1 << 30;
    exporting::LiveReadings live;
    QString tempFolder;  // empty: the folder "tmp"
    int exportingMessageMs = 0;  // how long the closing message stays; none by default
    std::unique_ptr<exporting::frmExport> wizard;
    const QDateTime now = QDateTime(QDate(2024, 1, 31), QTime(14, 25, 7));
    int jane = 0, john = 0, archived = 0, nobody = 0;
};
