// The built program on a desktop, its buttons double clicked where the first
// click opens or closes a window and the second click waits in the window
// system's queue meanwhile: the second must not press what then lies under
// the pointer. A patient session ended by a double click on the measuring
// panel's Done, its clicks 0 to 300 ms apart, or its second click a few
// pixels off the first, as a hand's drifts: the first click stores the
// session and opens the review window, whose New Measure stands where Done
// stood (it would close the review window and open a new session that tests
// the instrument). The session itself is opened by a double click on the
// patient's row, which still opens it. And a double click on the patient
// editor's OK, which stands over the patient list's rows: the new patient,
// or the patient edited, stays chosen.
#include "tests/desktop/ProgramOnADesktop.h"
#include "tests/support/DatabaseFiles.h"

#include <chrono>

namespace {

using namespace desktop_tests;
using std::chrono::milliseconds;

// First on the list, with a list's worth of others after it.
constexpr char kPatient[] = "Aaron, Al";
constexpr int kOthers = 30;

class StraySecondClickOnADesktop : public ProgramOnADesktop {
protected:
    StraySecondClickOnADesktop() : ProgramOnADesktop(QSize(1024, 768)) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ProgramOnADesktop::SetUp());
        listed_ = QStringList{QString::fromLatin1(kPatient)};
        for (int i = 1; i <= kOthers; ++i) listed_ << QStringLiteral("Pat %1").arg(i, 2, 10, QChar('0'));
        ASSERT_NO_FATAL_FAILURE(databaseWith(listed_));
        // Maximised, as at the practice: the panel and the review window take
        // the whole height, so Done and New Measure share one place.
        storePlacement(storedFor(QRect(100, 100, 600, 400), 2));
        // For the print dialog that tells the review window is open.
        preference("Main", "PrinterName", "PDF file");
    }

    // Starts the program with an instrument that takes readings of the right
    // eye; the main window, maximised with the keys.
    ShownWindow startMaximised() {
        startWithAFitInstrument();
        const ShownWindow main = mainWindowWhen([this](const ShownWindow& w) { return w.maximised && hasTheKeys(w); });
        EXPECT_TRUE(main.maximised) << "the main window never showed maximised with the keys";
        return main;
    }
    static QString measuringTitle(const QString& patient) { return QStringLiteral("Veltrano - Measuring ") + patient; }
    bool measuring(const QString& patient) {
        return desktop_.client().mainWindows(measuringTitle(patient)).size() == 1;
    }
    // Waits until the instrument has tested n times (a session's panel
    // tests it as it opens).
    bool testedTimes(qsizetype n) {
        return XDesktop::waitFor([&] { return instrumentCommands().count("status") >= n; });
    }

    // Whether Done is drawn in use.
    bool doneInUse(const ShownWindow& main) {
        return drawnInUse(QRect(panelDone(main) - QPoint(50, 15), QSize(100, 30)));
    }

    // Opens the patient list with the keys and the patient's session with a
    // double click on the row; waits for the panel to have tested the
    // instrument (the session's n-th test) and takes one reading with 1X.
    void sessionWithOneReading(const ShownWindow& main, qsizetype n) {
        const std::optional<ShownWindow> patients = patientListByKeys();
        ASSERT_TRUE(patients) << "no patient list";
        desktop_.client().doubleClick(patients->inner.topLeft() + QPoint(60, 110));
        ASSERT_TRUE(titled(measuringTitle(kPatient))) << "the double click on the patient's row opened no session";
        ASSERT_TRUE(testedTimes(n) && panelTestedTheInstrument()) << "the panel never tested the instrument";
        // The panel opens with the keys on itself: the right eye's list, the
        // left eye's, then 1X.
        ASSERT_TRUE(pressInTurn({"Tab", "Tab", "Tab", "Return"}));
        ASSERT_TRUE(XDesktop::waitFor([&] { return readingsAsked() >= n; }) && headrestAskedAfter("remotemeas"))
            << "1X took no reading";
        ASSERT_TRUE(XDesktop::waitFor([&] { return doneInUse(main); })) << "Done never came into use";
    }

    // Ends the n-th session, one reading in it, with a double click on Done,
    // its second click `apart` after the first and `drift` off it. Print,
    // pressed after, opens its dialog only while the review window is open
    // and no session runs; Esc closes it again.
    void doubleClickDone(const ShownWindow& main, qsizetype n, milliseconds apart, QPoint drift = {}) {
        ASSERT_NO_FATAL_FAILURE(sessionWithOneReading(main, n));
        const qsizetype known = instrumentCommands().size();
        const auto sinceDone = [&] { return instrumentCommands().mid(known); };
        const auto newSession = [&] { return sinceDone().contains("status") || measuring(kPatient); };
        desktop_.client().doubleClick(panelDone(main), apart, drift);
        ASSERT_TRUE(XDesktop::waitFor([&] {
            return desktop_.client().mainWindows("Veltrano").size() == 1 || sinceDone().contains("status");
        })) << "Done did not end the session";
        ASSERT_TRUE(desktop_.client().pressKeys("Ctrl+P"));
        ASSERT_TRUE(XDesktop::waitFor([&] { return desktop_.client().dialog("Print").has_value() || newSession(); }));
        ASSERT_FALSE(newSession()) << "a new session opened; the instrument was asked since Done: "
                                   << sinceDone().join(' ').toStdString();
        const std::optional<ShownWindow> print = dialogShown("Print");
        ASSERT_TRUE(print) << "the review window is not open";
        ASSERT_TRUE(desktop_.client().pressKeys("Escape"));
        ASSERT_TRUE(XDesktop::waitFor([&] {
            return !desktop_.client().isShown(print->id) && hasTheKeys(main);
        })) << "the main window did not get the keys back from the print dialog";
    }

    // Closes the program and finds each session's reading stored once.
    void expectStoredReadings(const ShownWindow& main, qsizetype sessions) {
        closeWithKeys(main);
        EXPECT_EQ(testing_db::fileState(databaseFile()),
                  QStringList({"ok", QString::number(listed_.size()), QString::number(sessions)}));
    }

    // The patient list's Measure: whose session it opens.
    QString sessionMeasureOpens(const ShownWindow& patients) {
        // Measure (6600, 6825 twips).
        desktop_.client().click(patients.inner.topLeft() + QPoint(440 + 60, 455 + 20));
        QString whose;
        XDesktop::waitFor([&] {
            for (const QString& name : listed_)
                if (measuring(name)) whose = name;
            return !whose.isEmpty();
        });
        return whose;
    }

    QStringList listed_;  // the patients on the list
};

}  // namespace

TEST_F(StraySecondClickOnADesktop, ADoubleClickOnDoneStoresTheSessionOnceAndLeavesTheReviewWindowOpen) {
    const ShownWindow main = startMaximised();
    ASSERT_TRUE(main.maximised);
    // From clicks at once to well within the toolkit's double-click time,
    // 400 ms: a server kept waiting on a busy machine may part them by more
    // than asked. tests/widgets holds the spacings up to the last millisecond.
    const milliseconds spacings[] = {milliseconds(0), milliseconds(100), milliseconds(200), milliseconds(300)};
    qsizetype sessions = 0;
    for (const milliseconds apart : spacings) {
        SCOPED_TRACE(testing::Message() << "clicks " << apart.count() << " ms apart");
        ASSERT_NO_FATAL_FAILURE(doubleClickDone(main, ++sessions, apart));
    }
    expectStoredReadings(main, sessions);
}

// Each within the toolkit's double-click distance, 5 pixels, across and
// down; tests/widgets holds the drifts beyond it.
TEST_F(StraySecondClickOnADesktop, ADoubleClickOnDoneThatDriftsStoresTheSessionOnceAndLeavesTheReviewWindowOpen) {
    const ShownWindow main = startMaximised();
    ASSERT_TRUE(main.maximised);
    const QPoint drifts[] = {QPoint(3, 3), QPoint(5, 5)};
    qsizetype sessions = 0;
    for (const QPoint drift : drifts) {
        SCOPED_TRACE(testing::Message() << "the second click " << drift.x() << " px right, " << drift.y()
                                        << " px down");
        ASSERT_NO_FATAL_FAILURE(doubleClickDone(main, ++sessions, milliseconds(100), drift));
    }
    expectStoredReadings(main, sessions);
}

TEST_F(StraySecondClickOnADesktop, ADoubleClickOnTheNewPatientsOKLeavesTheNewPatientChosen) {
    const ShownWindow main = startMaximised();
    ASSERT_TRUE(main.maximised);
    std::optional<ShownWindow> patients = patientListByKeys();
    ASSERT_TRUE(patients) << "no patient list";
    // New Patient, the last of the list's toolbar (4425 twips in, 600 down).
    desktop_.client().click(patients->inner.topLeft() + QPoint(521, 58));
    const std::optional<ShownWindow> editor = dialogShown("New Patient");
    ASSERT_TRUE(editor) << "no patient editor";
    ASSERT_TRUE(pressInTurn({"z", "e", "d", "Tab", "a", "l"}));
    listed_ << QStringLiteral("Zed, Al");
    desktop_.client().doubleClick(editorOK(*editor), milliseconds(100));
    patients = dialogShown("Patient Selection");
    ASSERT_TRUE(patients) << "the list did not come back";
    EXPECT_EQ(sessionMeasureOpens(*patients).toStdString(), "Zed, Al");
}

// The first patient chosen with Space and edited with F2; OK, double
// clicked with the second click 3 pixels right and 3 down, leaves that
// patient chosen.
TEST_F(StraySecondClickOnADesktop, ADoubleClickThatDriftsOnTheEditedPatientsOKLeavesThatPatientChosen) {
    const ShownWindow main = startMaximised();
    ASSERT_TRUE(main.maximised);
    std::optional<ShownWindow> patients = patientListByKeys();
    ASSERT_TRUE(patients) << "no patient list";
    ASSERT_TRUE(pressInTurn({"space", "F2"}));
    const std::optional<ShownWindow> editor = dialogShown("Edit");
    ASSERT_TRUE(editor) << "F2 opened no patient editor";
    desktop_.client().doubleClick(editorOK(*editor), milliseconds(100), QPoint(3, 3));
    patients = dialogShown("Patient Selection");
    ASSERT_TRUE(patients) << "the list did not come back";
    EXPECT_EQ(sessionMeasureOpens(*patients).toStdString(), kPatient);
}
