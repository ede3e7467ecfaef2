/*
 * Drives the export wizard through its patients page and its fields page, and checks what a user
 * would find afterwards: the controls, the messages, the status display, the exported file and the
 * stored preferences. Most tests prepare the preferences, the drives or the database first,
 * because the wizard takes them in when it opens, then tick a patient, press Next, adjust the
 * fields and the path, and press Export. A test that loops over cases opens a new wizard for each
 * pass on the same folders and database, so what one pass stores is there for the next unless the
 * test clears it.
 */
#include "tests/exportwindows/ExportWizardFixture.h"

#include "tests/support/CenturyDates.h"
#include "tests/support/EventWaits.h"
#include "tests/support/LiveReading.h"
#include "tests/support/CsvReader.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/resource.h>

namespace {

// A file that cannot be opened reads as empty text, so a missing export shows up in the row counts
// of the callers.
QString readText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

TEST_F(ExportWizardTest, FirstUseOffersEveryFieldTheStampedNameAndTheListedPatients) {
    wizard = open();
    EXPECT_EQ(wizard->windowTitle(), "EXPORT - Select the patient(s) to export:");
    // The stamp is the fixture's fixed clock, 31 January 2024 at 14:25:07, written without
    // separators as 20240131142507.
    EXPECT_EQ(control<QLineEdit>("txtExportFileName")->text(), folder.file("docs/VTN_K7_EXP_20240131142507.csv"));
    EXPECT_EQ(wizard->DestFolder(), folder.file("docs") + "/");
    // The 9 patient fields and 24 measure fields are counted exactly here and in later tests, so
    // adding a field to either list means changing these numbers.
    EXPECT_EQ(rowChecks("lvwPatientsFields"), std::vector<bool>(9, true));
    EXPECT_EQ(rowChecks("lvwMeasuresFields"), std::vector<bool>(24, true));
    EXPECT_EQ(control<QCheckBox>("chkPatientsFieldsAll")->checkState(), Qt::Checked);
    EXPECT_EQ(control<QCheckBox>("chkMeasuresFieldsAll")->checkState(), Qt::Checked);
    EXPECT_TRUE(control<QRadioButton>("opMeasures(0)")->isChecked());
    for (const char* filter : {"cboGroups", "cboSex", "cboRaces"})
        EXPECT_EQ(control<QComboBox>(filter)->currentText(), "All") << filter;
    // "All" offers neither the read-only group nor the group named "All".
    const auto* groups = control<QComboBox>("cboGroups");
    // "All" plus two groups. Clinic comes before Default although it was added later, so the list
    // goes by name and not by group number.
    ASSERT_EQ(groups->count(), 3);
    EXPECT_EQ(groups->itemText(1), "Clinic");
    EXPECT_EQ(groups->itemText(2), "Default");
    // The read-only group's patient is not listed; a missing birth date is empty.
    EXPECT_EQ(patientNames(), QStringList({"Brown, Amy", "Doe, Jane", "Smith, John"}));
    // Row 0 is Brown, Amy, the patient left without a birth date; column 2 shows the date and
    // column 3 the sex, where a stored -1 reads "Male".
    EXPECT_EQ(list("lvwPatients")->topLevelItem(0)->text(2), "");
    EXPECT_EQ(list("lvwPatients")->topLevelItem(2)->text(3), "Male");
    EXPECT_EQ(navStates(), (std::vector<bool>{true, false, false, false}));
    EXPECT_FALSE(nav(0)->isVisible()) << "Help stays hidden";
    EXPECT_TRUE(control("fraStep(0)")->isVisible());
    EXPECT_FALSE(control("fraStep(1)")->isVisible());
}

// A field list of blanks alone, left by a hand edit, names no field: every
// field is offered checked, as on the first use.
TEST_F(ExportWizardTest, FieldListsOfBlanksAloneCheckEveryField) {
    setPreference("PatientsFields", "   ");
    // A different number of blanks than above, so the result does not hang on one exact text.
    setPreference("MeasuresFields", " ");
    wizard = open();
    EXPECT_EQ(rowChecks("lvwPatientsFields"), std::vector<bool>(9, true));
    EXPECT_EQ(rowChecks("lvwMeasuresFields"), std::vector<bool>(24, true));
    EXPECT_EQ(control<QCheckBox>("chkPatientsFieldsAll")->checkState(), Qt::Checked);
}

// An ordinary file name comes back as stored. A name in the wizard's own stamped form keeps its
// folder but gets a new stamp, so 20200101000000 becomes 20240131142507. The folder "out" does not
// exist, and the path is shown all the same.
TEST_F(ExportWizardTest, RememberedSettingsAreRestored) {
    const struct {
        QString stored;
        QString shown;
    } paths[] = {
        {folder.file("out/clinic.csv"), folder.file("out/clinic.csv")},
        {folder.file("out/VTN_K7_EXP_20200101000000.csv"), folder.file("out/VTN_K7_EXP_20240131142507.csv")},
    };
    for (const auto& p : paths) {
        setPreference("ExportFileName", p.stored);
        // The unknown name and the empty entry after the last comma are passed over; "name" ticks
        // row 0 and "sex" ticks row 3, which leaves the box above the list partially checked.
        setPreference("PatientsFields", "name,sex,nonsense,");
        setPreference("ExportBestVals", "False");
        // LastGroup is a position in the combo box counted from 0, here All, Clinic, Default, so 7
        // falls back to "All" while 2 below selects Default.
        setPreference("LastGroup", "7");
        wizard = open();
        EXPECT_EQ(control<QLineEdit>("txtExportFileName")->text(), p.shown);
        EXPECT_EQ(rowChecks("lvwPatientsFields"),
                  (std::vector<bool>{true, false, false, true, false, false, false, false, false}));
        EXPECT_EQ(control<QCheckBox>("chkPatientsFieldsAll")->checkState(), Qt::PartiallyChecked);
        EXPECT_TRUE(control<QRadioButton>("opMeasures(1)")->isChecked());
        EXPECT_EQ(control<QComboBox>("cboGroups")->currentText(), "All") << "a position past the list";
    }
    setPreference("LastGroup", "2");
    wizard = open();
    EXPECT_EQ(control<QComboBox>("cboGroups")->currentText(), "Default");
    // Smith, John was moved to Clinic, so Default keeps the other two listed patients.
    EXPECT_EQ(patientNames(), QStringList({"Brown, Amy", "Doe, Jane"}));
}

TEST_F(ExportWizardTest, PatientChecksSelectAllAndFiltersDriveNext) {
    wizard = open();
    auto* all = control<QCheckBox>("chkSelectAllPatients");
    // One tick out of three is enough for Next and puts the select-all box in its middle state.
    ASSERT_NO_FATAL_FAILURE(clickCheck("lvwPatients", 1));
    EXPECT_EQ(all->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(nav(3)->isEnabled());
    ASSERT_NO_FATAL_FAILURE(clickCheck("lvwPatients", 0));
    ASSERT_NO_FATAL_FAILURE(clickCheck("lvwPatients", 2));
    EXPECT_EQ(all->checkState(), Qt::Checked);
    // The same three clicks again take the ticks away, and Next goes off with the last of them.
    for (int row : {0, 1, 2}) ASSERT_NO_FATAL_FAILURE(clickCheck("lvwPatients", row));
    EXPECT_EQ(all->checkState(), Qt::Unchecked);
    EXPECT_FALSE(nav(3)->isEnabled());

    ASSERT_TRUE(testing_support::clickAsPerson(all));
    EXPECT_EQ(rowChecks("lvwPatients"), std::vector<bool>(3, true));
    EXPECT_TRUE(nav(3)->isEnabled());

    // Another filter drops every check.
    choose("cboSex", "Male");
    EXPECT_EQ(patientNames(), QStringList({"Smith, John"}));
    EXPECT_EQ(rowChecks("lvwPatients"), std::vector<bool>{false});
    EXPECT_EQ(all->checkState(), Qt::Unchecked);
    EXPECT_FALSE(nav(3)->isEnabled());
    // The filters work together. The sex filter still says Male, and the one listed male belongs
    // to Clinic, so nobody is left and the select-all box has nothing to act on.
    choose("cboGroups", "Default");
    EXPECT_TRUE(patientNames().isEmpty());
    EXPECT_FALSE(all->isEnabled());
    EXPECT_FALSE(nav(3)->isEnabled());
}

TEST_F(ExportWizardTest, DoubleClickMovesOnOnlyWithACheckedPatient) {
    wizard = open();
    QTreeWidget* lvw = list("lvwPatients");
    auto doubleClickRow = [&](int row) {
        // To the right of the row's centre, away from the check box, so that the double-click
        // itself ticks nothing.
        const QPoint at = lvw->visualItemRect(lvw->topLevelItem(row)).center() + QPoint(40, 0);
        // What a real double-click delivers: press, release, double-click, release.
        if (!testing_support::clickAsPerson(lvw->viewport(), at)) return false;
        QTest::mouseDClick(lvw->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(lvw->viewport(), Qt::LeftButton, {}, at);
        return true;
    };
    // With no patient ticked the double-click leaves the wizard on the patients page.
    ASSERT_TRUE(doubleClickRow(1));
    EXPECT_EQ(wizard->CurrentStep(), 0);
    ASSERT_NO_FATAL_FAILURE(clickCheck("lvwPatients", 2));
    // The row that is double-clicked is not the ticked one: what counts is that some patient is
    // ticked, not which row is hit.
    ASSERT_TRUE(doubleClickRow(1));
    EXPECT_EQ(wizard->CurrentStep(), 1);
    EXPECT_TRUE(control("fraStep(1)")->isVisible());
    EXPECT_EQ(navStates(), (std::vector<bool>{true, true, false, true}));
}

TEST_F(ExportWizardTest, ExportNeedsAPatientFieldAndAMeasureField) {
    wizard = open();
    ASSERT_NO_FATAL_FAILURE(clickCheck("lvwPatients", 0));
    ASSERT_TRUE(clickNav(3));
    EXPECT_EQ(wizard->windowTitle(),
              "EXPORT - Select fields and values to export. Select/edit an output file name.");
    // Every field starts ticked, so one press on the box clears the whole list.
    ASSERT_TRUE(testing_support::clickAsPerson(control<QCheckBox>("chkMeasuresFieldsAll")));
    EXPECT_EQ(rowChecks("lvwMeasuresFields"), std::vector<bool>(24, false));
    EXPECT_FALSE(nav(4)->isEnabled());
    // A single measure field is enough to bring Export back while the patient fields are still
    // ticked.
    ASSERT_NO_FATAL_FAILURE(clickCheck("lvwMeasuresFields", 6));
    EXPECT_EQ(control<QCheckBox>("chkMeasuresFieldsAll")->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(nav(4)->isEnabled());
    ASSERT_TRUE(testing_support::clickAsPerson(control<QCheckBox>("chkPatientsFieldsAll")));
    // A measure field alone does not do: with no patient field left, Export is off again.
    EXPECT_FALSE(nav(4)->isEnabled());
    ASSERT_TRUE(clickNav(2));  // Back: the patients page with its checks kept
    EXPECT_EQ(wizard->CurrentStep(), 0);
    // Next is enabled at once on the way back, because the patient is still ticked.
    EXPECT_EQ(navStates(), (std::vector<bool>{true, false, true, false}));
    ASSERT_TRUE(clickNav(3));
    EXPECT_EQ(rowChecks("lvwPatientsFields"), std::vector<bool>(9, false)) << "field choices survive the pages";
    EXPECT_FALSE(nav(4)->isEnabled());
}

TEST_F(ExportWizardTest, ExportWritesTheFileEndsTheWizardAndRemembersTheChoices) {
    // Any time above zero makes the closing message appear in the status log; it has to be set
    // before open(), which hands the value to the wizard.
    exportingMessageMs = 1;
    wizard = open();
    ASSERT_NO_FATAL_FAILURE(clickCheck("lvwPatients", 1));  // Doe, Jane
    ASSERT_NO_FATAL_FAILURE(clickCheck("lvwPatients", 2));  // Smith, John
    ASSERT_TRUE(clickNav(3));
    // Clearing both lists first means that the three clicks below leave exactly name, eye and
    // iopg.
    ASSERT_TRUE(testing_support::clickAsPerson(control<QCheckBox>("chkPatientsFieldsAll")));
    ASSERT_TRUE(testing_support::clickAsPerson(control<QCheckBox>("chkMeasuresFieldsAll")));
    ASSERT_NO_FATAL_FAILURE(clickCheck("lvwPatientsFields", 0));   // name
    ASSERT_NO_FATAL_FAILURE(clickCheck("lvwMeasuresFields", 2));   // eye
    ASSERT_NO_FATAL_FAILURE(clickCheck("lvwMeasuresFields", 6));   // iopg
    // All values instead of the best ones: two patients with two measures each give four rows,
    // five with the header.
    ASSERT_NO_FATAL_FAILURE(clickOption("opMeasures(1)"));
    const QString dest = folder.file("docs/result.csv");
    ASSERT_NO_FATAL_FAILURE(typePath(dest));
    ASSERT_TRUE(clickNav(4));

    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join("|").toStdString();
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(wizard->tag(), "");
    EXPECT_EQ(status.log, (QStringList{"message: Exporting. Please wait...", "message hidden"}))
        << "a few rows show no busy window; the closing message comes and goes";
    const auto rows = testing_support::ParseSeparatedValues(readText(dest), ',');
    ASSERT_EQ(rows.size(), 5u) << readText(dest).toStdString();
    // The single field "name" fills two cells, since the patient's name is written with its own
    // comma: "Doe, Jane" reads back as "Doe" and " Jane" with the blank kept. Each line also ends
    // in a separator, which gives the empty last cell.
    EXPECT_EQ(rows[0], QStringList({"Last Name", " First Name", "Eye", "IOPg", ""}));
    // The stored pressure of 15.26 is written with one decimal, as 15.3; the 20.0 of the other
    // patient keeps its zero.
    EXPECT_EQ(rows[1], QStringList({"Doe", " Jane", "R", "15.3", ""}));
    EXPECT_EQ(rows[2], QStringList({"Doe", " Jane", "L", "15.3", ""}));
    EXPECT_EQ(rows[3], QStringList({"Smith", " John", "R", "20.0", ""}));
    // The rows go through a file in the temporary folder, which must be gone once the export is in
    // place.
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(",").toStdString();
    EXPECT_EQ(preference("ExportFileName"), dest);
    EXPECT_EQ(preference("PatientsFields"), "name,");
    // Field names are stored in list order with a comma after each, the form the wizard reads back
    // when it opens.
    EXPECT_EQ(preference("MeasuresFields"), "eye,iopg,");
    EXPECT_EQ(preference("ExportBestVals"), "False");
}

// The exported birth date reads back as the same day in every locale, its
// century included.
TEST_F(ExportWizardTest, TheExportedBirthDateKeepsItsCenturyInEveryLocale) {
    // The fixture's date of 1965 is replaced by the shared test date, which the expected text of
    // each locale is made from.
    ASSERT_EQ(db.Execute("UPDATE Patients SET BirthDate = ? WHERE PatientID = ?",
                         {QDateTime(testing_support::CenturyBirthDate, QTime(0, 0)), jane}),
              0);
    // Differences are collected instead of ending the test, so one run names every locale that
    // goes wrong.
    QStringList wrong;  // one line for each locale whose file holds another text
    for (const QLocale& locale : app::KnownLocales()) {
        const QString expected = testing_support::CenturyBirthDateText(locale);
        ASSERT_FALSE(expected.isEmpty()) << "no date text for " << locale.name().toStdString();
        // Set before open() and kept to the end of the pass, so the wizard loads and exports under
        // the same locale.
        testing_support::LocaleInUse inUse(locale);
        wizard = open();
        ASSERT_NO_FATAL_FAILURE(clickCheck("lvwPatients", 1));  // Doe, Jane
        ASSERT_TRUE(clickNav(3));
        const QString dest = folder.file("docs/" + locale.name() + ".csv");
        ASSERT_NO_FATAL_FAILURE(typePath(dest));
        ASSERT_TRUE(clickNav(4));
        ASSERT_TRUE(script.messages().isEmpty()) << script.messages().join("|").toStdString();
        // Where the decimal point is a comma the cells are parted by semicolons; otherwise a
        // pressure such as 15,3 would split into two cells.
        const QChar separator = locale.decimalPoint() == "," ? ';' : ',';
        const auto rows = testing_support::ParseSeparatedValues(readText(dest), separator);
        ASSERT_GE(rows.size(), 2u) << locale.name().toStdString() << ": " << readText(dest).toStdString();
        // The column is found by its heading, because the name takes up two cells and moves the
        // ones after it.
        const qsizetype column = rows[0].indexOf("Birth Date");
        ASSERT_GE(column, 0) << rows[0].join('|').toStdString();
        if (rows[1].value(column) != expected)
            wrong << QStringLiteral("%1: \"%2\", not \"%3\"").arg(locale.name(), rows[1].value(column), expected);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
}

// A new account may have no documents folder yet: the first export to it
// (the proposed path, or a bare name, which goes there) makes it, as a person
// expects of a default. A missing folder the user names is still refused.
TEST_F(ExportWizardTest, TheFirstExportOfANewAccountMakesTheDocumentsFolder) {
    const struct {
        const char* typed;  // none: the proposed path
        const char* written;
    } cases[] = {{nullptr, "docs/VTN_K7_EXP_20240131142507.csv"}, {"mine.csv", "docs/mine.csv"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        // The first pass creates the folder, so it is removed again before each one.
        ASSERT_TRUE(QDir(folder.file("docs")).removeRecursively());
        script.clear();
        wizard = open();
        clickCheck("lvwPatients", 1);  // Doe, Jane
        ASSERT_TRUE(clickNav(3));
        if (c.typed) typePath(QString::fromLatin1(c.typed));
        ASSERT_TRUE(clickNav(4));
        EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join("|").toStdString();
        EXPECT_EQ(wizard->tag(), "");
        const QString written = folder.file(QString::fromLatin1(c.written));
        const auto rows = testing_support::ParseSeparatedValues(readText(written), ',');
        ASSERT_EQ(rows.size(), 2u) << readText(written).toStdString();  // her best measure
        EXPECT_EQ(rows[0].value(0), "Last Name");
        EXPECT_EQ(rows[1].value(0), "Doe");
        // A bare name is remembered as typed, "mine.csv", and not as the full path it was written
        // to.
        EXPECT_EQ(preference("ExportFileName"), c.typed ? QString::fromLatin1(c.typed) : written);
    }
}

TEST_F(ExportWizardTest, CancelKeepsTheSettingsOfTheLastExport) {
    setPreference("ExportFileName", folder.file("docs/kept.csv"));
    setPreference("MeasuresFields", "iopg,");
    // The whole file is compared byte for byte, so a change to any setting would show, not only to
    // the two set above.
    const QByteArray before = testing_db::fileBytes(preferencesPath());
    wizard = open();
    ASSERT_NO_FATAL_FAILURE(clickCheck("lvwPatients", 1));
    ASSERT_TRUE(clickNav(3));
    ASSERT_TRUE(testing_support::clickAsPerson(control<QCheckBox>("chkMeasuresFieldsAll")));
    ASSERT_NO_FATAL_FAILURE(typePath(folder.file("docs/other.csv")));
    ASSERT_TRUE(clickNav(1));
    EXPECT_EQ(wizard->tag(), "cancel");
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(testing_db::fileBytes(preferencesPath()), before);
    // A new wizard reads the stored path again, so the path typed before Cancel is gone.
    wizard = open();
    EXPECT_EQ(control<QLineEdit>("txtExportFileName")->text(), folder.file("docs/kept.csv"));
}

// Every stop says why, leaves the wizard open with Cancel and Export enabled,
// writes no file (or leaves the old one) and keeps the settings as they were.
TEST_F(ExportWizardTest, EveryStopSaysWhyAndLosesNothing) {
    const QString removable = folder.file("stick");
    const QString cd = folder.file("cd");
    // Both are ordinary folders on the test's disk; they count as a removable drive and a CD only
    // through the prefixes given below.
    for (const QString& f : {removable, cd}) QDir().mkpath(f);
    drives = {{removable, exporting::DriveKind::Removable}, {cd, exporting::DriveKind::CdRom}};
    const QString old = folder.file("docs/old.csv");
    testing_db::writeFile(old, "old contents");
    // One row is one reason to stop. The ready flag and the free bytes answer the wizard's
    // questions about a removable drive, and an empty tempFolder means the usual one. Of the free
    // sizes, 10 bytes cannot hold even the header, while 1 << 30 is one gibibyte and leaves ample
    // room.
    const struct {
        const char* what;
        QString dest;
        bool ready;
        std::int64_t free;
        QString tempFolder;
        QString message;
        app::MsgIcon icon;
    } cases[] = {
        {"temporary folder unwritable", old, true, 1 << 30, folder.file("no-such-folder"),
         "The export file could not be written to the temporary folder (the disk may be full). Nothing was "
         "exported.",
         app::MsgIcon::Critical},
        {"missing folder", folder.file("gone/x.csv"), true, 1 << 30, {}, "Error while copying files.",
         app::MsgIcon::Critical},
        {"removable not ready", removable + "/x.csv", false, 1 << 30, {}, "ERROR: Disk not ready.",
         app::MsgIcon::Critical},
        {"removable too full", removable + "/x.csv", true, 10, {}, "Please insert a disk with sufficient free space.",
         app::MsgIcon::Information},
        {"cd", cd + "/x.csv", true, 1 << 30, {}, "This feature is available to Windows XP users.",
         app::MsgIcon::Exclamation},
        {"the database", db.path(), true, 1 << 30, {},
         "The export file cannot replace the database or its backup copies. Please choose another file name.",
         app::MsgIcon::Exclamation},
    };
    // Taken before the first pass, so each pass is compared with the untouched database and not
    // with the state the pass before it left.
    const QByteArray database = testing_db::fileBytes(db.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        removableReady = c.ready;
        removableFree = c.free;
        // Forgets the messages of the pass before, so that exactly one is expected below.
        script.clear();
        // Must come before open(), which hands the folder to the wizard once.
        tempFolder = c.tempFolder;
        wizard = open();
        ASSERT_NO_FATAL_FAILURE(clickCheck("lvwPatients", 1));
        ASSERT_TRUE(clickNav(3));
        ASSERT_NO_FATAL_FAILURE(typePath(c.dest));
        ASSERT_TRUE(clickNav(4));
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.shown()[0].text, c.message);
        EXPECT_EQ(script.shown()[0].icon, c.icon);
        EXPECT_EQ(script.shown()[0].title, "Veltrano");
        EXPECT_TRUE(wizard->isVisible());
        // Back is off as well after a stop, although this wizard came from the patients page.
        EXPECT_EQ(navStates(), (std::vector<bool>{true, false, false, true}));
        EXPECT_TRUE(control("cmdBrowse")->isEnabled());
        EXPECT_FALSE(QFile::exists(folder.file("gone/x.csv")) || QFile::exists(removable + "/x.csv") ||
                     QFile::exists(cd + "/x.csv"));
        EXPECT_EQ(testing_db::fileBytes(old), "old contents");
        EXPECT_EQ(testing_db::fileBytes(db.path()), database);
        // No pass has completed an export, so the preferences file does not exist yet; a
        // successful export placed before this loop would break the check.
        EXPECT_FALSE(QFile::exists(preferencesPath())) << "no setting written";
        EXPECT_TRUE(tempFiles().isEmpty());
    }
    // The same wizard tries again with a good path.
    ASSERT_NO_FATAL_FAILURE(typePath(old));
    // This is the wizard of the last case, whose temporary folder works, so only the path stood in
    // its way. A new last case has to keep that true.
    ASSERT_TRUE(clickNav(4));
    EXPECT_EQ(wizard->tag(), "");
    EXPECT_TRUE(readText(old).startsWith("Last Name, First Name,"));
}

// Opened beside the measuring panel the wizard starts on its fields page with
// the session's patient ticked and exports the session's readings; beside the
// review window it exports the patient's stored measures.
TEST_F(ExportWizardTest, BesideASessionOrAReviewTheCurrentPatientIsTicked) {
    // Three readings of two eyes. For the right eye the second one is expected in the file, the
    // one with 8.0 and a pressure of 14, so the export has three lines: the header, R and L.
    live = {testing_support::liveReading("R", 7.0f, 15.25f), testing_support::liveReading("R", 8.0f, 14.0f), testing_support::liveReading("L", 5.0f, 12.5f)};
    const struct {
        const char* what;
        int contextWindow;
        int patient;
        std::vector<bool> ticked;
        QStringList firstRow;
        size_t lines;
    } cases[] = {
        {"session of a patient", 1, john, {false, false, true}, {"Smith", " John", "R", "14", ""}, 3},
        {"quick session", 1, 0, {false, false, false}, {"", " ", "R", "14", ""}, 3},
        {"review window", 2, jane, {false, true, false}, {"Doe", " Jane", "R", "15.3", ""}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Three fields keep the rows short enough to compare whole: two cells for the name, one
        // for the eye, one for the pressure and the empty last one.
        setPreference("PatientsFields", "name,");
        setPreference("MeasuresFields", "eye,iopg,");
        // Set before open(), because the wizard picks the patient to tick while it loads.
        context.CurrentPatientID = c.patient;
        wizard = open(c.contextWindow);
        EXPECT_EQ(wizard->CurrentStep(), 1);
        EXPECT_TRUE(control("fraStep(1)")->isVisible());
        EXPECT_EQ(navStates(), (std::vector<bool>{true, false, false, true})) << "no way back to the patients";
        EXPECT_EQ(rowChecks("lvwPatients"), c.ticked);
        const QString dest = folder.file("docs/session.csv");
        ASSERT_NO_FATAL_FAILURE(typePath(dest));
        ASSERT_TRUE(clickNav(4));
        EXPECT_EQ(wizard->tag(), "");
        const auto rows = testing_support::ParseSeparatedValues(readText(dest), ',');
        ASSERT_EQ(rows.size(), c.lines) << readText(dest).toStdString();
        EXPECT_EQ(rows[1], c.firstRow);
    }
}

// Browse offers the system's save dialog where the file would go now, or the
// touch file dialog while the pop-up keyboard is on; a cancelled choice
// changes nothing.
TEST_F(ExportWizardTest, BrowseChoosesTheFileThroughEitherDialog) {
    wizard = open();
    ASSERT_NO_FATAL_FAILURE(clickCheck("lvwPatients", 1));
    ASSERT_TRUE(clickNav(3));
    auto* box = control<QLineEdit>("txtExportFileName");
    const QString before = box->text();
    ASSERT_TRUE(click("cmdBrowse"));  // the scripted dialog is cancelled
    EXPECT_EQ(box->text(), before);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].kind, "save");
    const QString chosen = folder.file("docs/chosen.csv");
    // Queues the answer for the next dialog; without one, as in the first press above, the dialog
    // counts as cancelled.
    script.answerPath(chosen);
    ASSERT_TRUE(click("cmdBrowse"));
    EXPECT_EQ(box->text(), chosen);
    // The chosen path is also split into a file name and a folder that ends in a slash.
    EXPECT_EQ(wizard->DestFileName(), "chosen.csv");
    EXPECT_EQ(wizard->DestFolder(), folder.file("docs") + "/");

    // The wizard is already open, so the keyboard setting is looked up when Browse is pressed and
    // not when the wizard loads.
    context.bShowKeyboard = true;
    // The press on Browse does not return while the modal dialog is up, so the typing has to
    // happen from inside its event loop. The function answers false until a dialog is there and
    // true once it has dealt with it.
    testing_support::OnceDuringWaits typeName([] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) return false;
        if (dialog->objectName() != "frmFileDlg") {
            ADD_FAILURE() << "no touch file dialog";
            // The dialog is closed even when it is the wrong one; left open, it would hold up the
            // press on Browse and with it the test.
            dialog->close();
            return true;
        }
        EXPECT_EQ(dialog->windowTitle(), "Save");
        auto* name = dialog->findChild<QLineEdit*>("txtFileName");
        name->selectAll();
        QTest::keyClick(name, Qt::Key_Delete);
        // Typed without folder or extension: the result below shows the dialog's current folder
        // and ".csv" added, giving docs/touch.csv.
        QTest::keyClicks(name, "touch");
        if (!testing_support::clickAsPerson(dialog->findChild<QPushButton*>("cmdOpen"))) dialog->close();
        return true;
    });
    ASSERT_TRUE(click("cmdBrowse"));
    EXPECT_TRUE(typeName.done()) << "no touch file dialog";
    EXPECT_EQ(box->text(), folder.file("docs/touch.csv"));
}

// A new account has no documents folder yet: Browse makes it before the save
// dialog opens there, which would otherwise open in the program's working folder.
TEST_F(ExportWizardTest, BrowseOfANewAccountFindsTheDocumentsFolder) {
    // The folder has to be gone before the wizard opens, to match an account that never had one.
    ASSERT_TRUE(QDir(folder.file("docs")).removeRecursively());
    wizard = open();
    ASSERT_NO_FATAL_FAILURE(clickCheck("lvwPatients", 1));
    ASSERT_TRUE(clickNav(3));
    ASSERT_TRUE(click("cmdBrowse"));  // the scripted dialog is cancelled
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].kind, "save");
    // The folder is there although the dialog was cancelled, so it was made before the dialog and
    // not by saving a file.
    EXPECT_TRUE(QFileInfo(folder.file("docs")).isDir());
}

// A disk that takes no more than a few bytes: the temporary file cannot be
// filled, nothing is copied and the old file stays.
TEST_F(ExportWizardTest, AFullDiskStopsTheRunAndKeepsTheOldFile) {
    const QString old = folder.file("docs/old.csv");
    // Known contents at the destination, to show below that a failed run leaves them as they were.
    testing_db::writeFile(old, "old contents");
    wizard = open();
    ASSERT_NO_FATAL_FAILURE(clickCheck("lvwPatients", 1));
    ASSERT_TRUE(clickNav(3));
    ASSERT_NO_FATAL_FAILURE(typePath(old));
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored the write fails with an error instead, and the wizard can report it.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered; the hard limit stays as it was, so the process may raise the
    // soft one again afterwards.
    small.rlim_cur = 512;  // the header alone is longer
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    ASSERT_TRUE(clickNav(4));
    // The limit covers every file the process writes, so it is lifted right after the export and
    // before the checks, and the signal handler is put back with it.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(script.messages(),
              QStringList{"The export file could not be written to the temporary folder (the disk may be full). "
                          "Nothing was exported."});
    EXPECT_TRUE(wizard->isVisible());
    // Neither the busy window nor the closing message appears when the run stops this early.
    EXPECT_TRUE(status.log.isEmpty()) << status.log.join(" | ").toStdString();
    EXPECT_EQ(navStates(), (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(testing_db::fileBytes(old), "old contents");
    EXPECT_TRUE(tempFiles().isEmpty());
    EXPECT_FALSE(QFile::exists(preferencesPath()));
}

TEST_F(ExportWizardTest, ALongExportShowsTheBusyWindowWhileItWritesAndHidesItAfter) {
    // One transaction around all the inserts, so the database commits once and not 1100 times.
    ASSERT_EQ(db.Execute("BEGIN"), 0);
    for (int i = 0; i < 1100; ++i) testing_db::addMeasure(db, {.patientId = jane, .iopg = 16});
    ASSERT_EQ(db.Execute("COMMIT"), 0);
    exportingMessageMs = 1;
    wizard = open();
    ASSERT_NO_FATAL_FAILURE(clickCheck("lvwPatients", 1));  // Doe, Jane
    ASSERT_TRUE(clickNav(3));
    // All values, so that every added row is exported whether or not it is marked best.
    ASSERT_NO_FATAL_FAILURE(clickOption("opMeasures(1)"));
    ASSERT_NO_FATAL_FAILURE(typePath(folder.file("docs/long.csv")));
    ASSERT_TRUE(clickNav(4));
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join("|").toStdString();
    // Jane has the 1100 rows added here and two from the fixture, 1102 in all. Progress is told at
    // every 500th row, so at 500 and 1000, and the next report at 1500 is never reached. The busy
    // window is hidden before the closing message comes up.
    EXPECT_EQ(status.log, (QStringList{"busy: Exporting measures: 500 written", "busy: Exporting measures: 1000 written",
                                       "busy hidden", "message: Exporting. Please wait...", "message hidden"}));
}

// Another program holds the file while the wizard opens: the group and race
// lists offer only "All", the failure is told once, and no patient is listed
// rather than some.
TEST_F(ExportWizardTest, FiltersThatCannotBeReadAreToldOnceAndListNoPatient) {
    const QString path = folder.file("vtn.mdb");
    db.Close();
    // Reopened in shared mode, so that the second connection below can open the same file.
    ASSERT_EQ(db.open(path, db::OpenMode::Shared, QString()), 0);
    db::Database holder;
    ASSERT_EQ(holder.open(path, db::OpenMode::Shared, QString()), 0);
    // The exclusive transaction must be in force before the wizard opens, since the wizard reads
    // its lists while loading.
    ASSERT_EQ(holder.Execute("BEGIN EXCLUSIVE"), 0) << holder.lastErrorText().toStdString();
    wizard = open();
    EXPECT_EQ(script.messages(), QStringList{"The patient list could not be read (error 3260)."});
    for (const char* name : {"cboGroups", "cboRaces"}) {
        auto* box = control<QComboBox>(QString::fromLatin1(name));
        ASSERT_EQ(box->count(), 1) << name;
        EXPECT_EQ(box->itemText(0), "All") << name;
    }
    EXPECT_EQ(patientNames(), QStringList());
    // With no patient listed there is nothing to select, the same state as after a filter that
    // matches nobody.
    EXPECT_FALSE(control<QCheckBox>("chkSelectAllPatients")->isEnabled());
    // Gives the file free again before the fixture is taken down.
    ASSERT_EQ(holder.Execute("ROLLBACK"), 0);
}
