// The built program on a desktop: keys that reach it together with a
// question's answer (typed while it was held a moment, as a machine hard at
// work holds it, sent in one burst, or typed quickly) act once the code that
// asked has taken the answer: Delete, y, Delete, y deletes two rows, the
// second question asks about the row shown once the first is gone, and the
// program goes on.
#include "tests/desktop/ProgramOnADesktop.h"
#include "tests/support/DatabaseFiles.h"

#include <chrono>
#include <ostream>

namespace {

using namespace desktop_tests;
using std::chrono::milliseconds;
using testing_support::PacedPress;

enum class Arrival { Held, Burst, Quick };

struct KeysWithTheAnswer {
    const char* name;
    Arrival arrival;
};
void PrintTo(const KeysWithTheAnswer& c, std::ostream* out) { *out << c.name; }

class AnswerTakenFirstOnADesktop : public ProgramOnADesktop, public ::testing::WithParamInterface<KeysWithTheAnswer> {
protected:
    AnswerTakenFirstOnADesktop() : ProgramOnADesktop(QSize(1024, 768)) {}

    // The keys as the case has them reach the program: at a person's pace
    // while it is held, all within a millisecond, or 20 ms apart.
    void typeTogether(const QStringList& keys) {
        QList<PacedPress> presses;
        for (const QString& key : keys) {
            switch (GetParam().arrival) {
            case Arrival::Held: presses.append({key, milliseconds(30), milliseconds(60)}); break;
            case Arrival::Burst: presses.append({key, milliseconds(0), milliseconds(0)}); break;
            case Arrival::Quick: presses.append({key, milliseconds(20), milliseconds(20)}); break;
            }
        }
        const auto type = [&] { ASSERT_TRUE(desktop_.client().pressAtPace(presses)); };
        if (GetParam().arrival == Arrival::Held)
            ASSERT_NO_FATAL_FAILURE(heldWhile(type));
        else
            ASSERT_NO_FATAL_FAILURE(type());
    }

    // Presses the keys, then, once a question shows, its answer.
    void answerTheNextQuestionAfter(std::initializer_list<const char*> keys, const char* answer) {
        ASSERT_TRUE(pressInTurn(keys));
        ASSERT_TRUE(dialogShown("Veltrano")) << "no question came";
        ASSERT_TRUE(pressInTurn({answer}));
    }

    // Three measures of the patient's right eye, in one session.
    void threeMeasuresOf(const QString& patient) {
        db::Database database;
        ASSERT_EQ(database.open(databaseFile(), db::OpenMode::Exclusive, QString()), 0);
        testing_db::MeasureRow row;
        row.patientId = testing_db::addPatient(database, patient);
        row.ws = 7;
        for (int i = 0; i < 3; ++i) {
            row.iopcc = 11 + i;
            row.best = i == 0;
            testing_db::addMeasure(database, row);
        }
        database.Close();
    }

    QStringList column(const char* sql) { return testing_db::firstColumnOf(databaseFile(), sql); }
};

}  // namespace

// Three readings of the right eye, the keys on their list: Delete, y,
// Delete, y leaves one reading, which Done stores.
TEST_P(AnswerTakenFirstOnADesktop, TwoReadingsOfASessionGo) {
    ASSERT_NO_FATAL_FAILURE(databaseWith({QStringLiteral("Roe, John")}));
    startWithAFitInstrument();
    const ShownWindow main = mainReady();
    ASSERT_TRUE(main.found()) << "the main window never had the keys";
    ASSERT_TRUE(patientListByKeys()) << "Ctrl+M opened no patient list";
    ASSERT_TRUE(pressInTurn({"Down", "Return"}));
    ASSERT_TRUE(titled(QStringLiteral("Veltrano - Measuring Roe, John"))) << "no session opened";
    ASSERT_TRUE(panelTestedTheInstrument()) << "the panel never tested the instrument";
    for (int reading = 1; reading <= 3; ++reading) {
        desktop_.client().click(panelOneMeasure(main).center());
        ASSERT_TRUE(XDesktop::waitFor([&] { return readingsAsked() == reading; })) << "1X took no reading " << reading;
        ASSERT_TRUE(headrestAskedAfter("remotemeas")) << "reading " << reading << " never ended";
        ASSERT_TRUE(XDesktop::waitFor([&] { return drawnInUse(panelOneMeasure(main)); })) << "1X stayed out of use";
    }
    desktop_.client().click(panelRightReading(main, 1));
    ASSERT_NO_FATAL_FAILURE(typeTogether({"Delete", "y", "Delete", "y"}));
    ASSERT_TRUE(caughtUp(main, 7)) << "a box still stands in front of the main window, or the program ended";
    desktop_.client().click(panelDone(main));
    ASSERT_TRUE(titled(QStringLiteral("Veltrano"))) << "Done did not end the session";
    ASSERT_NO_FATAL_FAILURE(closeWithKeys(mainWithTheKeys()));
    EXPECT_EQ(column("SELECT COUNT(*) FROM Measures"), QStringList({"1"}));
}

// Three patients, the second chosen: Delete, y, Delete together deletes it,
// and the second Delete finds no patient chosen, as the list leaves none once
// one is deleted, so it asks nothing. A click then chooses the last patient,
// whose question Delete brings up and y answers.
TEST_P(AnswerTakenFirstOnADesktop, ThePatientListAsksAboutThePatientChosenThen) {
    ASSERT_NO_FATAL_FAILURE(databaseWith({QStringLiteral("Able, Ann"), QStringLiteral("Baker, Bob"), QStringLiteral("Roe, John")}));
    start();
    ASSERT_TRUE(mainReady().found()) << "the main window never had the keys";
    const std::optional<ShownWindow> list = patientListByKeys();
    ASSERT_TRUE(list) << "Ctrl+M opened no patient list";
    ASSERT_TRUE(pressInTurn({"Down"})) << "Baker, Bob chosen";
    ASSERT_NO_FATAL_FAILURE(typeTogether({"Delete", "y", "Delete"}));
    // Roe, John, the second of the two left, chosen with a click.
    desktop_.client().click(list->inner.topLeft() + QPoint(80, 133));
    ASSERT_NO_FATAL_FAILURE(answerTheNextQuestionAfter({"Delete"}, "y"));
    ASSERT_TRUE(dialogShown("Patient Selection")) << "the list did not get the keys back";
    ASSERT_TRUE(pressInTurn({"Escape"}));
    ASSERT_NO_FATAL_FAILURE(closeWithKeys(mainWithTheKeys()));
    EXPECT_EQ(column("SELECT Name FROM Patients"), QStringList({"Able, Ann"}));
}

// Three measures of a patient in the review: Delete, y, Delete together
// deletes the one shown, and the second Delete finds no measure shown, as
// the list leaves none once one is deleted, so it asks nothing. Down then
// reaches the measure that took its place, whose question Delete brings up.
TEST_P(AnswerTakenFirstOnADesktop, TheReviewAsksAboutTheMeasureShownThen) {
    ASSERT_NO_FATAL_FAILURE(databaseWith({}));
    ASSERT_NO_FATAL_FAILURE(threeMeasuresOf("Roe, John"));
    start();
    ASSERT_TRUE(mainReady().found()) << "the main window never had the keys";
    ASSERT_TRUE(desktop_.client().pressKeys("Ctrl+O"));
    ASSERT_TRUE(dialogShown("Patient Selection")) << "Ctrl+O opened no patient list";
    ASSERT_TRUE(pressInTurn({"Down", "Return"}));
    const ShownWindow main = mainWithTheKeys();
    ASSERT_TRUE(main.found()) << "the review did not open with the keys";
    ASSERT_NO_FATAL_FAILURE(typeTogether({"Delete", "y", "Delete"}));
    ASSERT_NO_FATAL_FAILURE(answerTheNextQuestionAfter({"Down", "Delete"}, "y"));
    ASSERT_TRUE(caughtUp(main)) << "a box still stands in front of the main window";
    ASSERT_NO_FATAL_FAILURE(closeWithKeys(mainWithTheKeys()));
    EXPECT_EQ(column("SELECT COUNT(*) FROM Measures"), QStringList({"1"}));
}

// Quitting asks first: Alt+F4, n keeps the program, and the Alt+F4, y typed
// on with them asks again and ends it.
TEST_P(AnswerTakenFirstOnADesktop, TheQuitQuestionAskedAgainTakesTheAnswerTypedOn) {
    preference(QStringLiteral("Main"), QStringLiteral("ConfirmExit"), QStringLiteral("1"));
    start();
    ASSERT_TRUE(mainReady().found()) << "the main window never had the keys";
    ASSERT_NO_FATAL_FAILURE(typeTogether({"Alt+F4", "n", "Alt+F4", "y"}));
    ASSERT_NO_FATAL_FAILURE(waitForTheEnd());
}

// Alt+F4, n keeps the program, and the Ctrl+M typed on with them opens the
// patient list, the quit question gone.
TEST_P(AnswerTakenFirstOnADesktop, AShortcutTypedOnAfterTheQuitQuestionActsInTheMainWindow) {
    preference(QStringLiteral("Main"), QStringLiteral("ConfirmExit"), QStringLiteral("1"));
    start();
    ASSERT_TRUE(mainReady().found()) << "the main window never had the keys";
    ASSERT_NO_FATAL_FAILURE(typeTogether({"Alt+F4", "n", "Ctrl+M"}));
    ASSERT_TRUE(dialogShown("Patient Selection")) << "Ctrl+M opened no patient list";
    EXPECT_FALSE(desktop_.client().dialog("Veltrano")) << "the quit question still stands";
    ASSERT_TRUE(pressInTurn({"Escape"}));
    ASSERT_TRUE(mainWithTheKeys().found()) << "Esc did not close the patient list";
    ASSERT_NO_FATAL_FAILURE(answerTheNextQuestionAfter({"Alt+F4"}, "y"));
    ASSERT_NO_FATAL_FAILURE(waitForTheEnd());
}

// A group's name typed in the options' Add new, then Enter and Esc together:
// Enter stores the group and closes the name box, Esc then closes the options.
TEST_P(AnswerTakenFirstOnADesktop, AnEscTypedOnAfterANameBoxClosesTheOptions) {
    start();
    ASSERT_TRUE(mainReady().found()) << "the main window never had the keys";
    ASSERT_TRUE(optionsOnAddNew()) << "the options did not open on the Tables page";
    ASSERT_TRUE(pressInTurn({"space"}));
    const std::optional<ShownWindow> box = dialogShown("Edit a group name");
    ASSERT_TRUE(box) << "Add new opened no name box";
    // The pointer rests on the box: as it goes, the pointer leaves it.
    desktop_.client().pointAt(box->inner.center());
    ASSERT_TRUE(pressInTurn({"e", "x"}));
    ASSERT_NO_FATAL_FAILURE(typeTogether({"Return", "Escape"}));
    EXPECT_TRUE(XDesktop::waitFor([&] { return !desktop_.client().dialog("Options"); }))
        << "Esc did not close the options";
    const ShownWindow main = mainReady();
    ASSERT_TRUE(main.found()) << "the main window did not get the keys back";
    ASSERT_NO_FATAL_FAILURE(closeWithKeys(main));
    EXPECT_EQ(column("SELECT [Group] FROM Groups ORDER BY GroupID"), QStringList({"All", "Default", "ex"}));
}

INSTANTIATE_TEST_SUITE_P(
    TypedWithTheAnswer, AnswerTakenFirstOnADesktop,
    ::testing::Values(KeysWithTheAnswer{"WhileHeld", Arrival::Held}, KeysWithTheAnswer{"InOneBurst", Arrival::Burst},
                      KeysWithTheAnswer{"TwentyMsApart", Arrival::Quick}),
    [](const ::testing::TestParamInfo<KeysWithTheAnswer>& info) { return std::string(info.param.name); });

