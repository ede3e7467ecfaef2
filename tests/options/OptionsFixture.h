#pragma once

#include "core/AppContext.h"
#include "core/FormRegistry.h"
#include "core/IniFile.h"
#include "database/engine/Database.h"
#include "options/FileLocations.h"
#include "widgets/Navigator.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/SettingsTestFolder.h"

#include <QFile>
#include <map>

// A navigator that only counts the roads taken.
class CountingNavigator : public widgets::Navigator {
public:
    int choosePatient(widgets::PatientListMode) override { return 0; }
    void openMeasuringPanel(int) override {}
    void openReview(int, const QDateTime&) override {}
    void closeAllChildWindows() override {}
    void enableMainMenu(bool) override {}
    void openCleaningDialog() override { ++cleaningDialogs; }
    int cleaningDialogs = 0;
};

// Settings files in a temporary folder, scripted prompts, drive kinds by folder.
class OptionsTest : public SettingsFolderTest {
protected:
    void SetUp() override {
        SettingsFolderTest::SetUp();
        app::appContext().ComPortNumber = 0;
        app::appContext().bShowKeyboard = false;
    }

    options::FileProbes probes() {
        // The database path is read here, once, so a test must open db before it calls probes() if
        // that file is to count as in use. An unopened db gives a null path.
        options::FileProbes p = options::StandardProbes(db.isOpen() ? db.path() : QString(),
                                                        [this](const QString& folder) {
                                                            // The map runs in key order and the first matching
                                                            // prefix wins: with "/t/a" and "/t/a/b" both listed,
                                                            // a folder below "/t/a/b" gets the kind of "/t/a".
                                                            for (const auto& [prefix, kind] : drives)
                                                                if (folder.startsWith(prefix)) return kind;
                                                            return options::DriveKind::Other;
                                                        });
        p.isFolderWritable = [this](const QString& folder) { return !unwritable.contains(folder); };
        return p;
    }

    static void writeIni(const QString& path, const QString& section, const QString& key, const QString& value) {
        app::WriteIniValue(path, section, key, value);
    }
    static QString readIni(const QString& path, const QString& section, const QString& key) {
        return app::ReadIniValue(path, section, key);
    }
    QString setting(const QString& section, const QString& key) const { return readIni(settingsPath(), section, key); }
    void setSetting(const QString& section, const QString& key, const QString& value) {
        writeIni(settingsPath(), section, key, value);
    }
    QString path(const QString& name) const { return dir_.filePath(name); }
    void writeText(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        // A failed open ends only this helper; the calling test goes on without the file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    testing_support::ScriptedPrompts script;
    app::FormRegistry forms;
    CountingNavigator navigator;
    db::Database db;
    std::map<QString, options::DriveKind> drives;  // folder prefix -> kind
    QStringList unwritable;
};
