/*
 * Drives the main window's start-up and two toolbar commands through the modal windows they open,
 * then checks settings, messages and the port. Each ModalWatch is made before the load() or
 * trigger() that shows its window, because that call returns only once the window has closed; the
 * watch's timer does its steps meanwhile. Expectations after the call therefore see the finished
 * result. The windows start without an instrument, so the handshake leaves the port alone.
 */
#include "app/DatabaseConnection.h"
#include "app/frmMain.h"
#include "tests/app/MainWithoutInstrument.h"
#include "tests/app/ModalWatch.h"
#include "instrument/SerialPort.h"
#include "tests/app/StartupFixture.h"
#include "tests/support/PersonKeys.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

TEST_F(StartupTest, PracticePromptOpensOnlyWhenANameIsMissingAndStartUpGoesOn) {
    // A name stored as blanks only counts as given: the practice stored it so.
    const struct { const char* doctor; const char* practice; bool prompt; } cases[] = {
        {"Dr. A", "Clinic", false}, {"Dr. A", "", true}, {"", "", true}, {"  ", " ", false}, {" x", "y ", false}};
    for (const auto& c : cases) {
        setSetting("Practice Info", "Doctor Name", c.doctor);
        setSetting("Practice Info", "Practice Name", c.practice);
        // Read back through setting() like the values after Cancel, so the comparison does not
        // depend on how blanks are read.
        const QString doctorBefore = setting("Practice Info", "Doctor Name");
        const QString practiceBefore = setting("Practice Info", "Practice Name");
        QString shownDoctor;
        ModalWatch watch("frmPractice", [&](QWidget* dialog) {
            shownDoctor = dialog->findChild<QLineEdit*>("txtDoctorName")->text();
            // Both prompting cases lack the practice name, so OK starts out disabled; "Dr. A"
            // alone does not enable it.
            EXPECT_FALSE(dialog->findChild<QPushButton*>("cmdOK")->isEnabled());
            clickButton(dialog, "cmdCancel");
        });
        {
            MainWithoutInstrument window;
            EXPECT_TRUE(window.load()) << c.doctor << "/" << c.practice;
        }
        // The connection outlives the window, so it is closed here before the next case loads.
        db::CloseMeasurementDatabase(db::DBConnection());
        EXPECT_EQ(watch.shown, c.prompt ? 1 : 0) << "\"" << c.doctor << "\"/\"" << c.practice << "\"";
        if (c.prompt) {
            EXPECT_EQ(shownDoctor, c.doctor);
            EXPECT_EQ(setting("Practice Info", "Doctor Name"), doctorBefore) << "Cancel writes nothing";
            EXPECT_EQ(setting("Practice Info", "Practice Name"), practiceBefore) << "Cancel writes nothing";
        }
    }
}

// The prompt opens with the stored doctor's name in its first box, selected:
// the person types over it, tabs on, types the practice and presses OK.
TEST_F(StartupTest, NamesTypedInThePracticePromptAreStoredAsTypedAndStartUpGoesOn) {
    setSetting("Practice Info", "Doctor Name", "Dr. Old");
    setSetting("Practice Info", "Practice Name", "");
    ModalWatch watch("frmPractice", [](QWidget* dialog) {
        // The typed keys go to whichever widget has the focus, so the box is checked first.
        EXPECT_EQ(testing_support::focusedName().toStdString(), "txtDoctorName");
        testing_support::typeAsPerson("Dr. O'Hara");
        testing_support::pressAsPerson(Qt::Key_Tab);
        testing_support::typeAsPerson("Eye Care, North ");
        clickButton(dialog, "cmdOK");
    });
    {
        MainWithoutInstrument window;
        EXPECT_TRUE(window.load());
    }
    db::CloseMeasurementDatabase(db::DBConnection());
    EXPECT_EQ(watch.shown, 1);
    // The apostrophe is dropped on storing: "Dr. O'Hara" becomes "Dr. OHara".
    EXPECT_EQ(setting("Practice Info", "Doctor Name").toStdString(), "Dr. OHara");
    QFile settings(shared("Settings.ini"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    // The file's bytes are searched so that the blank before the line end counts; the comma typed
    // after "Care" is gone.
    EXPECT_TRUE(settings.readAll().contains("Practice Name=Eye Care North \n")) << "as typed, blank included";
}

TEST_F(StartupTest, OptionsWithAnotherDatabaseFileEndsTheProgramWithTheRestartMessage) {
    MainWithoutInstrument window;
    int ends = 0;
    // Counting in place of ending the process lets the test go on to its checks.
    window.setProcessEnd([&] { ++ends; });
    ASSERT_TRUE(window.load());
    window.show();
    // Drops what start-up showed, so the messages compared below come from the options alone.
    script.clear();
    // A blank marker: it is still blank at the end only if no shutdown step stored a window state.
    writeIni(app::JoinPath(app::appContext().UserDataFolder, "Preferences.ini"), "Main", "WindowState", "");
    ModalWatch watch("frmOptions", [&](QWidget* dialog) {
        dialog->findChild<QLineEdit*>("txtDBFileName")->setText(shared("elsewhere.mdb"));
        clickButton(dialog, "cmdOK");
    });
    window.toolbarButton("tools")->trigger();
    EXPECT_EQ(watch.shown, 1);
    EXPECT_EQ(script.messages(), QStringList{"Veltrano must be restarted to take effect the changes."});
    EXPECT_EQ(script.shown().back().icon, app::MsgIcon::Exclamation);
    EXPECT_EQ(ends, 1) << "the program ends at once";
    EXPECT_EQ(preference("WindowState"), "") << "without the shutdown steps";
    EXPECT_EQ(setting("Main", "DBFileName"), shared("elsewhere.mdb"));
}

TEST_F(StartupTest, OptionsCancelledAfterAPortChoiceSwitchesTheSerialControl) {
    PseudoTerminal terminal;
    ASSERT_FALSE(terminal.device().isEmpty());
    // Port 7 needs a device behind it before the choice below switches to it.
    mapPort(7, terminal.device());
    MainWithoutInstrument window;
    ASSERT_TRUE(window.load());
    ModalWatch watch("frmOptions", [&](QWidget* dialog) {
        auto* ports = dialog->findChild<QComboBox*>("cmbPort");
        // The change of index alone switches the port; Cancel afterwards does not switch it back,
        // and only the stored setting keeps its old value.
        ports->setCurrentIndex(ports->findText("COM7"));
        clickButton(dialog, "cmdCancel");
    });
    window.toolbarButton("tools")->trigger();
    EXPECT_EQ(watch.shown, 1);
    EXPECT_EQ(app::appContext().ComPortNumber, 7);
    EXPECT_EQ(window.comDataXfer().CommPort(), 7);
    EXPECT_NE(setting("Device", "Port"), "7") << "Cancel saves nothing";
}

TEST_F(StartupTest, AboutOpensTheAboutBoxUntilItsOk) {
    MainWithoutInstrument window;
    ASSERT_TRUE(window.load());
    ModalWatch watch("frmAbout", [&](QWidget* dialog) { clickButton(dialog, "cmdOK"); });
    window.toolbarButton("about")->trigger();
    EXPECT_EQ(watch.shown, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
