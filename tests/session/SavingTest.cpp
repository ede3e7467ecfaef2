// Saving a session: the best reading and numbering per eye, the averages, the
// one transaction, and Done's questions and roads.
#include "tests/session/SessionFixture.h"
#include "tests/support/PersonClick.h"

#include "database/engine/JetErrors.h"
#include "database/engine/Statement.h"
#include "instrument/session/MeasuringSession.h"
#include "instrument/session/SessionSaving.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QLabel>

using namespace session_tests;

namespace {

// One row of Measures as read back from the database, so the tests judge what was stored and not
// what the session still holds in memory.
struct StoredRow {
    QString eye;
    int number = 0;
    double ws = 0;
    bool best = false;
};

// Rows come in the order of MeasureID, and the tests use a row's index as its place in the saving
// order. A session with both eyes therefore begins with its left rows, whichever eye was measured
// first.
QList<StoredRow> storedRows(db::Database& db) {
    QList<StoredRow> rows;
    db::Statement st(db, "SELECT Eye, MeasureNumber, QualityIndex, BestWeighted FROM Measures ORDER BY MeasureID");
    while (st.next()) rows.append({st.text(0), st.value(1).toInt(), st.value(2).toDouble(), st.value(3).toBool()});
    return rows;
}

// Builds a reading whose pressures follow from its tag, so that averages can be worked out by
// hand: tags 1 and 2 have IOPg 16 and 17, mean 16.5. The text fields are short enough to be
// stored; a test that wants a failure lengthens one afterwards.
std::shared_ptr<session::Reading> reading(int tag, const char* eye, float ws) {
    auto r = std::make_shared<session::Reading>();
    r->Tag = tag;
    r->Eye = QString::fromLatin1(eye);
    r->WS = ws;
    r->IOPg = 15 + tag;
    r->IOPCC = 16 + tag;
    r->CH = 10;
    r->CRF = 11;
    r->VTNSerialNum = "VT1";
    r->VTNSoftware = "1.0";
    return r;
}

}  // namespace

// Calls SaveSession directly on a session built in code, with no panel, prompts or instrument. The
// seeded file supplies db, patient and folder.
class SavingModelTest : public testing_db::SeededFile {};

// The highest WS wins for each eye, and on a tie the one taken first. Numbers are given anew for
// each eye at saving, so a deleted reading leaves no gap in what is stored.
TEST_F(SavingModelTest, BestReadingAndNumbersPerEye) {
    struct R { int tag; const char* eye; float ws; };
    struct Case {
        const char* what;
        QList<R> readings;
        QList<int> deleted;
        QList<std::tuple<const char*, int, bool>> stored;  // eye, number, best, in saving order
    };
    // Traced for the deleted reading: WS 3, 9, 4 and 2 are taken and tag 2 goes, which leaves 3, 4
    // and 2. They are stored as 1, 2 and 3, and number 2 is best with WS 4. The case with WS 0
    // shows that a best reading need not be above zero.
    const Case cases[] = {
        {"WS 5.0, 7.2, 7.2: the second is best", {{1, "L", 5.0f}, {2, "L", 7.2f}, {3, "L", 7.2f}}, {},
         {{"L", 1, false}, {"L", 2, true}, {"L", 3, false}}},
        {"a single reading with WS 0 is best", {{1, "R", 0.0f}}, {}, {{"R", 1, true}}},
        {"reading 2 deleted, a fourth taken: 1, 2, 3",
         {{1, "L", 3.0f}, {2, "L", 9.0f}, {3, "L", 4.0f}, {4, "L", 2.0f}}, {2},
         {{"L", 1, false}, {"L", 2, true}, {"L", 3, false}}},
        {"left first, then right, whatever the order taken",
         {{1, "R", 6.0f}, {2, "L", 1.0f}, {3, "R", 8.0f}}, {},
         {{"L", 1, true}, {"R", 1, false}, {"R", 2, true}}},
        {"every reading deleted stores nothing", {{1, "R", 6.0f}}, {1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one database file, so rows of the case before would be counted in this
        // one.
        ASSERT_EQ(db.Execute("DELETE FROM Measures"), 0);
        session::MeasuringSession s;
        for (const R& r : c.readings) s.add(reading(r.tag, r.eye, r.ws));
        // Removal goes by tag, which stays with a reading, and not by its position or its number.
        for (int tag : c.deleted) s.remove(tag);
        bool saved = false;
        // Connected before the save, as the signal comes during it. It is expected in each case,
        // also when every reading was deleted and no row is written.
        QObject::connect(&s, &session::MeasuringSession::saved, [&](int id) { saved = id == patient; });
        const session::SaveOutcome outcome = session::SaveSession(db, s, patient);
        ASSERT_EQ(outcome.error, 0) << outcome.errorText.toStdString();
        EXPECT_TRUE(saved);
        const QList<StoredRow> rows = storedRows(db);
        // Has to stop the test on a mismatch, because the loop below indexes both lists by the
        // same i.
        ASSERT_EQ(rows.size(), c.stored.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].eye, std::get<0>(c.stored[i])) << i;
            EXPECT_EQ(rows[i].number, std::get<1>(c.stored[i])) << i;
            EXPECT_EQ(rows[i].best, std::get<2>(c.stored[i])) << i;
        }
    }
}

// The left reading is saved first although it was taken last, so row 0 is left and rows 1 and 2
// are right. The right averages belong on row 2, whose WS of 6.5 is the best: (6.0 + 6.5) / 2 =
// 6.25, and IOPg (16 + 17) / 2 = 16.5.
TEST_F(SavingModelTest, AveragesLandOnTheBestRowOfEachEye) {
    session::MeasuringSession s;
    s.add(reading(1, "R", 6.0f));
    s.add(reading(2, "R", 6.5f));
    s.add(reading(3, "L", 4.0f));
    ASSERT_EQ(session::SaveSession(db, s, patient).error, 0);
    db::Statement st(db, "SELECT Eye, BestWeighted, IA_WS, SA_WS, SA_IOPG, SessionDate FROM Measures ORDER BY MeasureID");
    QList<QVariantList> rows;
    while (st.next()) rows.append({st.text(0), st.value(1), st.value(2), st.value(3), st.value(4), st.value(5)});
    ASSERT_EQ(rows.size(), 3);
    // A single reading is its own average, so the left row has 4.0 in IA_WS.
    EXPECT_EQ(rows[0][0], "L");
    EXPECT_FLOAT_EQ(rows[0][2].toFloat(), 4.0f);
    EXPECT_FALSE(rows[1][1].toBool());
    EXPECT_FLOAT_EQ(rows[1][3].toFloat(), 0.0f);  // averages only on the best row
    EXPECT_TRUE(rows[2][1].toBool());
    EXPECT_FLOAT_EQ(rows[2][2].toFloat(), 6.25f);
    EXPECT_FLOAT_EQ(rows[2][4].toFloat(), 16.5f);
    // The rows of one session share its date exactly; the panel test below finds a session's rows
    // again by that value.
    for (const QVariantList& r : rows) EXPECT_EQ(r[5].toDateTime(), s.SessionDate);
}

// Both readings are of the left eye and so are written in the order taken: the first row has gone
// in when the second is refused. Finding no row at all shows that the first was rolled back too.
TEST_F(SavingModelTest, AFailureInTheMiddleLeavesNothingStored) {
    session::MeasuringSession s;
    s.add(reading(1, "L", 6.0f));
    // add gives back the reading the session holds, so a change made through it is what
    // SaveSession sees.
    s.add(reading(2, "L", 5.0f))->VTNSerialNum = "TOO-LONG-SERIAL";  // more than the field holds
    const session::SaveOutcome outcome = session::SaveSession(db, s, patient);
    EXPECT_NE(outcome.error, 0);
    EXPECT_TRUE(storedRows(db).isEmpty());
    // The session in memory loses nothing by the failure, which is what makes a second attempt
    // possible.
    EXPECT_EQ(s.count(), 2);
}

TEST_F(SavingModelTest, ASaveThatFindsTheDiskFullGivesTheEnginesReasonAndLeavesTheFileAsItWas) {
    // Declared before the database, and so destroyed after it: the disk outlives the file opened
    // on it.
    testing_support::FullDisk disk(folder.file("disk"));
    const QString path = folder.file("disk/vtn.mdb");
    db::Database onDisk;
    testing_db::createSeeded(path, onDisk);
    // This is a second database file with its own patients; the fixture's patient belongs to the
    // other one.
    const int owner = testing_db::addPatient(onDisk, "Doe, Jane");
    session::MeasuringSession s;
    // Twelve readings of 4000 characters each make 48,000 characters to store, about twice the 24
    // * 1024 = 24,576 bytes passed to fill below. Odd tags are left and even tags right, so both
    // eyes take part.
    for (int tag = 1; tag <= 12; ++tag)
        s.add(reading(tag, tag % 2 ? "L" : "R", 5.0f + tag))->Indexes = QString(4000, '7');
    // Taken after the patient was added, so the comparison covers the save alone.
    const QByteArray before = testing_db::fileBytes(path);
    // Room for the rollback journal, not for the session's new pages: the
    // engine finds the disk full as the transaction is committed.
    disk.fill(24 * 1024);

    const session::SaveOutcome outcome = session::SaveSession(onDisk, s, owner);
    // Space is given back before the checks, since the last of them saves again.
    disk.empty();

    EXPECT_EQ(outcome.error, db::err::DiskError);
    // The number is the same either way, but the engine's words depend on whether the test disk
    // could be mounted.
    EXPECT_EQ(outcome.errorText, disk.mounted() ? "database or disk is full" : "disk I/O error");
    EXPECT_EQ(testing_db::fileBytes(path), before);
    EXPECT_EQ(s.count(), 12);
    // Saving the very same session object again shows that the failed attempt left neither the
    // session nor the open database in a state that blocks the next one.
    EXPECT_EQ(session::SaveSession(onDisk, s, owner).error, 0) << "with room again the same session is stored";
}

// Words from the engine are passed on unchanged whenever there are some. Only without them does
// the number choose a sentence: a disk error names the file and the disk, while a field that is
// too small gets the general refusal.
TEST(SaveFailureReason, TheEnginesWordsElseWhatItsNumberStandsFor) {
    const struct { int number; const char* words; const char* reason; } cases[] = {
        {db::err::DiskError, "", "The database file could not be written; the disk may be full."},
        {db::err::DiskError, "database or disk is full", "database or disk is full"},
        {db::err::FieldTooSmall, "", "The database refused the change."},
        {db::err::ObjectClosed, "The database is closed.", "The database is closed."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(session::SaveFailureReason(c.number, c.words), c.reason) << c.number << " " << c.words;
}

// Runs the saving through the panel itself. The simulated instrument sends the readings, the tests
// click the panel's buttons, and prompts records each message and gives the answers set
// beforehand. An answer has to be set before the click, because the click does not return until
// the question is closed.
class DoneTest : public PanelTest {
protected:
    // Takes readings at the given eyes ("R", "L") in a session already open.
    void take(const QList<QByteArray>& eyes) {
        // One reading is finished before the next begins, as the simulator's standing answers are
        // replaced on each pass. A failed ASSERT in here leaves only this helper; the calling test
        // goes on.
        for (const QByteArray& eye : eyes) {
            // The head rest reports 80 for the left eye and 81 for the right. It is set to the
            // same eye as the record sent below.
            sim.setStandingAnswer("headrest", {{10, eye == "L" ? "code,80\r" : "code,81\r"}});
            // The reply has two parts, as from the instrument: code,62 says that the reading has
            // started, and code,64 brings its record.
            const QList<testing_support::InstrumentSimulator::Chunk> readingReply = {
                {10, "code,62\r"}, {60, "code,64," + readingRecord(eye)}};
            sim.setStandingAnswer("remotemeas", readingReply);
            const int before = panel->measuringSession().count();
            ASSERT_TRUE(click("cmdOneMeasure"));
            // Waiting for the count as well as for an idle panel matters: the panel is also idle
            // before a measurement starts, and after one that brought no reading.
            ASSERT_TRUE(waitFor([&] { return panel->bIdle && panel->measuringSession().count() == before + 1; }));
            ASSERT_TRUE(sim.catchUp());
        }
    }
    // The simulator is made ready before the panel opens. A patientId of 0 opens a quick session,
    // which has no patient until Done.
    void openSession(int patientId) {
        sim.actAsFitInstrument(81, readingRecord("R"), 60);
        ASSERT_TRUE(open(patientId));
    }
    // Chooses Delete in the right button's menu once it is open; whether it was.
    static bool deleteFromTheOpenMenu() {
        // Returning false while no menu is open makes OnceDuringWaits try again at a later wait;
        // true ends it.
        QWidget* menu = QApplication::activePopupWidget();
        if (!menu) return false;
        QTest::keyClick(menu, Qt::Key_Down);  // onto "Delete"
        QTest::keyClick(menu, Qt::Key_Return);
        return true;
    }
};

// Taken R, L, R and stored as L 1, R 1, R 2. With the patient known from the start, Done asks
// nothing and goes straight on to the review.
TEST_F(DoneTest, APatientSessionIsStoredWithoutAQuestionAndTheReviewOpensOnIt) {
    openSession(patient);
    take({"R", "L", "R"});
    // Read before Done, since the panel is gone afterwards.
    const QDateTime session = panel->SessionDate();
    ASSERT_TRUE(click("cmdDone"));
    // The panel is destroyed by a deferred delete, which needs this push outside a running event
    // loop. Until then the panel pointer would not be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(prompts.shown().isEmpty());
    ASSERT_EQ(main.reviews.size(), 1);
    EXPECT_EQ(main.reviews[0].first, patient);
    EXPECT_EQ(main.reviews[0].second, session);
    EXPECT_TRUE(panel.isNull());
    EXPECT_TRUE(main.area->subWindowList().isEmpty());
    const QList<StoredRow> rows = storedRows(db);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].eye, "L");
    EXPECT_EQ(rows[1].eye, "R");
    EXPECT_EQ(rows[2].number, 2);
    // A true Yes/No field is stored as -1 in this kind of database. One best row per eye, each
    // with its averages, makes two.
    db::Statement st(db, "SELECT COUNT(*) FROM Measures WHERE BestWeighted = -1 AND SA_IOPG > 0 AND SessionDate = ?");
    // Parameters are counted from 1, while result columns are read from 0.
    st.bind(1, session);
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value(0).toInt(), 2);
}

TEST_F(DoneTest, AFailedSaveKeepsThePanelEveryReadingAndTheFileAsItWas) {
    openSession(patient);
    take({"R", "R"});
    // The reading is changed after it was taken and shown, so only the save can stumble over it.
    // It is the second of its eye, so a row has been written before the failure.
    panel->measuringSession().readings().at(1)->VTNSerialNum = "TOO-LONG-SERIAL";
    const QByteArray before = testing_db::fileBytes(folder.file("vtn.mdb"));
    ASSERT_TRUE(click("cmdDone"));
    // If Done had wrongly scheduled the panel for deletion, this would carry it out and the next
    // check would see it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(panel.isNull());
    EXPECT_TRUE(panel->isVisible());
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.shown()[0].icon, app::MsgIcon::Critical);
    // 3163 is the engine's number for a value too long for its field.
    EXPECT_TRUE(prompts.shown()[0].text.contains("error 3163")) << prompts.shown()[0].text.toStdString();
    EXPECT_EQ(panel->signalWindows().size(), 2);
    EXPECT_EQ(rows("lvwNCTMeasuresRight"), 2);
    EXPECT_TRUE(control("cmdDone")->isEnabled());
    EXPECT_TRUE(control("cmdCancel")->isEnabled());
    EXPECT_TRUE(main.reviews.isEmpty());
    EXPECT_TRUE(storedRows(db).isEmpty());
    EXPECT_EQ(testing_db::fileBytes(folder.file("vtn.mdb")), before);
}

TEST_F(DoneTest, ASaveThatFindsTheDiskFullTellsTheReason) {
    openSession(patient);
    take({"R", "R", "L"});
    const QByteArray before = testing_db::fileBytes(folder.file("vtn.mdb"));
    {
        // The file may not grow: the session's new rows fail as it is committed.
        testing_support::FileSizeLimit full(before.size());
        // The limit ends with this block, before the results are read.
        ASSERT_TRUE(click("cmdDone"));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(panel.isNull());
    // The exact text is compared: the number, then the engine's own words, then the assurance that
    // the readings are kept.
    EXPECT_EQ(prompts.messages(), QStringList{"The session could not be saved (error 3043).\n\ndisk I/O error\n\n"
                                              "Nothing of it was stored; the readings are kept."});
    EXPECT_EQ(panel->signalWindows().size(), 3);
    EXPECT_TRUE(storedRows(db).isEmpty());
    EXPECT_EQ(testing_db::fileBytes(folder.file("vtn.mdb")), before);
}

// Each reading as the panel, its printout and the live export read it.
QStringList readingsAsShown(const session::MeasuringSession& s) {
    // BestWeighted appears as 0 or 1, and the date in whole seconds, as Qt::ISODate leaves out
    // milliseconds.
    QStringList shown;
    for (const auto& r : s.readings())
        shown << QStringLiteral("%1 #%2 patient %3 best %4 %5")
                     .arg(r->Eye)
                     .arg(r->MeasureNumber)
                     .arg(r->PatientID)
                     .arg(r->BestWeighted)
                     .arg(r->SessionDate.toString(Qt::ISODate));
    return shown;
}

// Saving settles a reading's number, patient and best mark. A failed save must not leave these in
// the readings, or the panel would show values that were never stored.
TEST_F(DoneTest, AFailedSaveLeavesEveryReadingAsItWasAndTheNextDoneStoresTheSameRows) {
    main.patientAnswer = patient;
    openSession(0);  // a quick session: the patient is chosen at Done
    take({"R", "R", "L"});
    // The first right reading deleted: the numbers keep their gap until stored.
    auto* right = control<QTreeWidget>("lvwNCTMeasuresRight");
    // The delete button acts on the selected row, so the row is chosen first.
    right->setCurrentItem(right->topLevelItem(0));
    prompts.answer(app::MsgResult::Yes);
    ASSERT_TRUE(click("cmdNCTMeasuresRightDelete"));
    const QString session = panel->SessionDate().toString(Qt::ISODate);
    // The remaining right reading keeps number 2, and no reading has a patient or a best mark yet,
    // because those are settled only by a save that succeeds.
    const QStringList taken = {"R #2 patient 0 best 0 " + session, "L #1 patient 0 best 0 " + session};
    ASSERT_EQ(readingsAsShown(panel->measuringSession()), taken);

    prompts.clear();
    prompts.answer(app::MsgResult::Yes);  // save this data
    {
        // With the limit at the file's present size, any growth of the file fails.
        testing_support::FileSizeLimit full(testing_db::fileBytes(folder.file("vtn.mdb")).size());
        ASSERT_TRUE(click("cmdDone"));
    }
    ASSERT_FALSE(panel.isNull());
    // The first message is the question whether to save, the second the failure.
    ASSERT_EQ(prompts.messages().size(), 2);
    EXPECT_TRUE(prompts.messages()[1].startsWith("The session could not be saved")) << prompts.messages()[1].toStdString();
    EXPECT_EQ(readingsAsShown(panel->measuringSession()), taken);
    // The windows' titles carry the numbers too, so they would betray a renumbering that was not
    // undone.
    QStringList titles;
    for (frmViewSignal* w : panel->signalWindows()) titles << w->windowTitle();
    EXPECT_EQ(titles, (QStringList{"Measure #2 - Eye: R", "Measure #1 - Eye: L"}));
    EXPECT_TRUE(storedRows(db).isEmpty());

    // With room again the rows are those a first save stores: renumbered, the
    // chosen patient's, one best per eye.
    ASSERT_TRUE(click("cmdDone"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(panel.isNull());
    QStringList stored;
    db::Statement st(db, "SELECT Eye, MeasureNumber, PatientID, BestWeighted, SessionDate FROM Measures "
                         "ORDER BY MeasureID");
    while (st.next())
        stored << QStringLiteral("%1 #%2 patient %3 best %4 %5")
                      .arg(st.text(0))
                      .arg(st.value(1).toInt())
                      .arg(st.value(2).toInt())
                      .arg(st.value(3).toBool())
                      .arg(st.value(4).toDateTime().toString(Qt::ISODate));
    const QString owner = QString::number(patient);
    // What was R #2 on the panel is stored as R #1. Each eye has one reading left, so both rows
    // are best.
    EXPECT_EQ(stored, (QStringList{"L #1 patient " + owner + " best 1 " + session,
                                   "R #1 patient " + owner + " best 1 " + session}));
}

// Three ways out of Done without a patient: No closes the panel and stores nothing, Yes without a
// choice returns to the panel with the readings kept, and Yes with a patient stores and opens the
// review.
TEST_F(DoneTest, AQuickSessionAsksAndFilesItUnderTheChosenPatient) {
    struct Case {
        const char* what;
        app::MsgResult answer;
        int chosen;
        bool panelStays;
        int storedRows;
    };
    // In chosen, 0 means that no patient was picked and -1 stands for the seeded patient, put in
    // by the loop.
    const Case cases[] = {
        {"No drops the readings", app::MsgResult::No, 0, false, 0},
        {"Yes and no patient keeps the session", app::MsgResult::Yes, 0, true, 0},
        {"Yes and a patient stores it", app::MsgResult::Yes, -1, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(db.Execute("DELETE FROM Measures"), 0);
        main.reviews.clear();
        main.chosenModes.clear();
        main.patientAnswer = c.chosen < 0 ? patient : c.chosen;
        openSession(0);
        take({"R", "L"});
        // Printing is possible before anything is stored.
        EXPECT_TRUE(main.button("print")->isEnabled());
        prompts.clear();
        prompts.answer(c.answer);
        ASSERT_TRUE(click("cmdDone"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(prompts.messages(), QStringList{"Do you wish to save this data?"});
        EXPECT_EQ(prompts.shown()[0].defaultButton, 1);
        // The patient is asked for only after Yes.
        EXPECT_EQ(main.chosenModes.size(), c.answer == app::MsgResult::Yes ? 1 : 0);
        EXPECT_EQ(!panel.isNull(), c.panelStays);
        EXPECT_EQ(storedRows(db).size(), c.storedRows);
        EXPECT_EQ(main.reviews.size(), c.storedRows > 0 ? 1 : 0);
        // The chosen patient becomes the current one only once the session is stored; giving up
        // the choice leaves 0.
        EXPECT_EQ(app::appContext().CurrentPatientID, c.storedRows > 0 ? patient : 0);
        if (c.panelStays) {
            EXPECT_EQ(panel->signalWindows().size(), 2);
            EXPECT_TRUE(control("cmdDone")->isEnabled());
            // A panel that stayed open has to go before the next case opens its own.
            panel->unloadPanel();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// With two readings allowed per eye, L, L completes the left eye while the head is still there, so
// measuring is blocked. Deleting one makes room for a single reading, but the multiple measurement
// stays disabled until no left reading remains.
TEST_F(DoneTest, DeletingAReadingFollowsTheHeadRestAndTheCounts) {
    writeSetting("Main", "MaxMeasures=2");
    openSession(0);
    take({"L", "L"});
    EXPECT_FALSE(control("cmdOneMeasure")->isEnabled()) << "the left eye is complete";
    EXPECT_EQ(panel->HeadrestCode, 80);
    auto* list = control<QTreeWidget>("lvwNCTMeasuresLeft");
    list->setCurrentItem(list->topLevelItem(0));
    prompts.answer(app::MsgResult::Yes);
    ASSERT_TRUE(click("cmdNCTMeasuresLeftDelete"));
    EXPECT_EQ(prompts.messages(), QStringList{"Are you sure you want to delete measurement 1 from the LEFT eye?"});
    // The second button is the default here, whereas the question about saving defaults to the
    // first.
    EXPECT_EQ(prompts.shown()[0].defaultButton, 2);
    EXPECT_EQ(rows("lvwNCTMeasuresLeft"), 1);
    EXPECT_EQ(panel->LeftCount, 1);
    EXPECT_EQ(control<QLabel>("lblMeasureStatusL")->text(), "1 of 2");
    EXPECT_TRUE(control("cmdOneMeasure")->isEnabled());
    EXPECT_FALSE(control("cmdMultiMeasure")->isEnabled());
    EXPECT_EQ(panel->signalWindows().size(), 1);
    EXPECT_EQ(panel->measuringSession().count(), 1);

    // The Delete key, answered No, keeps the row.
    prompts.answer(app::MsgResult::No);
    // The test does not select a row again: after the delete the remaining row is the current one,
    // and the key acts on it.
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(rows("lvwNCTMeasuresLeft"), 1);

    prompts.answer(app::MsgResult::Yes);
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(rows("lvwNCTMeasuresLeft"), 0);
    EXPECT_TRUE(control("cmdMultiMeasure")->isEnabled()) << "no left reading is left";
    EXPECT_FALSE(control("cmdNCTMeasuresLeftDelete")->isEnabled());
    // An empty session has nothing to store, print or export, so these buttons go back to
    // disabled.
    EXPECT_FALSE(control("cmdDone")->isEnabled());
    EXPECT_FALSE(main.button("print")->isEnabled());
    EXPECT_FALSE(main.button("export")->isEnabled());
}

TEST_F(DoneTest, ARowClickShowsItsEyesWindowsWithItsOwnInFront) {
    openSession(patient);
    take({"R", "L", "R"});
    auto* right = control<QTreeWidget>("lvwNCTMeasuresRight");
    // visualItemRect is in the viewport's coordinates, which is why the click goes to the viewport
    // and not to the list.
    const QRect first = right->visualItemRect(right->topLevelItem(0));
    ASSERT_TRUE(testing_support::clickAsPerson(right->viewport(), first.center()));
    const QList<frmViewSignal*> windows = panel->signalWindows();
    EXPECT_TRUE(windows[0]->isVisible());
    EXPECT_FALSE(windows[1]->isVisible());
    EXPECT_TRUE(windows[2]->isVisible());
    // In stacking order the last subwindow is the one on top.
    EXPECT_EQ(main.area->subWindowList(QMdiArea::StackingOrder).last(), windows[0]);
}

TEST_F(DoneTest, TheRightButtonMenuDeletesFromTheListItWasOpenedOn) {
    openSession(patient);
    take({"R", "L"});
    auto* right = control<QTreeWidget>("lvwNCTMeasuresRight");
    // Set up before the click, because an open menu runs its own event loop and the choice has to
    // be made from within it.
    testing_support::OnceDuringWaits chooseDelete(deleteFromTheOpenMenu);
    prompts.answer(app::MsgResult::Yes);
    const QPoint at = right->visualItemRect(right->topLevelItem(0)).center();
    ASSERT_TRUE(testing_support::clickAsPerson(right->viewport(), at, Qt::RightButton));
    ASSERT_TRUE(waitFor([&] { return rows("lvwNCTMeasuresRight") == 0; }));
    EXPECT_EQ(rows("lvwNCTMeasuresLeft"), 1);
    EXPECT_EQ(prompts.messages(), QStringList{"Are you sure you want to delete measurement 1 from the RIGHT eye?"});

    // With no row left the right button shows no menu (one shown in error is
    // closed, so that the test ends).
    testing_support::OnceDuringWaits menuInError([] {
        QWidget* menu = QApplication::activePopupWidget();
        if (menu) menu->close();
        return menu != nullptr;
    });
    // The list is empty now, so any point in it is clear of rows.
    ASSERT_TRUE(testing_support::clickAsPerson(right->viewport(), QPoint(10, 10), Qt::RightButton));
    // Gives a menu opened by a timer the chance to appear; checking at once would prove nothing.
    testing_support::letTimersDueWithin(100);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_FALSE(menuInError.done());
}

// A delete's question waits with events running. The right button's menu,
// opened as the question came, may delete the same reading first: the
// question's Yes then finds it gone, and no other reading goes with it.
TEST_F(DoneTest, AReadingDeletedFromTheMenuWhileItsQuestionWaitsGoesOnce) {
    const QString question = "Are you sure you want to delete measurement 1 from the RIGHT eye?";
    openSession(patient);
    take({"R", "R"});
    auto* right = control<QTreeWidget>("lvwNCTMeasuresRight");
    const QPoint first = right->visualItemRect(right->topLevelItem(0)).center();
    ASSERT_TRUE(testing_support::clickAsPerson(right->viewport(), first));
    // The button's question comes first. While it waits, the menu deletes the same reading after a
    // question of its own, answered Yes by the inner answer. Only then does the outer question get
    // its Yes.
    prompts.answerAfter(
        [&] {
            testing_support::OnceDuringWaits chooseDelete(deleteFromTheOpenMenu);
            prompts.answer(app::MsgResult::Yes);
            ASSERT_TRUE(testing_support::clickAsPerson(right->viewport(), first, Qt::RightButton));
            ASSERT_TRUE(waitFor([&] { return rows("lvwNCTMeasuresRight") == 1; }));
        },
        app::MsgResult::Yes);
    ASSERT_TRUE(click("cmdNCTMeasuresRightDelete"));
    // Both questions name measurement 1, as both were asked while it was still there.
    EXPECT_EQ(prompts.messages(), QStringList({question, question}));
    EXPECT_EQ(rows("lvwNCTMeasuresRight"), 1);
    // Reading 2 has moved up into the first row by then, so a delete that went by row position
    // would have taken it as well.
    EXPECT_EQ(right->topLevelItem(0)->text(0), "2");
    EXPECT_EQ(panel->measuringSession().count(), 1);
    ASSERT_EQ(panel->signalWindows().size(), 1);
    EXPECT_EQ(panel->signalWindows()[0]->windowTitle(), "Measure #2 - Eye: R");
    EXPECT_EQ(control<QLabel>("lblMeasureStatusR")->text(), "1 of 4");
}

// Cancel's question waits with events running. The instrument lost
// meanwhile, in a session whose only reading was deleted, closes the session
// with its message; the answer, Yes, then finds nothing left to cancel.
TEST_F(DoneTest, ASessionClosedWhileCancelsQuestionWaitsIsLeftAlone) {
    openSession(patient);
    take({"R"});
    prompts.answer(app::MsgResult::Yes);
    ASSERT_TRUE(click("cmdNCTMeasuresRightDelete"));
    ASSERT_EQ(panel->measuringSession().count(), 0);
    // The panel has to be gone before the question is answered, so the wait is inside the
    // callback. Cancel then continues after its own panel was destroyed.
    prompts.answerAfter(
        [&] {
            sim.hangUp();
            ASSERT_TRUE(waitFor([&] { return panel.isNull(); }));
        },
        app::MsgResult::Yes);
    ASSERT_TRUE(click("cmdCancel"));
    EXPECT_TRUE(panel.isNull());
    // Messages are listed in the order shown: Cancel's question was already up when the port error
    // came.
    EXPECT_EQ(prompts.messages(),
              QStringList({"Are you sure you want to delete measurement 1 from the RIGHT eye?",
                           "Are you sure you want to cancel?\nThe measurements will be not saved.",
                           "Error while accessing the serial port.\n\nPlease check the serial port connection."}));
    EXPECT_TRUE(main.mainMenuEnabled);
    EXPECT_EQ(main.windowTitle(), "Veltrano");
}

TEST_F(DoneTest, SignalWindowsFillATwoByTwoGridBesideThePanel) {
    openSession(patient);
    take({"R", "R", "L", "R", "L"});
    const QList<frmViewSignal*> windows = panel->signalWindows();
    ASSERT_EQ(windows.size(), 5);
    // A grid cell is half the width left beside the panel and half the panel's height.
    const int w = (main.area->width() - panel->width()) / 2, h = panel->height() / 2;
    // The last reading was of the left eye: its two windows in the grid, the right eye's hidden.
    EXPECT_EQ(windows[2]->geometry(), QRect(panel->width(), 0, w, h));
    EXPECT_EQ(windows[4]->geometry(), QRect(panel->width() + w, 0, w, h));
    EXPECT_FALSE(windows[0]->isVisible());
    main.grab().save(testing_support::testOutputDir() + "/measuring_session.png");

    // A resize puts the first four in load order into the grid, whatever their eye; the fifth keeps its place.
    const QPoint fifth = windows[4]->pos();
    main.resize(main.width() + 60, main.height() + 40);
    // Lets the resize reach the area before the panel measures it for the new grid.
    QCoreApplication::processEvents();
    panel->SetWindowSizeAndPosition();
    const int w2 = (main.area->width() - panel->width()) / 2, h2 = panel->height() / 2;
    EXPECT_EQ(windows[0]->geometry(), QRect(panel->width(), 0, w2, h2));
    EXPECT_EQ(windows[1]->geometry(), QRect(panel->width() + w2, 0, w2, h2));
    EXPECT_EQ(windows[2]->geometry(), QRect(panel->width(), h2, w2, h2));
    EXPECT_EQ(windows[3]->geometry(), QRect(panel->width() + w2, h2, w2, h2));
    EXPECT_EQ(windows[4]->pos(), fifth);
    // The fifth window takes the new cell size although it is not moved.
    EXPECT_EQ(windows[4]->size(), QSize(w2, h2));
}

// The printout and the live export read the session's readings in the order
// the two lists show them, whatever order the eyes were measured in and after
// a delete.
TEST_F(DoneTest, LiveReadingsFollowTheRightListThenTheLeftList) {
    // Tags in the order taken make the left list 1, 3, 5 and the right list 2, 4. Deleting the
    // left list's second row removes tag 3, so the expected order is 2, 4, 1, 5.
    openSession(patient);
    take({"L", "R", "L", "R", "L"});
    auto* left = control<QTreeWidget>("lvwNCTMeasuresLeft");
    left->setCurrentItem(left->topLevelItem(1));
    prompts.answer(app::MsgResult::Yes);
    ASSERT_TRUE(click("cmdNCTMeasuresLeftDelete"));

    QList<int> listed;
    // The right list is read first, as the session's live readings are expected to put that eye
    // first. Each row keeps its reading's tag in the user role of column 0.
    for (const char* name : {"lvwNCTMeasuresRight", "lvwNCTMeasuresLeft"}) {
        auto* list = control<QTreeWidget>(name);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            listed.append(list->topLevelItem(i)->data(0, Qt::UserRole).toInt());
    }
    QList<int> gathered;
    QStringList eyes;
    for (const auto& r : panel->measuringSession().liveReadings()) {
        gathered.append(r->Tag);
        eyes.append(r->Eye);
    }
    // Guards the comparison below, which two empty lists would also pass.
    EXPECT_EQ(listed.size(), 4);
    EXPECT_EQ(gathered, listed);
    EXPECT_EQ(eyes, (QStringList{"R", "R", "L", "L"}));

    // Print hands the same list to the session print dialog.
    panel->PrintMeasurements();
    // One print was asked for, so the outer list has a single entry.
    EXPECT_EQ(main.sessionPrints, QList<QList<int>>{listed});
}

// A click in a list's empty area, below its rows, acts as a click on the row
// the list has selected: the eye's windows come back with that row's in front.
TEST_F(DoneTest, AClickBelowTheRowsShowsTheSelectedRowsEye) {
    openSession(patient);
    take({"R", "L", "R"});
    const QList<frmViewSignal*> windows = panel->signalWindows();
    auto* left = control<QTreeWidget>("lvwNCTMeasuresLeft");
    // Brings the left eye's window to the front first, so that the right eye's windows are hidden
    // and their return can be seen.
    QTest::mouseClick(left->viewport(), Qt::LeftButton, {}, left->visualItemRect(left->topLevelItem(0)).center());
    ASSERT_FALSE(windows[0]->isVisible());
    ASSERT_FALSE(windows[2]->isVisible());

    auto* right = control<QTreeWidget>("lvwNCTMeasuresRight");
    ASSERT_EQ(right->currentItem(), right->topLevelItem(1)) << "the last right reading stays selected";
    const QRect lastRow = right->visualItemRect(right->topLevelItem(1));
    // Two row heights below the last row; the checks that follow make sure the point is inside the
    // list yet on no row.
    const QPoint below(lastRow.center().x(), lastRow.bottom() + 2 * lastRow.height());
    ASSERT_LT(below.y(), right->viewport()->height());
    ASSERT_EQ(right->itemAt(below), nullptr);
    QTest::mouseClick(right->viewport(), Qt::LeftButton, {}, below);
    EXPECT_TRUE(windows[0]->isVisible());
    EXPECT_FALSE(windows[1]->isVisible());
    EXPECT_TRUE(windows[2]->isVisible());
    EXPECT_EQ(main.area->subWindowList(QMdiArea::StackingOrder).last(), windows[2]);
    // The click in the empty area must not move or clear the selection it relies on.
    EXPECT_EQ(right->currentItem(), right->topLevelItem(1));
}
