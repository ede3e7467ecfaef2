/*
 * Builds the surroundings the export wizard runs in under test, and the gestures that drive it.
 * SetUp makes the folders before the database, which is created inside them; open() then gathers
 * everything into the wizard's services. Readings, drive state and the clock are passed as
 * functions that read the fixture's fields at call time, while paths, the context window and the
 * message time are fixed at opening. The helpers look controls up in the wizard field, so a test
 * stores what open() returns there before using them.
 */
#include "tests/exportwindows/ExportWizardFixture.h"

#include <QApplication>
#include <QStyle>

void ExportWizardTest::SetUp() {
    app::setLocaleSource([] { return app::LocaleSettings{}; });  // "," between cells, "." in numbers
    QDir().mkpath(folder.file("user"));
    QDir().mkpath(folder.file("docs"));
    QDir().mkpath(folder.file("tmp"));
    QDir().mkpath(folder.file("Backup"));
    context.UserDataFolder = folder.file("user") + "/";
    testing_db::createSeeded(folder.file("vtn.mdb"), db);
    // Groups: All (1), Default (2), Clinic (3), Archive (4, read-only).
    ASSERT_EQ(db.Execute("INSERT INTO Groups ([Group]) VALUES ('Clinic')"), 0);
    ASSERT_EQ(db.Execute("INSERT INTO Groups ([Group], ReadOnly) VALUES ('Archive', -1)"), 0);
    jane = testing_db::addPatient(db, "Doe, Jane");
    john = testing_db::addPatient(db, "Smith, John");
    archived = testing_db::addPatient(db, "Old, Timer");
    nobody = testing_db::addPatient(db, "Brown, Amy");
    // Brown, Amy alone keeps an empty birth date, for the tests of a missing one.
    ASSERT_EQ(db.Execute("UPDATE Patients SET BirthDate = '1965-01-01 00:00:00' WHERE PatientID <> ?", {nobody}), 0);
    // The group numbers 3 here and 4 below rest on the order of the two inserts above; swapping
    // those would put the patients in the wrong groups.
    ASSERT_EQ(db.Execute("UPDATE Patients SET Sex = -1, GroupID = 3, RaceID = 2 WHERE PatientID = ?", {john}), 0);
    ASSERT_EQ(db.Execute("UPDATE Patients SET GroupID = 4 WHERE PatientID = ?", {archived}), 0);
    // Two measures each, only the first marked best, so a best-values export gives one row for a
    // patient and a full export gives two.
    for (int patient : {jane, john}) {
        testing_db::MeasureRow row;
        row.patientId = patient;
        row.iopg = patient == jane ? 15.26 : 20.0;
        row.best = true;
        testing_db::addMeasure(db, row);
        row.eye = "L";
        row.best = false;
        testing_db::addMeasure(db, row);
    }
}

void ExportWizardTest::TearDown() {
    // The wizard goes first, while the locale source and the fields its functions read are still
    // in place.
    wizard.reset();
    app::resetLocaleSource();
}

std::unique_ptr<exporting::frmExport> ExportWizardTest::open(int contextWindow) {
    exporting::ExportWizardServices services(db, context, script, status, forms);
    services.contextWindow = contextWindow;
    services.liveReadings = [this] { return live; };
    // The first matching prefix in the map's sorted order wins, so an outer folder hides an inner
    // one listed with another kind.
    services.drives = {[this](const QString& f) {
                           for (const auto& [prefix, kind] : drives)
                               if (f.startsWith(prefix)) return kind;
                           return exporting::DriveKind::Other;
                       },
                       [this](const QString&) { return removableReady; },
                       [this](const QString&) { return removableFree; }};
    services.databasePath = db.path();
    services.backupFolder = folder.file("Backup");
    services.documentsFolder = folder.file("docs") + "/";
    // Read once here, so a test sets tempFolder before open(); a later change reaches only the
    // next wizard.
    services.tempFolder = tempFolder.isEmpty() ? folder.file("tmp") : tempFolder;
    services.now = [this] { return now; };
    services.exportingMessageMs = exportingMessageMs;
    auto w = std::make_unique<exporting::frmExport>(services);
    w->load();
    w->show();
    return w;
}

void ExportWizardTest::clickCheck(const char* listName, int row) {
    QTreeWidget* lvw = list(listName);
    QTreeWidgetItem* item = lvw->topLevelItem(row);
    ASSERT_NE(item, nullptr) << listName << " row " << row;
    // Scrolling moves the row within the viewport, so it must come before the rectangle is taken.
    lvw->scrollToItem(item);
    const QRect r = lvw->visualItemRect(item);
    const int margin = lvw->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lvw) + 1;
    const int indicator = lvw->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, lvw);
    const Qt::CheckState before = item->checkState(0);
    // With a frame margin of 2 and an indicator 16 wide, the press lands 2 + 1 + 8 = 11 pixels
    // from the row's left edge.
    const QPoint box(r.left() + margin + indicator / 2, r.center().y());
    ASSERT_TRUE(testing_support::clickAsPerson(lvw->viewport(), box));
    ASSERT_NE(item->checkState(0), before) << "the click missed the check box of " << listName << " row " << row;
}

void ExportWizardTest::typePath(const QString& path) {
    auto* box = control<QLineEdit>("txtExportFileName");
    ASSERT_TRUE(testing_support::clickAsPerson(box));
    // Key presses instead of setText, so the box reports an edit by the user; the old text is
    // removed first because typed keys would otherwise join it.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, path);
}

std::vector<bool> ExportWizardTest::navStates() {
    return {nav(1)->isEnabled(), nav(2)->isEnabled(), nav(3)->isEnabled(), nav(4)->isEnabled()};
}

QStringList ExportWizardTest::patientNames() {
    QStringList names;
    QTreeWidget* lvw = list("lvwPatients");
    for (int i = 0; i < lvw->topLevelItemCount(); ++i) names << lvw->topLevelItem(i)->text(0);
    return names;
}

std::vector<bool> ExportWizardTest::rowChecks(const char* listName) {
    std::vector<bool> checks;
    QTreeWidget* lvw = list(listName);
    for (int i = 0; i < lvw->topLevelItemCount(); ++i) checks.push_back(lvw->topLevelItem(i)->checkState(0) == Qt::Checked);
    return checks;
}

void ExportWizardTest::choose(const char* comboName, const QString& text) {
    auto* box = control<QComboBox>(QString::fromLatin1(comboName));
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    // Every entry passed on the way becomes current for a moment, so the wizard also reacts to the
    // ones in between.
    box->setFocus();
    // Walk to the entry with the arrow keys, as a user choosing from the list.
    while (box->currentIndex() < index) QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > index) QTest::keyClick(box, Qt::Key_Up);
}

void ExportWizardTest::clickOption(const QString& name) {
    auto* option = control<QRadioButton>(name);
    // Six pixels from the left is on the circle; the empty space after a short label does not
    // react to a press.
    ASSERT_TRUE(testing_support::clickAsPerson(option, QPoint(6, option->height() / 2)));
    ASSERT_TRUE(option->isChecked()) << name.toStdString();
}
