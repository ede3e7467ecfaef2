/*
 * Starts the program again and again through MainWithoutInstrument::load(), against real files in
 * a temporary folder, and checks what the user was told, which database is open, what the settings
 * hold and what became of the files on disk. A test first puts a database and its path in place,
 * then queues answers or arms a dialog click, and only then calls load(), because load() asks its
 * questions before it returns. Database routines are replaced through DatabaseStartup::Operations,
 * which must also be handed over before load(). The scripted prompts, the form registry and
 * db::DBConnection() are shared by the starts within a test, so looping tests clear the script for
 * each round.
 */
#include "core/FormRegistry.h"
#include "app/DatabaseStartup.h"
#include "app/MainLoop.h"
#include "app/frmMain.h"
#include "tests/app/MainWithoutInstrument.h"
#include "tests/app/ModalWatch.h"
#include "widgets/frmMessage.h"
#include "widgets/frmProgressMsg.h"
#include "database/BestMeasures.h"
#include "database/engine/JetErrors.h"
#include "database/engine/Recordset.h"
#include "database/Schema.h"
#include "database/StructureCheck.h"
#include "database/Upgrade.h"
#include "tests/app/StartupFixture.h"
#include "database/backup/Backup.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/DatabaseFiles.h"
#include "tests/support/FullDisk.h"
#include "tests/support/LayoutFixtures.h"
#include "tests/support/TestFiles.h"
#include "tests/analysis/SyntheticReading.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <sqlite3.h>

#include <csignal>
#include <functional>
#include <memory>

using app::DatabaseStartup;
using app::MsgButtons;
using app::MsgIcon;
using app::MsgResult;

namespace {

// The tests compare these texts whole, line break included, so a change of wording in the program
// has to be made here too.
const QString CorruptedQuestion = "The database is corrupted.\nDo you want to create a new one?";
const QString NoPermission = "You do not have permission to open the VTN database.";
// Takes the full path of the kept file; filesLike() gives bare names, so callers put the folder in
// front.
QString keptAs(const QString& aside) { return "The earlier database file has been kept as \"" + aside + "\"."; }

// What the floating status message and the busy window say right now ("" when not shown).
template <typename Window>
QString shownText(const char* name) {
    // A window that is registered but hidden counts as saying nothing, so "" afterwards holds
    // whether the program hides its message window or destroys it.
    auto* window = app::forms().find<Window>(name);
    return window && window->isVisible() ? window->label()->text() : QString();
}
QString statusMessage() { return shownText<frmMessage>("frmMessage"); }
QString busyMessage() { return shownText<frmProgressMsg>("frmProgressMsg"); }

// Runs a look at every event any object of the program receives while it lives.
class EveryEvent : public QObject {
public:
    // A filter on the application object is called before the receiving object handles the event,
    // so the look sees the state as it was just before each event took effect.
    explicit EveryEvent(std::function<void()> look) : look_(std::move(look)) { qApp->installEventFilter(this); }
    // Runs before look_ is destroyed, so no later event can call a look that is gone.
    ~EveryEvent() override { qApp->removeEventFilter(this); }

protected:
    // Returning false lets the event go on to its receiver; true would swallow it and stall the
    // start-up under watch. The look must not send events itself, since each would call it again.
    bool eventFilter(QObject*, QEvent*) override {
        look_();
        return false;
    }

private:
    // May hold references to a test's local variables, so the watcher has to be destroyed before
    // they are.
    std::function<void()> look_;
};

// A database of the current layout with its seed rows and one patient, stamped
// with the given version.
void makeDatabase(const QString& path, int version = 502) {
    // An assertion that fails in here leaves only this helper; the calling test carries on.
    db::Database file;
    testing_db::createSeeded(path, file);
    testing_db::addPatient(file, "Doe, Jane");
    // The version is one number, major times 100 plus minor: 502 is stored as Major 5 and Minor 2,
    // 501 as 5 and 1. Without a WHERE the statement stamps whatever rows the seed put there.
    ASSERT_EQ(file.Execute("UPDATE Version SET Major = ?, Minor = ?", {version / 100, version % 100}), 0);
    // Closed before the program starts, because the program opens its database exclusively and
    // would be refused while this connection held the file.
    file.Close();
}

// The query must name its result column n. It runs on the program's own connection, so it is of
// use only after a load() that left a database open.
int count(const QString& sqlCount) {
    db::Recordset rows = testing_db::rowsOf(db::DBConnection(), sqlCount);
    return rows.field("n").toInt();
}
// The tests expect 1 for a database in the current layout, whether newly made or converted from an
// older one.
int structure() { return db::CheckDatabaseStructure(db::DBConnection()).value; }

}  // namespace

// The fixture stores no DBFileName, and that is what makes this a first start. The patient number
// and the dirty flag are given stale values beforehand, so that the zero and false at the end can
// only come from the start-up having reset them.
TEST_F(StartupTest, FirstStartMakesTheDatabaseSilentlyAtTheDefaultPathAndStoresIt) {
    app::appContext().CurrentPatientID = 12;
    app::appContext().bPatientListDirty = true;
    QString shownWhileCreating;
    DatabaseStartup::Operations ops = DatabaseStartup::standardOperations();
    // Reads the status message at the moment the routine is called and then does the real work.
    // After load() the message is already gone, so this is the one point where it can be seen.
    ops.createNewDatabase = [&](const QString& path) {
        shownWhileCreating = statusMessage();
        return db::CreateNewDatabase(path, db::NewDatabaseRows::Defaults);
    };
    MainWithoutInstrument window;
    window.setDatabaseOperations(ops);
    ASSERT_TRUE(window.load());

    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(" | ").toStdString();
    EXPECT_EQ(shownWhileCreating, "Creating a new empty database...");
    EXPECT_EQ(statusMessage(), "") << "the status message is gone afterwards";
    EXPECT_EQ(setting("Main", "DBFileName"), defaultDatabase());
    ASSERT_TRUE(db::DBConnection().isOpen());
    EXPECT_EQ(db::DBConnection().path(), defaultDatabase());
    EXPECT_EQ(structure(), 1);
    EXPECT_EQ(db::GetDatabaseVersion(db::DBConnection()).value, 502);
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM Groups"), 2) << "seed rows filled in";
    EXPECT_TRUE(QFile::exists(shared("DatabasePassword"))) << "the password is made at the first start";
    EXPECT_TRUE(filesLike(shared("Backup"), "*.mdb").isEmpty()) << "no backup of a new database";
    EXPECT_EQ(setting("Device", "Settings"), "115200,n,8,1");
    EXPECT_FALSE(setting("PlotOptions", "000").isEmpty()) << "the default plots are written";
    EXPECT_EQ(app::appContext().CurrentPatientID, 0);
    EXPECT_FALSE(app::appContext().bPatientListDirty);

    // The window gets a definite size and its pending events are handled before the picture is
    // taken, so that the layout and the background are in place.
    window.showNormal();
    window.resize(1012, 700);
    QApplication::processEvents();
    const QImage shot = window.grab().toImage();
    ASSERT_TRUE(shot.save(QDir(testing_support::testOutputDir()).filePath("startup-first-start.png")));
    // The point lies 40 pixels into the window area and is converted to the main window's
    // coordinates, which are those of the picture. A plain grey area has equal red and blue, so
    // more blue than red tells the background picture from an empty fill.
    const QColor inArea = shot.pixelColor(window.mdiArea()->mapTo(&window, QPoint(40, 40)));
    EXPECT_GT(inArea.blue(), inArea.red()) << "the background picture fills the window area";
}

TEST_F(StartupTest, AnExistingDatabaseOpensWithoutAQuestionAndTakesItsScheduledBackup) {
    makeDatabase(defaultDatabase());
    setSetting("Main", "DBFileName", defaultDatabase());
    MainWithoutInstrument window;
    ASSERT_TRUE(window.load());
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(" | ").toStdString();
    ASSERT_TRUE(db::DBConnection().isOpen());
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM Patients"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM Version"), 1) << "a current version is not stamped again";
    // The backup list in the settings holds full paths under numbered keys, the first being 0001,
    // so the recorded name can be checked directly against the file on disk.
    const QString backup = setting("Backups", "0001");
    EXPECT_TRUE(backup.startsWith(shared("Backup/vtn_"))) << backup.toStdString();
    EXPECT_TRUE(QFile::exists(backup));
    EXPECT_TRUE(filesLike(app::appContext().SharedDataFolder, "vtn.replaced-*").isEmpty());
}

TEST_F(StartupTest, ADatabaseHeldByAnotherConnectionIsRefusedAndTheProgramEnds) {
    makeDatabase(defaultDatabase());
    setSetting("Main", "DBFileName", defaultDatabase());
    // With ConfirmExit on, an ordinary close would ask whether to quit. That makes the single
    // expected message below prove that a failed start ends without that question.
    writeIni(app::JoinPath(app::appContext().UserDataFolder, "Preferences.ini"), "Main", "ConfirmExit", "1");
    db::Database holder;
    ASSERT_EQ(holder.open(defaultDatabase(), db::OpenMode::Exclusive, QString()), 0);
    // Taken before the start and compared after the holder closes: a refused open must not have
    // changed a byte.
    const QByteArray before = testing_db::fileBytes(defaultDatabase());

    MainWithoutInstrument window;
    EXPECT_FALSE(window.load());
    expectOnlyMessage(NoPermission, MsgIcon::Critical, MsgButtons::OK);  // and no quit question
    EXPECT_FALSE(db::DBConnection().isOpen());
    EXPECT_EQ(preference("WindowState"), "0") << "the shutdown steps ran";
    EXPECT_TRUE(holder.isOpen());
    holder.Close();
    EXPECT_EQ(testing_db::fileBytes(defaultDatabase()), before);
}

TEST_F(StartupTest, ACorruptedDatabaseIsReplacedOnYesAndEndsTheProgramOnNo) {
    for (MsgResult answer : {MsgResult::Yes, MsgResult::No}) {
        const bool yes = answer == MsgResult::Yes;
        SCOPED_TRACE(yes ? "Yes" : "No");
        // Each answer gets a folder of its own, so the file set aside in the Yes round cannot be
        // counted in the No round.
        const QString folder = dir_.filePath(yes ? "yes" : "no");
        QDir().mkpath(folder);
        const QString path = folder + "/vtn.mdb";
        {
            // A sound database file that has none of the program's tables. It opens, so it leads
            // to the question about corruption; a file that cannot be opened goes to the
            // missing-database dialog instead, as the next test shows.
            db::Database foreign;
            ASSERT_EQ(foreign.create(path), 0);
            ASSERT_EQ(foreign.Execute("CREATE TABLE Notes (Line TEXT)"), 0);
            ASSERT_EQ(foreign.Execute("INSERT INTO Notes (Line) VALUES (?)", {"keep me"}), 0);
        }
        const QByteArray before = testing_db::fileBytes(path);
        storeAndAnswer(path, answer);
        MainWithoutInstrument window;
        EXPECT_EQ(window.load(), yes);
        ASSERT_FALSE(script.shown().isEmpty());
        // Only the first message is looked at here, because a Yes is followed by a second one that
        // names the kept file.
        EXPECT_EQ(script.shown().front().text, CorruptedQuestion);
        EXPECT_EQ(script.shown().front().icon, MsgIcon::Critical);
        EXPECT_EQ(script.shown().front().buttons, MsgButtons::YesNo);
        const QStringList aside = filesLike(folder, "vtn.replaced-*.mdb");
        if (!yes) {
            EXPECT_EQ(script.messages().size(), 1);
            EXPECT_TRUE(aside.isEmpty());
            EXPECT_EQ(testing_db::fileBytes(path), before) << "the file is left alone";
            EXPECT_FALSE(db::DBConnection().isOpen());
            continue;
        }
        EXPECT_EQ(structure(), 1) << "a new database is open";
        EXPECT_EQ(db::DBConnection().path(), path);
        EXPECT_EQ(count("SELECT COUNT(*) AS n FROM Races"), 5);
        ASSERT_EQ(aside.size(), 1) << "the old file is renamed aside, once";
        // Compared by bytes, since the old file must be moved aside as it is, with the table Notes
        // and its row still in it.
        EXPECT_EQ(testing_db::fileBytes(folder + "/" + aside.front()), before);
        EXPECT_EQ(script.messages(), (QStringList{CorruptedQuestion, keptAs(folder + "/" + aside.front())}))
            << "the user is told where the old file went";
    }
}

// A file that is there but empty or cut short does not open: start-up shows
// the missing-database dialog, and its "Create a new blank database" keeps the
// file aside, byte for byte, under a name the user is told.
TEST_F(StartupTest, AnEmptyOrCutShortFileGoesToTheMissingDatabaseDialogAndANewOneKeepsItAside) {
    // One good database is made once, and the damaged files are beginnings of its bytes.
    const QString whole = dir_.filePath("whole.mdb");
    makeDatabase(whole);
    const QByteArray wholeBytes = testing_db::fileBytes(whole);
    setSetting("Main", "DBBackupFreq", "0");
    // The cuts fall at different depths: 60 bytes end inside SQLite's 100-byte header, and 4096 +
    // 1000 = 5096 bytes hold the first page of 4096 and 1000 bytes of the second. The description
    // also names the round's folder, so it has to be distinct and usable as a folder name.
    const struct { const char* what; QByteArray bytes; } cases[] = {
        {"empty", QByteArray()},
        {"cut inside its header", wholeBytes.left(60)},
        {"cut to half", wholeBytes.left(wholeBytes.size() / 2)},
        {"cut inside its second page", wholeBytes.left(4096 + 1000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = dir_.filePath(c.what);
        QDir().mkpath(folder);
        const QString path = folder + "/vtn.mdb";
        testing_db::writeFile(path, c.bytes);
        setSetting("Main", "DBFileName", path);
        script.clear();
        // The fixture's counter runs on through the whole test, so it is set back for each round.
        dialogsShown_ = 0;
        // Armed before load(), which does not return until the dialog is answered. The fixture's
        // timer looks every 10 ms and clicks as soon as the dialog is visible.
        clickInMissingDatabaseDialog("cmdBlankDB");
        MainWithoutInstrument window;
        EXPECT_TRUE(window.load());
        EXPECT_EQ(dialogsShown_, 1);
        const QStringList aside = filesLike(folder, "vtn.replaced-*.mdb");
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(testing_db::fileBytes(folder + "/" + aside.front()), c.bytes);
        EXPECT_EQ(script.messages(), QStringList{keptAs(folder + "/" + aside.front())});
        EXPECT_EQ(db::DBConnection().path(), path);
        EXPECT_EQ(structure(), 1) << "a new database is open";
        window.close();
    }
}

TEST_F(StartupTest, AnOlderLayoutIsBackedUpThenConvertedWithoutAScheduledBackup) {
    testing_db::writeLayout(defaultDatabase(), testing_db::olderLayout({}));
    setSetting("Main", "DBFileName", defaultDatabase());
    QString shownWhileUpdating;
    DatabaseStartup::Operations ops = DatabaseStartup::standardOperations();
    // Reads the busy window's text while the conversion is about to run, then calls the real
    // routine with the arguments it was given.
    ops.upgradeDatabase = [&](db::Database& db, const QString& path, const db::RecalculateOptions& recalculation) {
        shownWhileUpdating = busyMessage();
        return db::UpgradeDatabase(db, app::appContext(), path, recalculation);
    };
    MainWithoutInstrument window;
    window.setDatabaseOperations(ops);
    ASSERT_TRUE(window.load());
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(" | ").toStdString();
    EXPECT_EQ(shownWhileUpdating, "Updating database...");
    EXPECT_EQ(busyMessage(), "");
    // In the pattern only the star is a wildcard; "1.xx" is literally part of the name given to a
    // copy of an old layout.
    EXPECT_EQ(filesLike(shared("Backup"), "vtn_*_1.xx.mdb").size(), 1) << "the copy of the old layout";
    EXPECT_EQ(structure(), 1);
    EXPECT_EQ(db::GetDatabaseVersion(db::DBConnection()).value, 502);
    EXPECT_EQ(setting("Backups", "0001"), "") << "no scheduled backup on this road";
}

// The layout is already current and only the stamp is old, so this start recomputes the best
// measures and converts nothing.
TEST_F(StartupTest, AnOlderVersionIsBackedUpRecomputedStampedAndThenTakesItsScheduledBackup) {
    makeDatabase(defaultDatabase(), 501);
    setSetting("Main", "DBFileName", defaultDatabase());
    // Set to 0 so that the 1 found at the end shows that the update switched the backups on.
    setSetting("Main", "DBBackupFreq", "0");
    QString shownWhileRecomputing;
    DatabaseStartup::Operations ops = DatabaseStartup::standardOperations();
    ops.recalculateBestMeasures = [&](db::Database& db, const db::RecalculateOptions& recalculation) {
        shownWhileRecomputing = busyMessage();
        db::RecalculateBestMeasures(db, recalculation);
    };
    MainWithoutInstrument window;
    window.setDatabaseOperations(ops);
    ASSERT_TRUE(window.load());
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(" | ").toStdString();
    EXPECT_EQ(shownWhileRecomputing, "Updating database...");
    EXPECT_EQ(db::GetDatabaseVersion(db::DBConnection()).value, 502);
    // The update adds a row and leaves the old one: 5.01 from makeDatabase and 5.02 from this
    // start. The version read above must therefore come from the newer row.
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM Version"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM Patients"), 1);
    // The question mark stands for any one character between the 5 and the 01 of version 501.
    EXPECT_EQ(filesLike(shared("Backup"), "vtn_*_5?01.mdb").size(), 1) << "the copy before the update";
    EXPECT_EQ(setting("Main", "DBBackupFreq"), "1") << "backups switched on";
    EXPECT_TRUE(QFile::exists(setting("Backups", "0001"))) << "then the scheduled backup";
}

TEST_F(StartupTest, TheBusyWindowCountsTheReadingsWhileAnOlderVersionIsRecomputed) {
    makeDatabase(defaultDatabase(), 501);
    {
        db::Database file;
        ASSERT_EQ(file.open(defaultDatabase(), db::OpenMode::Exclusive, QString()), 0);
        const auto reading = testing_support::syntheticReading(0);
        // One transaction around the 300 inserts, so that SQLite commits to disk once and not 300
        // times.
        ASSERT_EQ(file.Execute("BEGIN"), 0);
        for (int i = 0; i < 300; ++i)
            testing_db::addMeasure(file, {.patientId = 1, .iopg = 16,
                                          .pressure = testing_db::sampleList(reading.pressure),
                                          .applanation = testing_db::sampleList(reading.applanation)});
        ASSERT_EQ(file.Execute("COMMIT"), 0);
    }
    setSetting("Main", "DBFileName", defaultDatabase());
    setSetting("Main", "DBBackupFreq", "0");
    // The progress text groups its digits by the default locale. Fixing US English makes the
    // separator a comma on any computer; the system's locale is put back after the start.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Checked directly, because the 300 readings below are too few for a thousands separator to
    // appear.
    EXPECT_EQ(app::UpdatingProgressText(41000, 100000), "Updating database... 41,000 of 100,000");
    // What the busy window says at each event during the start-up, its own painting included.
    QStringList shown;
    auto watch = std::make_unique<EveryEvent>([&] {
        const QString text = busyMessage();
        // Adds a text only when it differs from the last one noted, so a message that stands
        // through hundreds of events is listed once.
        if (!text.isEmpty() && (shown.isEmpty() || shown.back() != text)) shown << text;
    });
    MainWithoutInstrument window;
    ASSERT_TRUE(window.load());
    // Ends the watching before the list is examined; later events have nothing to do with this
    // start.
    watch.reset();
    QLocale::setDefault(QLocale::system());
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(" | ").toStdString();
    // Only the last count is required. Which counts before it were seen at some event is not
    // checked.
    EXPECT_TRUE(shown.contains("Updating database... 300 of 300")) << shown.join(" | ").toStdString();
    EXPECT_EQ(db::GetDatabaseVersion(db::DBConnection()).value, 502);
}

TEST_F(StartupTest, TheMissingDatabaseDialogCancelsCreatesOrTakesAnotherFile) {
    const QString folder = dir_.filePath("data");
    QDir().mkpath(folder);
    const QString missing = folder + "/missing.mdb";
    const QString other = folder + "/other.mdb";
    // An older version on purpose: choosing this file must also bring it up to date, which the
    // version check in the loop and the backup copy after it confirm.
    makeDatabase(other, 501);
    setSetting("Main", "DBBackupFreq", "0");
    const struct {
        const char* button;
        bool loads;
        QString inUse;  // the open database afterwards, "" when none
    } cases[] = {{"cmdCancel", false, ""}, {"cmdBlankDB", true, missing}, {"cmdDbLoc", true, other}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // The round that makes a blank database leaves a file at this path, and the next round
        // needs it missing again.
        QFile::remove(missing);
        setSetting("Main", "DBFileName", missing);
        script.clear();
        script.answerPath(other);  // taken only by the file choice
        dialogsShown_ = 0;
        clickInMissingDatabaseDialog(c.button);
        MainWithoutInstrument window;
        EXPECT_EQ(window.load(), c.loads);
        EXPECT_EQ(dialogsShown_, 1);
        EXPECT_EQ(dialogStart_, missing) << "the dialog starts at the missing file";
        EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(" | ").toStdString();
        // The stored name changes only when another file is chosen. After Cancel it still names
        // the missing file, so the next start would look for it again.
        EXPECT_EQ(setting("Main", "DBFileName"), c.inUse == other ? other : missing);
        if (c.inUse.isEmpty()) {
            EXPECT_FALSE(QFile::exists(missing)) << "nothing is made on Cancel";
            EXPECT_FALSE(db::DBConnection().isOpen());
            continue;
        }
        EXPECT_EQ(db::DBConnection().path(), c.inUse);
        EXPECT_EQ(structure(), 1);
        EXPECT_EQ(db::GetDatabaseVersion(db::DBConnection()).value, 502) << "a chosen older version is brought up to date";
        window.close();
    }
    // Checked after all three rounds: one copy in total, from the round that chose the older file.
    EXPECT_EQ(filesLike(shared("Backup"), "other_*_5?01.mdb").size(), 1);
    EXPECT_EQ(setting("Main", "DBBackupFreq"), "0") << "a chosen file switches no backups on";
    EXPECT_EQ(setting("Backups", "0001"), "") << "and takes no scheduled backup";
}

TEST_F(StartupTest, AChosenFileThatThenRefusesToOpenIsAFailedOpen) {
    const QString folder = dir_.filePath("data");
    QDir().mkpath(folder);
    const QString missing = folder + "/missing.mdb";
    const QString other = folder + "/other.mdb";
    makeDatabase(other);
    // Another program reading the file: the dialog's check still reads it, the
    // program's exclusive open is refused.
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open_v2(other.toUtf8().constData(), &reader, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // In SQLite a plain BEGIN takes no lock yet. The SELECT takes the shared lock, and the open
    // transaction keeps it until the COMMIT at the end; a shared lock lets others read but keeps
    // out an exclusive open.
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT COUNT(*) FROM Patients;", nullptr, nullptr, nullptr), SQLITE_OK);
    setSetting("Main", "DBFileName", missing);
    script.answerPath(other);
    clickInMissingDatabaseDialog("cmdDbLoc");

    MainWithoutInstrument window;
    EXPECT_FALSE(window.load());
    EXPECT_EQ(dialogsShown_, 1);
    EXPECT_EQ(script.messages(), QStringList{NoPermission});
    EXPECT_FALSE(db::DBConnection().isOpen());
    sqlite3_exec(reader, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
}

// Failures of the database routines that no real file gives on demand: each is
// told to the user and start-up ends through the normal shutdown, never half done.
TEST_F(StartupTest, ADatabaseThatCannotBeMadeOrUpdatedEndsStartUpWithItsReason) {
    const QString older = dir_.filePath("older/vtn.mdb");
    const QString oldVersion = dir_.filePath("version/vtn.mdb");
    QDir().mkpath(dir_.filePath("older"));
    QDir().mkpath(dir_.filePath("version"));
    testing_db::writeLayout(older, testing_db::olderLayout({}));
    makeDatabase(oldVersion, 501);
    // The lambda takes any arguments but returns nothing, so it fits only an operation without a
    // result. createNewDatabase returns a QString and has its own lambda below with that return
    // type.
    const auto throwing = [](int number) {
        return [number](auto&&...) { throw db::Error(number, "refused"); };
    };
    // The failures arrive in both ways the start-up has to handle: the conversion returns an error
    // number, the other two throw db::Error. The error number ends up in the text the user sees,
    // as 3043 for DiskError in the first case.
    const struct {
        const char* what;
        QString stored;  // "" : the first start
        std::function<void(DatabaseStartup::Operations&)> breakIt;
        QString message;
        QString unchanged;  // a file that must be left as it was
    } cases[] = {
        {"new database", "",
         [](auto& ops) {
             ops.createNewDatabase = [](const QString&) -> QString { throw db::Error(db::err::DiskError, "refused"); };
         },
         "A new VTN database could not be created as \"" + defaultDatabase() +
             "\" (error 3043). The disk is full or cannot be written.\n\nVTN will now close.",
         ""},
        {"layout conversion", older,
         [](auto& ops) { ops.upgradeDatabase = [](auto&&...) { return 3000; }; },
         app::UpdateFailedText(older, 3000, true), older},
        {"version record", oldVersion, [&](auto& ops) { ops.addVersionRecord = throwing(3000); },
         app::UpdateFailedText(oldVersion, 3000, false), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setSetting("Main", "DBFileName", c.stored);
        // Read before load(), and only for a case that promises an untouched file.
        const QByteArray before = c.unchanged.isEmpty() ? QByteArray() : testing_db::fileBytes(c.unchanged);
        script.clear();
        DatabaseStartup::Operations ops = DatabaseStartup::standardOperations();
        c.breakIt(ops);
        MainWithoutInstrument window;
        window.setDatabaseOperations(ops);
        EXPECT_FALSE(window.load());
        expectOnlyMessage(c.message, MsgIcon::Critical, MsgButtons::OK);
        EXPECT_TRUE(c.message.endsWith("VTN will now close."));
        EXPECT_FALSE(db::DBConnection().isOpen());
        EXPECT_EQ(preference("WindowState"), "0") << "the shutdown steps ran";
        if (!c.unchanged.isEmpty()) {
            EXPECT_EQ(testing_db::fileBytes(c.unchanged), before);
        }
        // A path stored in spite of the failure would send the next start to the missing-database
        // dialog.
        if (c.stored.isEmpty()) {
            EXPECT_EQ(setting("Main", "DBFileName"), "") << "the next start is a first start again";
        }
    }
    // The stored paths of the other cases lie elsewhere, so a file here could only be left over
    // from the failed creation.
    EXPECT_FALSE(QFile::exists(defaultDatabase()));
}

TEST_F(StartupTest, ASettingsFileThatTakesNoWriteIsNamedOnceAStartAndMakesNoBackups) {
    makeDatabase(defaultDatabase());
    setSetting("Main", "DBFileName", defaultDatabase());
    {
        // An undisturbed start first, so that the settings already hold what a first start writes
        // and the starts below fail over the backup record alone.
        MainWithoutInstrument first;
        ASSERT_TRUE(first.load());  // writes what a first start writes
    }
    // The connection outlives the window and has to be closed by hand. Emptying the backup folder
    // and clearing the time of the last backup then makes a backup due again.
    db::CloseMeasurementDatabase(db::DBConnection());
    QDir(shared("Backup")).removeRecursively();
    setSetting("Main", "DBLastBackup", "0");
    script.clear();
    for (int start = 0; start < 4; ++start) {
        SCOPED_TRACE(start);
        script.clear();
        {
            // Half of the file's present size: settings of 1000 bytes meet a limit of 500, so they
            // cannot be written whole. The limit is declared before the window and so outlasts it,
            // which puts the window's end under the limit too.
            testing_support::FileSizeLimit full(QFileInfo(shared("Settings.ini")).size() / 2);
            MainWithoutInstrument window;
            ASSERT_TRUE(window.load());
        }
        expectOnlyMessage(db::BackupNotRecordedText(shared("Settings.ini"), "File too large"), MsgIcon::Exclamation,
                          MsgButtons::OK);
        EXPECT_TRUE(db::DBConnection().isOpen()) << "the program goes on";
        // A copy that cannot be recorded is not kept; otherwise each of the four starts would
        // leave one more.
        EXPECT_TRUE(filesLike(shared("Backup"), "*").isEmpty());
        // Still open although the window is gone, so it is closed here to let the next round begin
        // like a new start.
        db::CloseMeasurementDatabase(db::DBConnection());
    }
}

TEST_F(StartupTest, TermAndHangUpEndTheProgramThroughItsShutdownWithoutTheQuitQuestion) {
    makeDatabase(defaultDatabase());
    setSetting("Main", "DBFileName", defaultDatabase());
    for (int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        writeIni(app::JoinPath(app::appContext().UserDataFolder, "Preferences.ini"), "Main", "ConfirmExit", "1");
        // Blanked in each round, so that the 0 found afterwards was saved by this round's shutdown
        // and not by the one before.
        writeIni(app::JoinPath(app::appContext().UserDataFolder, "Preferences.ini"), "Main", "WindowState", "");
        script.clear();
        MainWithoutInstrument window;
        // The signal goes to the test process itself. By default SIGTERM and SIGHUP end a process
        // at once, so merely getting back here with 0 shows that the program turned the signal
        // into an orderly end.
        EXPECT_EQ(app::RunMainWindow(window, [signal] { ::raise(signal); }), 0);
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(" | ").toStdString();
        EXPECT_FALSE(db::DBConnection().isOpen());
        EXPECT_EQ(preference("WindowState"), "0") << "the placement was saved";
        // SQLite keeps this side file during a write transaction; one left behind would mean that
        // the database was not closed whole.
        EXPECT_FALSE(QFile::exists(defaultDatabase() + "-journal")) << "a clean close leaves no journal";
    }
}

// The real end: the process is gone within the command, with the new file
// stored, its database closed whole and the placement not saved. The program
// runs in a new start of the test program on this test's folders, since the
// windows it paints cannot be painted in a fork of a process that painted.
TEST_F(StartupTest, TheRestartEndEndsTheProcessWithoutTheShutdown) {
    // This branch is the program's part and runs in the new process; the code after it runs in the
    // first process, which starts the other and inspects what it left.
    if (testing_support::IsTestRerun()) {
        MainWithoutInstrument window;
        ASSERT_TRUE(window.load());
        window.show();
        // The watch has to exist before the command is triggered, because trigger() does not
        // return while the options dialog is open.
        ModalWatch watch("frmOptions", [&](QWidget* dialog) {
            dialog->findChild<QLineEdit*>("txtDBFileName")->setText(shared("elsewhere.mdb"));
            clickButton(dialog, "cmdOK");
        });
        window.toolbarButton("tools")->trigger();
        // Reached only if the process survived the command. The failure then gives the new process
        // a non-zero status, which the first process checks.
        FAIL() << "the command came back: the program did not end";
    }
    // Blank beforehand, so that finding it still blank shows that the shutdown steps, which would
    // have written 0, did not run.
    writeIni(app::JoinPath(app::appContext().UserDataFolder, "Preferences.ini"), "Main", "WindowState", "");
    // The new process works in this test's folder, so the settings and preferences it writes are
    // those read below.
    const testing_support::RerunResult program = testing_support::RerunTestInNewProcess(dir_.path());
    EXPECT_EQ(program.status, 0) << program.output.toStdString();
    EXPECT_EQ(setting("Main", "DBFileName"), shared("elsewhere.mdb"));
    EXPECT_EQ(preference("WindowState"), "");
    EXPECT_FALSE(QFile::exists(defaultDatabase() + "-journal"));
}

// A disk with no room left: the start-up tells that the disk is full, for a
// new database and for an older one it could not bring up to date, and ends
// through the normal shutdown.
TEST_F(StartupTest, ADatabaseOnAFullDiskEndsStartUpSayingTheDiskIsFull) {
    const QString folder = dir_.filePath("disk");
    // Only this folder is on the small disk. The settings and preferences lie in other folders, so
    // the shutdown can still save the window placement checked below.
    testing_support::FullDisk disk(folder);
    if (!disk.mounted()) GTEST_SKIP() << "a full disk needs a tmpfs mounted, which only root may";
    const QString fresh = folder + "/vtn.mdb";
    const QString older = folder + "/older.mdb";
    testing_db::writeLayout(older, testing_db::olderLayout({}));
    const QByteArray olderBytes = testing_db::fileBytes(older);
    // The new database is given a stored path on the small disk, because an empty setting would
    // place it at the default path outside it. The file is missing, so its round passes through
    // the missing-database dialog.
    const struct { const char* what; QString stored; QString message; } cases[] = {
        {"new database", fresh,
         "A new VTN database could not be created as \"" + fresh +
             "\" (error 3043). The disk is full or cannot be written.\n\nVTN will now close."},
        {"older layout", older,
         "The VTN database \"" + older +
             "\" could not be updated for this version of VTN (error 3043). The disk is full or cannot be "
             "written. The file has been left as it was.\n\nVTN will now close."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setSetting("Main", "DBFileName", c.stored);
        script.clear();
        clickInMissingDatabaseDialog("cmdBlankDB");
        // Filled only now, since making the older file above needed room.
        disk.fill(8 * 1024);
        {
            // The block destroys the window before the disk is emptied, so the whole start and its
            // shutdown take place on the full disk.
            MainWithoutInstrument window;
            EXPECT_FALSE(window.load());
        }
        disk.empty();
        EXPECT_EQ(script.messages().join("|").toStdString(), c.message.toStdString());
        EXPECT_EQ(script.shown().back().icon, MsgIcon::Critical);
        EXPECT_EQ(preference("WindowState"), "0") << "the shutdown steps ran";
        // A creation that failed part way must leave no file behind, or the next start would find
        // a damaged database.
        EXPECT_FALSE(QFile::exists(fresh));
        EXPECT_EQ(testing_db::fileBytes(older), olderBytes);
    }
}
