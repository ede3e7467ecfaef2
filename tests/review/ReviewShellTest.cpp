/*
 * Drives the review window through its controls and checks the effect on the labels, the stored
 * rows, the shared context and the fixture's navigator, status and prompts, which record what the
 * window asked of them. Readings are stored before the window opens on their patient, and answers
 * to questions are queued before the click that raises them, since the click carries the whole
 * edit through. The first group covers opening, layout and closing; the other two seed or read
 * what the note edits and the session averages need.
 */
#include "tests/review/ReviewFixture.h"

#include <QLocale>
#include "review/windows/MeasureList.h"
#include "core/Twips.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/PersonKeys.h"
#include "widgets/frmInput.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace review_tests {
namespace {

using app::MsgResult;

// Adds nothing to the base and seeds no measures, so a test here stores its own readings before it
// opens the window.
class ReviewShell : public ReviewWindowTest {};

TEST_F(ReviewShell, OffersOnlyResultsAndHistoryTabs) {
    addReading(db, patient, {});
    ASSERT_TRUE(open(patient));
    auto* tabs = control<QTabWidget>("tbsGraph");
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "Results");
    EXPECT_EQ(tabs->tabText(1), "History");
    EXPECT_EQ(win().windowTitle(), "View measurement(s) from: Doe, Jane (Default)");
}

TEST_F(ReviewShell, UnloadLeavesNoPatientNoPrintAndNoSignalWindows) {
    addReading(db, patient, {});
    ASSERT_TRUE(open(patient));
    // Checked before closing as well: a print button that was off, or panels that were empty from
    // the start, would pass the checks after the close without the unload having done anything.
    EXPECT_TRUE(navigator.printEnabled);
    EXPECT_EQ(status.panels[2], "Doe, Jane");
    EXPECT_FALSE(status.panels[4].isEmpty()) << "the shown measure's eye";
    ASSERT_TRUE(click("cmdClose"));
    for (int panel : {2, 3, 4, 5}) EXPECT_EQ(status.panels[panel], "") << panel;
    EXPECT_FALSE(navigator.printEnabled);
    EXPECT_EQ(context.CurrentPatientID, 0);
    ASSERT_EQ(navigator.closedSignals.size(), 1u);
    EXPECT_EQ(navigator.closedSignals[0], -1);  // every signal window
    EXPECT_FALSE(win().isVisible());
}

TEST_F(ReviewShell, EscapeClosesTheWindow) {
    addReading(db, patient, {});
    ASSERT_TRUE(open(patient));
    QTest::keyClick(&win(), Qt::Key_Escape);
    EXPECT_FALSE(win().isVisible());
    // The cleared patient shows that Escape goes through the same unload as cmdClose and does not
    // merely hide the window.
    EXPECT_EQ(context.CurrentPatientID, 0);
}

TEST_F(ReviewShell, TheOverlayPanelShowsEveryLineClearOfTheOthers) {
    addReading(db, patient, {});
    for (bool noPachymeter : {true, false}) {
        SCOPED_TRACE(noPachymeter ? "without the pachymeter" : "with the pachymeter");
        // Set before open, and the window is closed at the end of the round, so each layout
        // belongs to a window opened under its own setting.
        context.bNoPachymeter = noPachymeter;
        ASSERT_TRUE(open(patient));
        ASSERT_TRUE(chooseView(1));
        auto* panel = control<QWidget>("picOverlayData");
        ASSERT_TRUE(panel->isVisible());
        // The two heights differ by 300 twips, which is 20 pixels at 96 dpi (15 twips to a pixel).
        EXPECT_EQ(panel->height(), app::TwipsToPixels(noPachymeter ? 1575 : 1875));
        EXPECT_EQ(text("lblQI1(0)"), "8.0") << "the measure's WS in the first column";
        QList<QLabel*> shown;
        // findChildren also returns hidden labels, which may share a place with shown ones, so
        // they are left out. The comparisons below use geometry(), which is relative to a label's
        // parent: they hold for labels placed directly on the panel.
        for (QLabel* label : panel->findChildren<QLabel*>())
            if (label->isVisible()) shown << label;
        auto* units = control<QLabel>("lblUnitsOverlay");
        ASSERT_TRUE(shown.contains(units));
        // QRect::bottom() is top + height - 1, so in a panel 105 pixels high the last line ends at
        // 104.
        EXPECT_EQ(units->geometry().bottom(), panel->height() - 1) << "the units line at the panel's bottom";
        for (QLabel* label : shown) {
            const std::string name = label->objectName().toStdString();
            EXPECT_TRUE(panel->rect().contains(label->geometry())) << name;
            if (!label->text().isEmpty()) {
                EXPECT_GE(label->height(), label->fontMetrics().height()) << name << " has room for its line";
            }
            for (QLabel* other : shown) {
                if (other == label) continue;
                EXPECT_FALSE(label->geometry().intersects(other->geometry()))
                    << name << " and " << other->objectName().toStdString();
            }
        }
        if (noPachymeter) {
            EXPECT_EQ(control<QLabel>("lblQIBanner1(0)")->y(), control<QLabel>("lblCCTBanner1(0)")->y())
                << "the WS row takes the CCT row's place";
        }
        window->close();
    }
}

TEST_F(ReviewShell, NewMeasureClosesTheWindowsAndMeasuresTheSamePatient) {
    addReading(db, patient, {});
    ASSERT_TRUE(open(patient));
    ASSERT_TRUE(click("cmdNewMeasure"));
    EXPECT_EQ(navigator.closeAllCount, 1);
    EXPECT_FALSE(win().isVisible());  // closed by the close of all child windows
    EXPECT_FALSE(navigator.printEnabled);
    EXPECT_EQ(context.CurrentPatientID, patient);  // restored after the window's unload cleared it
    ASSERT_EQ(navigator.measuringPanels.size(), 1u);
    // Were the panel opened with the id the unload leaves behind, it would get 0 here, so the
    // window has to keep the patient's id across the close.
    EXPECT_EQ(navigator.measuringPanels[0], patient);
}

TEST_F(ReviewShell, NewMeasureIsOffForReadOnlyGroupsAndUnitCodeErrors) {
    const int archived = addGroupPatient(db, "Old, Ann", true);
    addReading(db, archived, {});
    addReading(db, patient, {});
    // Each cause is tried alone: the same patient without and with the unit code error, then the
    // archived group's patient without the error.
    const struct { int patientId; bool unitCode; bool enabled; } cases[] = {
        {patient, false, true}, {patient, true, false}, {archived, false, false}};
    for (const auto& c : cases) {
        navigator.unitCode = c.unitCode;
        ASSERT_TRUE(open(c.patientId));
        EXPECT_EQ(control<QPushButton>("cmdNewMeasure")->isEnabled(), c.enabled) << c.patientId << c.unitCode;
        window->close();
    }
}

// Three sessions, 5 to 7 March 2024, whose first exam note reads "old 0" to "old 2". ids[2] is the
// newest, the measure the window shows when it opens.
class ReviewNotes : public ReviewWindowTest {
protected:
    std::vector<int> ids;
    void SetUp() override {
        ReviewWindowTest::SetUp();
        for (int i = 0; i < 3; ++i) {
            Reading r;
            r.session = QDateTime(QDate(2024, 3, 5 + i), QTime(9, 0, 0));
            r.notes1 = QStringLiteral("old %1").arg(i);
            ids.push_back(addReading(db, patient, r));
        }
    }
    void checkAllOnHistory() {
        // A failed ASSERT in a helper leaves the helper alone; the calling test runs on.
        ASSERT_TRUE(selectTab(1));  // "Both" eyes: every row checked
        ASSERT_EQ(win().model().checkedCount(), 3);
    }
};

TEST_F(ReviewNotes, OneQuestionForSeveralRowsAndTheTextInEveryRow) {
    ASSERT_TRUE(open(patient));
    checkAllOnHistory();
    // Queued in the order they are used: first the question about several rows, then the input
    // box.
    prompts.answer(MsgResult::Yes);
    prompts.answerInput(QStringLiteral("Timolol"));
    ASSERT_TRUE(click("cmdEditAppointments(2)"));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0], "The changes will be applied to all selected measurements.\nDo you want to continue?");
    EXPECT_EQ(prompts.shown()[0].defaultButton, 2);
    for (int id : ids) EXPECT_EQ(fieldOf(id, "Notes1").toString(), "Timolol");
    EXPECT_EQ(control<QLineEdit>("txtAppointments(2)")->text(), "Timolol");
    // shown() holds the input box as well as the questions, messages() the questions alone: hence
    // one message above, but index 1 here.
    EXPECT_EQ(prompts.shown()[1].text, "Exam Notes #1:");
}

TEST_F(ReviewNotes, EmptyAnswerStoresEmptyAndOneRowAsksNothing) {
    ASSERT_TRUE(open(patient));  // the newest row alone is checked
    // An empty string is an answer, unlike std::nullopt, which stands for a cancelled box.
    prompts.answerInput(QString());
    ASSERT_TRUE(click("cmdEditAppointments(0)"));
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(fieldOf(ids[2], "Meds").toString(), "");
    // toString() gives "" for NULL too, so this line is what tells a stored empty text from a
    // missing value.
    EXPECT_FALSE(fieldOf(ids[2], "Meds").isNull());
}

TEST_F(ReviewNotes, NoOrCancelChangesNothing) {
    ASSERT_TRUE(open(patient));
    checkAllOnHistory();
    // No ends the edit before the input box, so no text is queued for the first click. The second
    // click gets as far as the box, which is then cancelled.
    prompts.answer(MsgResult::No);
    ASSERT_TRUE(click("cmdEditAppointments(2)"));
    prompts.answer(MsgResult::Yes);
    prompts.answerInput(std::nullopt);
    ASSERT_TRUE(click("cmdEditAppointments(2)"));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(fieldOf(ids[static_cast<size_t>(i)], "Notes1").toString(), QStringLiteral("old %1").arg(i));
}

TEST_F(ReviewNotes, AFailedWriteChangesNoRowAndSaysSo) {
    ASSERT_TRUE(open(patient));
    checkAllOnHistory();
    // The last row cannot be written: the whole edit is refused.
    ASSERT_EQ(db.Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF Notes1 ON Measures WHEN "
                                        "NEW.MeasureID = %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                             .arg(ids[2])),
              0)
        << db.lastErrorText().toStdString();
    prompts.answer(MsgResult::Yes);
    prompts.answerInput(QStringLiteral("New"));
    ASSERT_TRUE(click("cmdEditAppointments(2)"));
    // The trigger's ABORT undoes only the statement that failed. If the rows are written one by
    // one, "old 0" and "old 1" survive only when the whole edit is rolled back together.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(fieldOf(ids[static_cast<size_t>(i)], "Notes1").toString(), QStringLiteral("old %1").arg(i));
    ASSERT_EQ(prompts.messages().size(), 2);
    EXPECT_TRUE(prompts.messages()[1].contains("could not be saved"));
}

// The note a person types into the program's own input box: the box opens on
// the shown note, selected, so the keys replace it; a typed comma is dropped.
TEST_F(ReviewNotes, ANoteTypedInTheInputBoxReplacesTheShownOneInEveryCheckedRow) {
    ASSERT_TRUE(open(patient));
    checkAllOnHistory();
    prompts.answer(MsgResult::Yes);
    prompts.answerInputOnScreen(forms);
    std::string shownSelected;
    // Registered before the click, because the box is open while the click runs and these steps
    // are what closes it.
    testing_support::whenShown<frmInput>([&](frmInput& d) {
        // When the keys are elsewhere, shownSelected stays empty, so the check after the click
        // catches a wrong focus as well as a wrong selection.
        if (testing_support::focusedName() == "txtEdit")
            shownSelected = d.findChild<QLineEdit*>("txtEdit")->selectedText().toStdString();
        testing_support::typeAsPerson("Timolol, 0.5%");
        testing_support::pressAsPerson(Qt::Key_Return);
    });
    ASSERT_TRUE(click("cmdEditAppointments(2)"));
    // Three rows are checked, but the box starts from the note of the shown measure, the newest.
    EXPECT_EQ(shownSelected, "old 2");
    for (int id : ids) EXPECT_EQ(fieldOf(id, "Notes1").toString().toStdString(), "Timolol 0.5%");
    EXPECT_EQ(control<QLineEdit>("txtAppointments(2)")->text().toStdString(), "Timolol 0.5%");
}

class ReviewAverages : public ReviewWindowTest {
protected:
    // Gives the five texts in the order of names, from labels such as lblIopccValR. eye has to
    // stay a char: passed as an int, 'R' would be written as 82.
    std::array<QString, 5> column(char eye) {
        std::array<QString, 5> out;
        const char* names[5] = {"Iopcc", "Iopg", "Ch", "Crf", "WS"};
        for (int k = 0; k < 5; ++k) out[static_cast<size_t>(k)] = text(QStringLiteral("lbl%1Val%2").arg(names[k]).arg(eye));
        return out;
    }
};

TEST_F(ReviewAverages, RightOnlySessionThenTheStraightAverages) {
    Reading r;
    r.best = true;
    // The first five values are those shown on opening, the last five those of optStraight, both
    // in the order of column(). One decimal is shown, so 15.24 reads "15.2".
    r.averages = {15.24, 14.0, 10.5, 11.0, 8.0, 16.0, 13.0, 9.5, 10.0, 7.0};
    addReading(db, patient, r);
    ASSERT_TRUE(open(patient));
    EXPECT_EQ(column('R'), (std::array<QString, 5>{"15.2", "14.0", "10.5", "11.0", "8.0"}));
    EXPECT_EQ(column('L'), (std::array<QString, 5>{"", "", "", "", ""}));
    ASSERT_TRUE(click("optStraight"));
    EXPECT_EQ(column('R'), (std::array<QString, 5>{"16.0", "13.0", "9.5", "10.0", "7.0"}));
}

TEST_F(ReviewAverages, CommaLocaleAndEmptyAverages) {
    // The default locale belongs to the whole process, so it is saved here and put back for the
    // tests that follow. The column is read while German is still set.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Reading r;
    r.best = true;
    r.eye = "L";
    r.averages = {15.24, QVariant(), 10.5, 11.0, 8.0};
    addReading(db, patient, r);
    ASSERT_TRUE(open(patient));
    const auto left = column('L');
    QLocale::setDefault(saved);
    EXPECT_EQ(left[0], "15,2");
    EXPECT_EQ(left[1], "");  // an empty average shows nothing
}

TEST_F(ReviewAverages, SessionFoundToTheSecond) {
    const QDateTime session(QDate(2024, 3, 5), QTime(10, 15, 30));
    Reading best;
    best.best = true;
    best.session = session;
    best.averages = {20.0, 20.0, 20.0, 20.0, 9.0, 20.0, 20.0, 20.0, 20.0, 9.0};
    addReading(db, patient, best);
    Reading other;  // a second later: another session, with no best row
    // 10:15:31 against 10:15:30: a match by day or minute would give this session the averages of
    // the other.
    other.session = session.addSecs(1);
    other.measured = session.addSecs(60);
    addReading(db, patient, other);
    ASSERT_TRUE(open(patient));  // shows the newest measure: its session has no averages
    EXPECT_EQ(column('R')[0], "");
    ASSERT_TRUE(clickRow(0));  // the measure of the session at 10:15:30
    EXPECT_EQ(column('R')[0], "20.0");
}

TEST_F(ReviewAverages, SwitchingWhileEmptyKeepsThePanelEmpty) {
    addReading(db, patient, {});
    ASSERT_TRUE(open(patient));
    ASSERT_TRUE(selectTab(1));  // the History tab clears the panel
    EXPECT_TRUE(win().sessionAveragesEmpty());
    // In the first averages test this click fills the column with other values; after the panel
    // was cleared it must not fill it.
    ASSERT_TRUE(click("optStraight"));
    EXPECT_EQ(column('R')[0], "");
}

}  // namespace
}  // namespace review_tests
