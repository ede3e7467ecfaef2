/*
 * Checks what surrounds a report's content: the page header, page numbers, footers, graph style
 * settings and the patient data they print. The layout tests build a RecordedPage, call one or
 * more of the frame's print methods and compare logged positions in twips, where 567 is the margin
 * used throughout. The settings tests write a preferences file and load it back, and the patient
 * tests change the seeded row before reading the header data from the database.
 */
#include "PageFixture.h"

#include "charting/Series.h"
#include "core/AppContext.h"
#include "core/IniFile.h"
#include "core/LocaleFormats.h"
#include "core/SettingsCatalog.h"
#include "tests/support/DatabaseFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using reports::PageItem;
using reports_tests::RecordedPage;

namespace {

// PF2 is left unset on purpose for the header test, which expects the second field's caption even
// without a value.
reports::ReportSetup patientSetup() {
    reports::ReportSetup setup;
    setup.patient.Name = "Doe, Jane";
    setup.patient.Number = 12345;
    setup.patient.BirthDate = "4/1/1961";
    setup.patient.Sex = "Female";
    setup.patient.Race = "Caucasian";
    setup.patient.PF1 = "first field";
    setup.DoctorName = "Dr. Hale";
    setup.PracticeName = "Hale Eye Care";
    return setup;
}

}  // namespace

TEST(PageFrame, PatientHeaderPutsCaptionsAndValuesOnTheirColumns) {
    // 15840 by 11520 twips is 11 by 8 inches at 1440 twips an inch, a landscape page.
    RecordedPage p(15840, 11520, patientSetup());
    p.frame->PrintPageHeader();
    // The height of one line in the header's font, measured on the page because it depends on the
    // fonts installed. Each value must stand exactly this far under its caption.
    const double h = [&] {
        p.page->setFont("Arial", 10, false);
        return p.page->TextHeight("H");
    }();
    // Two rows of captions, 567 twips apart (907 and 1474). The first data field shares its column
    // with Name and the second with Number, so moving a column shifts both rows.
    const struct {
        const char* caption;
        QString value;
        double x, y;
    } cells[] = {
        {"Name", "Doe, Jane", 567, 907},          {"Number", "12345", 5670, 907},
        {"Birth Date", "4/1/1961", 6804, 907},    {"Sex", "Female", 7938, 907},
        {"Race", "Caucasian", 9072, 907},         {"Patient Data Field 1", "first field", 567, 1474},
    };
    for (const auto& c : cells) {
        const auto caption = p.text(c.caption);
        ASSERT_TRUE(caption) << c.caption;
        EXPECT_EQ(caption->rect.topLeft(), QPointF(c.x, c.y)) << c.caption;
        EXPECT_TRUE(caption->bold) << c.caption;
        const auto value = p.text(c.value);
        ASSERT_TRUE(value) << c.caption;
        EXPECT_EQ(value->rect.topLeft(), QPointF(c.x, c.y + h)) << c.caption;
        EXPECT_FALSE(value->bold);
    }
    ASSERT_TRUE(p.text("Patient Data Field 2"));
    EXPECT_EQ(p.text("Patient Data Field 2")->rect.topLeft(), QPointF(5670, 1474));
    const auto banner = p.items(PageItem::Kind::Picture);
    ASSERT_EQ(banner.size(), 1u);
    // The banner ends at 189 + 600 = 789, above the first captions at 907.
    EXPECT_EQ(banner[0].rect, QRectF(567, 189, 6750, 600));
}

TEST(PageFrame, PageNumberStandsRightAlignedOnEveryPageInBothOrientations) {
    // The same checks on landscape and portrait: the number's right edge has to follow the width,
    // to 15273 and 10953 twips.
    for (const QSizeF size : {QSizeF(15840, 11520), QSizeF(11520, 15840)}) {
        RecordedPage p(size.width(), size.height(), patientSetup());
        p.frame->PrintPageHeader();
        // The header is printed by hand for page 1 only; each break then closes a page and heads
        // the next. Two breaks reach page 3, which is still open, so the practice's name is logged
        // twice and not three times.
        p.frame->NewReportPage();
        p.frame->NewReportPage();
        EXPECT_EQ(p.page->Page(), 3);
        const auto third = p.text("Page 3");
        ASSERT_TRUE(third);
        EXPECT_EQ(third->page, 3);
        EXPECT_EQ(third->rect.top(), 567);
        EXPECT_NEAR(third->rect.right(), size.width() - 567, 1.0);
        // Each break closes its page with the units note and the practice.
        EXPECT_EQ(p.texts("Hale Eye Care").size(), 2u);
        EXPECT_EQ(p.items(PageItem::Kind::NewPage).size(), 2u);
    }
}

TEST(PageFrame, FootersSitAtTheBottomOfThePrintableArea) {
    RecordedPage p(15840, 11520, patientSetup());
    p.frame->PrintUnitsNote();
    p.frame->PrintPracticeFooter();
    const auto note = p.text("IOPg, IOPcc, CH and CRF values are expressed in mmHg.");
    ASSERT_TRUE(note);
    // The note's top lies one margin above the bottom edge, at 11520 - 567 = 10953.
    EXPECT_EQ(note->rect.top(), 11520 - 567);
    EXPECT_NEAR(note->rect.right(), 15840 - 567, 1.0);
    EXPECT_EQ(note->size, 8);
    const auto doctor = p.text("Dr. Hale");
    const auto practice = p.text("Hale Eye Care");
    ASSERT_TRUE(doctor && practice);
    EXPECT_EQ(doctor->rect.left(), 567);
    // The doctor's name starts three of its line heights above the bottom and the practice's name
    // one line lower, which leaves the last line's height free under them.
    EXPECT_NEAR(doctor->rect.top(), 11520 - 3 * doctor->rect.height(), 1.0);
    EXPECT_NEAR(practice->rect.top(), doctor->rect.top() + doctor->rect.height(), 1.0);
}

TEST(PageFrame, UnitsNoteWithThePachymeterNamesMicrometres) {
    reports::ReportSetup setup;
    // With the pachymeter in use the CCT sentence follows in the same text item, so the lookup has
    // to match both sentences as one string.
    setup.bNoPachymeter = false;
    RecordedPage p(15840, 11520, setup);
    p.frame->PrintUnitsNote();
    EXPECT_TRUE(p.text("IOPg, IOPcc, CH and CRF values are expressed in mmHg. CCT values are expressed in \u00b5m."));
}

TEST(PageFrame, SessionHeaderCarriesTodayAndARuleButNoPatientBlock) {
    app::setLocaleSource([] { return app::LocaleSettings{}; });
    reports::ReportSetup setup;
    // A fixed day in place of the current date, so the printed text can be compared.
    setup.today = QDate(2026, 12, 14);
    RecordedPage p(15840, 11520, setup, reports::ReportFrame::Header::Session);
    p.frame->printHeader();
    // Put back before the first ASSERT, since a failed one returns at once and would leave the
    // changed source to later tests.
    app::resetLocaleSource();
    const auto date = p.text("Measurement Date: 12/14/26");
    ASSERT_TRUE(date);
    EXPECT_TRUE(date->bold);
    EXPECT_EQ(date->rect.top(), 907);
    EXPECT_NEAR(date->rect.right(), 15840 - 567, 1.0);
    const auto rules = p.items(PageItem::Kind::Line);
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].rect.left(), 567);
    // The rule runs from 567 to 15272, one twip short of the right margin's edge at 15273, and
    // lies one text height under the date's top.
    EXPECT_EQ(rules[0].rect.right(), 15840 - 568);
    EXPECT_NEAR(rules[0].rect.top(), 907 + date->rect.height(), 1.0);
    EXPECT_FALSE(p.text("Name"));
}

TEST(PrintGraphStyle, ValuesOutOfRangeTakeTheirDefaults) {
    QTemporaryDir dir;
    app::AppContext ctx;
    ctx.UserDataFolder = dir.path();
    const QString prefs = app::PreferencesFilePath(ctx);
    // The triangle is the left eye's default marker, expected wherever the stored shape is not
    // accepted; the dot shows that a valid shape is taken.
    constexpr int triangle = charting::msTriangle, dot = charting::msDot;
    const struct {
        const char* key;
        const char* stored;
        int width, leftMarker;
        QColor left;
    } cases[] = {
        {"GraphLineWidth", "6", 1, triangle, QColor(255, 0, 0)},
        {"GraphLineWidth", "0", 1, triangle, QColor(255, 0, 0)},
        {"GraphLineWidth", "-1", 1, triangle, QColor(255, 0, 0)},
        {"GraphLineWidth", "5", 5, triangle, QColor(255, 0, 0)},
        {"LeftIconShape", "3", 1, triangle, QColor(255, 0, 0)},
        {"LeftIconShape", "2", 1, dot, QColor(255, 0, 0)},
        {"LeftIconColor", "-1", 1, triangle, QColor(255, 0, 0)},
        {"LeftIconColor", "16777216", 1, triangle, QColor(255, 0, 0)},
        {"LeftIconColor", "65280", 1, triangle, QColor(0, 255, 0)},
    };
    for (const auto& c : cases) {
        // Removes the previous case's file, so that only one key is stored at a time and the other
        // settings show their defaults.
        QFile::remove(prefs);
        app::IniFile ini;
        ini.setPath(prefs);
        ini.setSection("Graphics Properties");
        ini.setKey(c.key);
        // The value goes in last, once the path, section and key say where it belongs.
        ini.setValue(c.stored);
        const reports::ReportSetup s = reports::LoadReportSetup(ctx, true);
        EXPECT_EQ(s.trend.frame.lineWidth, c.width) << c.key << "=" << c.stored;
        EXPECT_EQ(s.trend.leftEye.shape, c.leftMarker) << c.key << "=" << c.stored;
        EXPECT_EQ(s.trend.leftEye.colour, c.left) << c.key << "=" << c.stored;
    }
}

struct PatientHeader : testing_db::SeededFile {};

TEST_F(PatientHeader, ReadsThePatientWithRaceCutsFieldsAndKeepsNullsEmpty) {
    // ID is the number printed in the header, while PatientID is the key that finds the row. Sex
    // is stored as -1 for male, and PF1 gets 30 digits so that the cut to 20 shows.
    ASSERT_EQ(db.Execute("UPDATE Patients SET ID = 12345, Sex = -1, PF1 = ?, PF2 = NULL, BirthDate = ? "
                         "WHERE PatientID = ?",
                         {QString("123456789012345678901234567890"), QDateTime(QDate(1961, 4, 1), QTime(0, 0)),
                          patient}),
              0);
    app::setLocaleSource([] { return app::LocaleSettings{}; });
    const db::ReadResult<reports::PatientHeaderData> read = reports::LoadPatientHeader(db, patient);
    EXPECT_EQ(read.error, 0);
    const reports::PatientHeaderData& h = read.value;
    // The birth date was already turned into text by the load, so the locale can go back before
    // the comparisons.
    app::resetLocaleSource();
    EXPECT_EQ(h.Name, "Doe, Jane");
    EXPECT_EQ(h.Number, 12345);
    EXPECT_EQ(h.Sex, "Male");
    EXPECT_EQ(h.BirthDate, "4/1/1961");
    EXPECT_FALSE(h.Race.isEmpty());
    EXPECT_EQ(h.PF1, "12345678901234567890");
    EXPECT_EQ(h.PF2, "");

    // An id without a row gives header data left at its defaults, number 0 and an empty name, so a
    // caller cannot tell from an empty header alone that the patient is missing.
    const reports::PatientHeaderData none = reports::LoadPatientHeader(db, patient + 100).value;
    EXPECT_EQ(none.Number, 0);
    EXPECT_TRUE(none.Name.isEmpty());
}

// The data fields print their first 20 characters as a reader counts them: a
// character outside the basic plane and a letter with its accent each count
// once and are never split.
TEST_F(PatientHeader, CutsTheDataFieldsAfterTwentyWholeCharacters) {
    // QString counts UTF-16 units, and these cases tell units from characters. "Plan 0923-5518
    // ABCD" is 19 characters and the emoji is the 20th but takes two units, so a cut after 20
    // units would split it. The accent after the 20th letter is a unit of its own and must stay
    // with its letter. "Amélie Dubois-Martin" is 20 characters in 21 units.
    const struct {
        const char* kind;
        QString stored, printed;
    } cases[] = {
        {"an emoji in 20th place", QStringLiteral("Plan 0923-5518 ABCD\U0001F600XYZ"),
         QStringLiteral("Plan 0923-5518 ABCD\U0001F600")},
        {"an accent after the 20th letter", QStringLiteral("Plan 0923-5518 ABCDe\u0301XYZ"),
         QStringLiteral("Plan 0923-5518 ABCDe\u0301")},
        {"an accented letter earlier", QStringLiteral("Ame\u0301lie Dubois-Martin, Lyon"),
         QStringLiteral("Ame\u0301lie Dubois-Martin")},
        {"plain letters", "123456789012345678901234567890", "12345678901234567890"},
        {"exactly 20", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"},
        {"fewer than 20", "Plan 0923", "Plan 0923"},
    };
    for (const auto& c : cases) {
        // Both fields get the same text, because the cut has to work alike for each.
        ASSERT_EQ(db.Execute("UPDATE Patients SET PF1 = ?, PF2 = ? WHERE PatientID = ?", {c.stored, c.stored, patient}),
                  0);
        const reports::PatientHeaderData h = reports::LoadPatientHeader(db, patient).value;
        EXPECT_EQ(h.PF1.toStdString(), c.printed.toStdString()) << c.kind;
        EXPECT_EQ(h.PF2.toStdString(), c.printed.toStdString()) << c.kind;
    }
}
