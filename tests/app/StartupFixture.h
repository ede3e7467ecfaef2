#pragma once

#include "core/AppContext.h"
#include "core/FormRegistry.h"
#include "core/IniFile.h"
#include "core/Paths.h"
#include "app/DataFolders.h"
#include "database/engine/Database.h"
#include "app/DatabaseConnection.h"
#include "database/MeasurementDatabase.h"
#include "database/windows/frmDBLoc.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/DatabaseFiles.h"
#include "tests/support/ScriptedPrompts.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

// A pseudo-terminal whose device stands in for a serial port that exists.
class PseudoTerminal {
public:
    PseudoTerminal() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0)
            device_ = QString::fromLocal8Bit(::ptsname(master_));
    }
    ~PseudoTerminal() {
        if (master_ >= 0) ::close(master_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;
    QString device() const { return device_; }

private:
    int master_ = -1;
    QString device_;
};

// One start of the program on fresh data folders under a temporary folder: the
// base folders are injected, the data folders created as the program does, and
// every COM port maps to a plain file, so that no port exists until a test
// points one at a pseudo-terminal.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = app::appContext();
        app::BaseFolders bases;
        bases.commonDocuments = dir_.filePath("common");
        bases.commonAppData = dir_.filePath("common");
        bases.localAppData = dir_.filePath("local");
        bases.personal = dir_.filePath("documents");
        app::setBaseFolders(bases);
        app::CreateDataFolders();
        notAPort_ = dir_.filePath("not-a-port");
        QFile file(notAPort_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int port = 1; port <= 16; ++port) mapPort(port, notAPort_);
        // Start-up asks for missing practice names; these tests are about other steps.
        setSetting("Practice Info", "Doctor Name", "Dr. Test");
        setSetting("Practice Info", "Practice Name", "Test Practice");
        dialogWatch_.setInterval(10);
    }
    void TearDown() override {
        dialogWatch_.stop();
        db::CloseMeasurementDatabase(db::DBConnection());
        app::resetBaseFolders();
        app::appContext() = saved_;
    }

    QString shared(const QString& name) const { return app::JoinPath(app::appContext().SharedDataFolder, name); }
    QString defaultDatabase() const { return shared("vtn.mdb"); }

    static QString readIni(const QString& path, const QString& section, const QString& key) {
        return app::ReadIniValue(path, section, key);
    }
    static void writeIni(const QString& path, const QString& section, const QString& key, const QString& value) {
        app::WriteIniValue(path, section, key, value);
    }
    QString setting(const QString& section, const QString& key) const {
        return readIni(shared("Settings.ini"), section, key);
    }
    void setSetting(const QString& section, const QString& key, const QString& value) {
        writeIni(shared("Settings.ini"), section, key, value);
    }
    QString preference(const QString& key) const {
        return readIni(app::JoinPath(app::appContext().UserDataFolder, "Preferences.ini"), "Main", key);
    }
    void mapPort(int port, const QString& device) { setSetting("Device", QStringLiteral("COM%1").arg(port), device); }

    // Names the database in the settings and queues the answer to the question
    // that start-up is about to ask.
    void storeAndAnswer(const QString& storedPath, app::MsgResult answer) {
        setSetting("Main", "DBFileName", storedPath);
        script.clear();
        script.answer(answer);
    }
    // Start-up showed this one message and nothing else.
    void expectOnlyMessage(const QString& text, app::MsgIcon icon, app::MsgButtons buttons) const {
        ASSERT_EQ(script.messages(), QStringList{text});
        EXPECT_EQ(script.shown().back().icon, icon);
        EXPECT_EQ(script.shown().back().buttons, buttons);
    }

    // Clicks a button of the missing-database dialog once start-up shows it,
    // noting the file the dialog starts from.
    void clickInMissingDatabaseDialog(const char* button) {
        QObject::disconnect(&dialogWatch_, nullptr, nullptr, nullptr);
        QObject::connect(&dialogWatch_, &QTimer::timeout, [this, button] {
            auto* dialog = app::forms().find<frmDBLoc>("frmDBLoc");
            if (!dialog || !dialog->isVisible()) return;
            dialogWatch_.stop();
            ++dialogsShown_;
            dialogStart_ = dialog->dlgFileName();
            QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
        });
        dialogWatch_.start();
    }

    // The default database, named in the settings, with two patients: "Doe, Jane"
    // without measures and "Roe, John" with one, the best of its session.
    struct TwoPatients {
        int unmeasured = 0;
        int measured = 0;
    };
    TwoPatients useTwoPatientDatabase() { return usePatientDatabase(true); }
    // The same with "Roe, John" alone, as on a new practice's first day; his id.
    int useOnePatientDatabase() { return usePatientDatabase(false).measured; }

    // Files of a folder whose names match a pattern ("vtn.replaced-*.mdb").
    static QStringList filesLike(const QString& folder, const QString& pattern) {
        return QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
    }

    testing_support::TestFolder dir_;
    testing_support::ScriptedPrompts script;
    QString notAPort_;
    QTimer dialogWatch_;
    int dialogsShown_ = 0;
    QString dialogStart_;

private:
    TwoPatients usePatientDatabase(bool withDoe) {
        db::Database file;
        testing_db::createSeeded(defaultDatabase(), file);
        TwoPatients made;
        if (withDoe) made.unmeasured = testing_db::addPatient(file, "Doe, Jane");
        made.measured = testing_db::addPatient(file, "Roe, John");
        testing_db::MeasureRow row;
        row.patientId = made.measured;
        row.ws = 7;
        row.best = true;
        testing_db::addMeasure(file, row);
        file.Close();
        setSetting("Main", "DBFileName", defaultDatabase());
        return made;
    }

    app::AppContext saved_;
};
