/*
 * Drives the practice prompt and the about box as a person would, with clicks and typed keys, and
 * checks what they show, write and open. The prompt's result is read from its tag and from the
 * settings file, the about box's from the scripted messages and from a callback that records
 * addresses instead of opening them. The logo test runs itself again in a child process for each
 * screen size and measures the drawn picture there.
 */
#include "core/LocaleFormats.h"
#include "options/windows/frmAbout.h"
#include "options/windows/frmPractice.h"
#include "tests/options/OptionsFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/DrawnText.h"
#include "tests/support/PersonClick.h"
#include "tests/support/TestFiles.h"
#include "tests/support/PersonKeys.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace options;

TEST_F(OptionsTest, PracticePromptEnablesOkOnlyForNamesBeyondBlanksAndFiltersKeys) {
    setSetting("Practice Info", "Doctor Name", "Dr. A");
    frmPractice dialog(settingsPath());
    dialog.show();
    auto* ok = dialog.findChild<QPushButton*>("cmdOK");
    auto* practice = dialog.findChild<QLineEdit*>("txtPracticeName");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("txtDoctorName")->text(), "Dr. A");
    // One name alone is not enough: the doctor's name is filled from the file, but the practice
    // name is still empty.
    EXPECT_FALSE(ok->isEnabled());
    ASSERT_TRUE(testing_support::clickAsPerson(practice));
    testing_support::typeAsPerson("  ");
    EXPECT_FALSE(ok->isEnabled());
    testing_support::typeAsPerson("O'Hara, \"Eye\"; Care ");
    // The two blanks typed earlier stay in front, and the apostrophe, comma, quotes and semicolon
    // are dropped as they are typed, leaving the other blanks in place.
    EXPECT_EQ(practice->text(), "  OHara Eye Care ");
    EXPECT_TRUE(ok->isEnabled());
    testing_support::pressAsPerson(Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible()) << "Enter is no OK";
    ASSERT_TRUE(testing_support::clickAsPerson(ok));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.tag(), "");
    EXPECT_TRUE(readRaw(settingsPath()).contains("Practice Name=  OHara Eye Care \n")) << "as typed";
}

TEST_F(OptionsTest, PracticePromptCancelWritesNothing) {
    setSetting("Practice Info", "Practice Name", "Clinic");
    frmPractice dialog(settingsPath());
    dialog.show();
    ASSERT_TRUE(testing_support::clickAsPerson(dialog.findChild<QLineEdit*>("txtDoctorName")));
    testing_support::typeAsPerson("Dr. Z");
    testing_support::pressAsPerson(Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.tag(), "cancel");
    // The typed doctor's name must not reach the file, and the practice name stored beforehand
    // must stay as it was.
    EXPECT_EQ(setting("Practice Info", "Doctor Name"), "");
    EXPECT_EQ(setting("Practice Info", "Practice Name"), "Clinic");
}

TEST_F(OptionsTest, AboutBoxShowsTheVersionInTheLocalesFormAndOpensOnlyItsWebAddress) {
    // The source is replaced before the box is built, so that its version label gets the comma. It
    // is put back once the label has been checked, and as the check between is an EXPECT, a wrong
    // label does not skip that.
    app::setLocaleSource([] {
        app::LocaleSettings s;
        s.decimalSeparator = ",";
        return s;
    });
    QList<QUrl> opened;
    frmAbout about(script, nullptr, [&](const QUrl& url) {
        opened << url;
        return true;
    });
    about.show();
    EXPECT_EQ(about.findChild<QLabel*>("lblVersion")->text(), "Version: 5,02 Revision: 0000");
    app::resetLocaleSource();
    ASSERT_TRUE(testing_support::clickAsPerson(about.findChild<QPushButton*>("cmdSysInfo")));
    EXPECT_EQ(script.messages(), QStringList{"System Information is unavailable at this time."});
    EXPECT_TRUE(about.isVisible());
    ASSERT_TRUE(testing_support::clickAsPerson(about.findChild<QLabel*>("lblWeb")));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].scheme(), "https");
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        // Each key closes the box, so it has to be shown again for the next one.
        about.show();
        QTest::keyClick(&about, key);
        EXPECT_FALSE(about.isVisible()) << key;
    }
}

namespace {

// The about box on the practice computers' screens.
class AboutOnScreen : public OptionsTest, public ::testing::WithParamInterface<QSize> {};

}  // namespace

// The logo shows the program's name whole: its white letters stand clear of
// every edge of the picture, the top one included.
TEST_P(AboutOnScreen, TheLogoShowsTheNameWholeInsideItsPicture) {
    // The first run only starts the child on a screen of the wanted size and passes on its result
    // and output. In the child IsTestRerun() is true, and the measuring below takes place.
    if (!testing_support::IsTestRerun()) {
        const testing_support::RerunResult rerun = testing_support::RerunTestOnScreen(GetParam());
        EXPECT_EQ(rerun.status, 0) << rerun.output.toStdString();
        return;
    }
    frmAbout about(script, nullptr, [](const QUrl&) { return true; });
    about.show();
    QApplication::processEvents();
    const QImage shot = about.grab().toImage();
    // Saved before the checks, so the picture is there to look at when one of them fails.
    shot.save(QDir(testing_support::testOutputDir())
                  .filePath(QStringLiteral("about-box-%1x%2.png").arg(GetParam().width()).arg(GetParam().height())));
    const QRect picture = about.findChild<QLabel*>("picLogo")->geometry();
    const QRect letters = testing_support::InkBox(shot, picture, Qt::white);
    ASSERT_FALSE(letters.isEmpty()) << "no name on the logo";
    // With the picture's top at 10, letters starting at 12 pass and letters starting at 11 fail;
    // the other three edges follow the same rule.
    EXPECT_GE(letters.top() - picture.top(), 2) << "cut at the top";
    EXPECT_GE(picture.bottom() - letters.bottom(), 2) << "cut at the bottom";
    EXPECT_GE(letters.left() - picture.left(), 2) << "cut at the left";
    EXPECT_GE(picture.right() - letters.right(), 2) << "cut at the right";
}

INSTANTIATE_TEST_SUITE_P(PracticeScreens, AboutOnScreen, ::testing::Values(QSize(1280, 1024), QSize(1024, 768)),
                         testing_support::ScreenSizeName);
