// The main window's Export command.
#include "app/DatabaseConnection.h"
#include "app/frmMain.h"
#include "database/engine/Database.h"
#include "tests/app/MainWithoutInstrument.h"
#include "tests/app/ModalWatch.h"
#include "tests/app/StartupFixture.h"
#include "tests/support/DatabaseFiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QTreeWidget>

// The toolbar button and the Tools menu item open the wizard modally on its
// patients page; an export from it lands in the documents folder's file and
// only then are the choices kept.
TEST_F(StartupTest, ExportOpensTheWizardWhichWritesTheChosenPatientsMeasures) {
    MainWithoutInstrument window;
    ASSERT_TRUE(window.load());
    window.show();
    // The rows go in over the program's own connection, after load() has succeeded and before the
    // wizard opens, so that its patient list can show them.
    const int patient = testing_db::addPatient(db::DBConnection(), "Doe, Jane");
    testing_db::MeasureRow row;
    row.patientId = patient;
    row.best = true;
    row.iopg = 15.26;
    testing_db::addMeasure(db::DBConnection(), row);

    // The wizard is modal, so trigger() returns only once it has closed. The watch must therefore
    // be in place first, and its handler has to end the wizard itself.
    ModalWatch cancel("frmExport", [](QWidget* wizard) {
        EXPECT_EQ(wizard->windowTitle(), "EXPORT - Select the patient(s) to export:");
        clickButton(wizard, "cmdNav(1)");
    });
    window.menuBar()->findChild<QAction*>("mnuToolsExport")->trigger();
    EXPECT_EQ(cancel.shown, 1);
    EXPECT_EQ(preference("ExportFileName"), "") << "Cancel keeps nothing";

    QDir().mkpath(dir_.filePath("documents"));
    const QString dest = app::JoinPath(dir_.filePath("documents"), "jane.csv");
    ModalWatch run("frmExport", [&](QWidget* wizard) {
        auto* patients = wizard->findChild<QTreeWidget*>("lvwPatients");
        // An ASSERT here would only leave the lambda, with the wizard still open and trigger()
        // waiting. The failure is noted and the wizard cancelled instead, before topLevelItem(0)
        // is used on a list that may be empty.
        if (patients->topLevelItemCount() != 1) {
            ADD_FAILURE() << "patients listed: " << patients->topLevelItemCount();
            clickButton(wizard, "cmdNav(1)");
            return;
        }
        EXPECT_TRUE(wizard->findChild<QLineEdit*>("txtExportFileName")->text().startsWith(dir_.filePath("documents")));
        patients->topLevelItem(0)->setCheckState(0, Qt::Checked);
        clickButton(wizard, "cmdNav(3)");
        wizard->findChild<QLineEdit*>("txtExportFileName")->setText(dest);
        clickButton(wizard, "cmdNav(4)");
        // A wizard that refuses the export stays open. Cancelling it lets trigger() return, and
        // the failure carries the messages shown.
        if (wizard->isVisible()) {
            ADD_FAILURE() << "the wizard stayed open: " << script.messages().join("|").toStdString();
            clickButton(wizard, "cmdNav(1)");
        }
    });
    window.toolbarButton("export")->trigger();
    EXPECT_EQ(run.shown, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join("|").toStdString();
    const QByteArray text = testing_db::fileBytes(dest);
    EXPECT_TRUE(text.startsWith("Last Name, First Name,")) << text.left(80).toStdString();
    // The stored name is one text, "Doe, Jane". Its own comma spreads it over the header's first
    // two columns, and the leading line break pins it to the start of a row.
    EXPECT_TRUE(text.contains("\r\nDoe, Jane,")) << text.left(300).toStdString();
    EXPECT_EQ(preference("ExportFileName"), dest);
}
