/*
 * Checks how a start settles on a serial port and a database path, first through a whole main
 * window and then through the deciding functions alone. The fixture tests store settings, load a
 * MainWithoutInstrument and compare the application context, the serial control, the open database
 * and the settings left behind. Those outlive a single window, so a loop pass writes the values it
 * depends on before load() and closes its window at the end. The plain tests pass literal values
 * to the deciding functions and need no window.
 */
#include "app/StartupChoices.h"
#include "app/frmMain.h"
#include "tests/app/MainWithoutInstrument.h"
#include "instrument/SerialPort.h"
#include "tests/app/StartupFixture.h"
#include "tests/support/DatabaseFiles.h"

#include <QFile>

using app::MsgIcon;
using app::MsgResult;

TEST_F(StartupTest, PortIsTheStoredOneOrTheFirstThatExistsAndNoneWithoutAnyPort) {
    PseudoTerminal terminal;
    ASSERT_FALSE(terminal.device().isEmpty());
    const struct {
        const char* what;
        bool portsExist;  // COM3 and COM5 are the terminal
        const char* stored;
        int comPortNumber;
        int controlPort;  // the serial control's number afterwards (1 when left alone)
    } cases[] = {
        {"no port at all, whatever Port holds", false, "7", 0, 1},
        {"empty Port: the lowest existing port", true, "", 3, 3},
        {"a stored port that does not exist is used", true, "7", 7, 7},
        {"a Port that is no port number counts as empty", true, "x", 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both ports are mapped anew on each pass, because the first case points them at notAPort_
        // and the later ones need the terminal. With 3 and 5 both present, an empty Port has to
        // give 3.
        for (int port : {3, 5}) mapPort(port, c.portsExist ? terminal.device() : notAPort_);
        setSetting("Device", "Port", c.stored);
        // Differs from the expected 115200,n,8,1 in every part, so a value left alone cannot pass
        // for a rewritten one.
        setSetting("Device", "Settings", "9600,e,7,2");
        // -1 is none of the expected numbers, so a load that never sets the number fails even in
        // the case that expects 0.
        app::appContext().ComPortNumber = -1;
        MainWithoutInstrument window;
        ASSERT_TRUE(window.load());
        EXPECT_EQ(app::appContext().ComPortNumber, c.comPortNumber);
        EXPECT_EQ(window.comDataXfer().CommPort(), c.controlPort);
        EXPECT_EQ(setting("Device", "Port"), c.stored) << "the stored port is never rewritten";
        EXPECT_EQ(setting("Device", "Settings"), "115200,n,8,1") << "rewritten at every start";
        EXPECT_EQ(window.comDataXfer().Settings(), "115200,n,8,1");
        EXPECT_FALSE(window.comDataXfer().PortOpen()) << "the port is opened only for a task";
        window.close();
    }
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(" | ").toStdString();
}

TEST_F(StartupTest, AnUnreachableDatabaseFolderOffersTheDefaultLocationOrTheEnd) {
    // The folder "gone" is not made here, so the path fails at its folder and not merely at a
    // missing file.
    const QString unreachable = dir_.filePath("gone/vtn.mdb");
    db::Database existing;
    testing_db::createSeeded(defaultDatabase(), existing);
    existing.Close();
    const QString question =
        "The VTN's database is located in an unavailable folder.\n\nSelect:\n"
        "Yes to use the default database location.\nNo to quit VTN.";
    for (MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
        const bool yes = answer == MsgResult::Yes;
        SCOPED_TRACE(yes ? "Yes" : "No");
        storeAndAnswer(unreachable, answer);
        MainWithoutInstrument window;
        EXPECT_EQ(window.load(), yes);
        expectOnlyMessage(question, MsgIcon::Question, app::MsgButtons::YesNo);
        // Only Yes replaces the stored name; after No the unreachable path stays in the settings.
        EXPECT_EQ(setting("Main", "DBFileName"), yes ? defaultDatabase() : unreachable);
        EXPECT_EQ(db::DBConnection().isOpen(), yes);
        if (yes) {
            EXPECT_EQ(db::DBConnection().path(), defaultDatabase());
        } else {
            EXPECT_EQ(preference("WindowState"), "0") << "the shutdown steps ran";
        }
        EXPECT_FALSE(QFile::exists(unreachable));
        window.close();
    }
}

// "DBFileName=   " in a settings file edited by hand names no database, as an
// empty value does: start-up opens the default one and asks nothing.
TEST_F(StartupTest, ADatabaseNameOfBlanksAloneIsNoNameAndTheDefaultIsUsed) {
    db::Database existing;
    testing_db::createSeeded(defaultDatabase(), existing);
    existing.Close();
    for (const char* stored : {"", "   "}) {
        // PrintToString puts quotes around the text, which tells the empty name from the blank one
        // in a failure report.
        SCOPED_TRACE(testing::PrintToString(std::string(stored)));
        // The first pass ends with the default path written back, so the name has to be blanked
        // again for the second.
        setSetting("Main", "DBFileName", stored);
        script.clear();
        MainWithoutInstrument window;
        EXPECT_TRUE(window.load());
        EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(" | ").toStdString();
        EXPECT_EQ(db::DBConnection().path(), defaultDatabase());
        EXPECT_EQ(setting("Main", "DBFileName"), defaultDatabase()) << "the path in use is stored";
        window.close();
    }
}

TEST(StartupChoices, DatabasePathIsTheStoredOneUnlessItsNameIsUnusable) {
    const QString fallback = "/shared/vtn.mdb";
    const struct {
        QString stored;
        bool defaultExists;
        QString path;
        bool firstStart;
        // Whether the chosen path goes into the settings. Only an empty name is filled in;
        // "/data/aux" yields the fallback but stays stored as it is.
        bool writeBack;
    } cases[] = {
        {"", false, fallback, true, true},  // first start
        {"", true, fallback, false, true},  // settings lost, database still there
        {"/data/clinic.mdb", false, "/data/clinic.mdb", false, false},
        {"/data/aux", false, fallback, false, false},  // a device name: this run only
        {"/data/a|b.mdb", true, fallback, false, false},
        {"/data/", true, fallback, false, false},
    };
    for (const auto& c : cases) {
        const app::DatabasePathChoice choice = app::ChooseDatabasePath(c.stored, fallback, c.defaultExists);
        EXPECT_EQ(choice.path, c.path) << c.stored.toStdString();
        EXPECT_EQ(choice.firstStart, c.firstStart) << c.stored.toStdString();
        EXPECT_EQ(choice.writeBack, c.writeBack) << c.stored.toStdString();
    }
}

TEST(StartupChoices, PortNumbersOutsideOneToSixteenCountAsEmpty) {
    // first is the port to use when the stored text gives none. With first 2, " 4 " gives 4
    // despite the blanks and "17" gives 2; with first 0 even a valid "3" gives 0 and leaves the
    // control alone.
    const struct { int first; const char* stored; int number; bool setControl; } cases[] = {
        {0, "3", 0, false}, {2, "16", 16, true}, {2, " 4 ", 4, true},
        {2, "0", 2, true},  {2, "17", 2, true},  {2, "-3", 2, true}, {2, "2.5", 2, true}};
    for (const auto& c : cases) {
        const app::PortChoice choice = app::ChoosePort(c.first, c.stored);
        EXPECT_EQ(choice.comPortNumber, c.number) << c.stored;
        EXPECT_EQ(choice.setControl, c.setControl) << c.stored;
    }
    // The predicate answers whether a port exists. With 9 and 12 present the lower one wins; 17
    // lies beyond the search, which then returns 0.
    EXPECT_EQ(app::FirstExistingPort([](int port) { return port == 9 || port == 12; }), 9);
    EXPECT_EQ(app::FirstExistingPort([](int port) { return port == 17; }), 0) << "COM1 to COM16 only";
}

TEST(StartupChoices, TheNetworkFormOfTheFolderQuestion) {
    EXPECT_EQ(app::FolderQuestionText(true),
              "The VTN's database is located in the network, this is unavailable at this time.\n\nSelect:\n"
              "Yes to use the default database location.\n"
              "No to quit VTN. (You must start VTN again when the network is ready to be used.)");
}
