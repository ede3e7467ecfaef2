#include "patients/PatientListQuery.h"
#include "tests/patients/PatientFixture.h"

#include "database/engine/Statement.h"

#include <QFile>

using patients::PatientRow;
using patients::PatientRows;
using patients::QueryPatientList;
using patients::SortMode;

namespace {
QStringList names(const std::vector<PatientRow>& rows) {
    QStringList out;
    for (const PatientRow& r : rows) out << (r.Name().isNull() ? QStringLiteral("<null>") : r.Name());
    return out;
}

QString withZero(const char* before, const char* after) {
    return QString::fromLatin1(before) + QChar(0) + QString::fromLatin1(after);
}
}  // namespace

TEST_F(PatientTest, QueryListsOneGroupOrEveryGroupThatIsNotReadOnlyInFiveOrders) {
    const struct {
        int group;
        SortMode mode;
        QStringList expected;
    } cases[] = {
        // Names compare without regard to case; a null name sorts first.
        {PatientFile::All, SortMode::ByName, {"<null>", "adams, Carl", "Brown, Bob", "Smith, Anna", "Zed, Zoe"}},
        // A null birth date sorts first.
        {PatientFile::All, SortMode::ByBirthDate, {"adams, Carl", "Zed, Zoe", "Smith, Anna", "Brown, Bob", "<null>"}},
        {PatientFile::All, SortMode::ByBirthDateDescending,
         {"<null>", "Brown, Bob", "Smith, Anna", "Zed, Zoe", "adams, Carl"}},
        {PatientFile::All, SortMode::ByNumber, {"<null>", "Brown, Bob", "Smith, Anna", "adams, Carl", "Zed, Zoe"}},
        {PatientFile::All, SortMode::ByNumberDescending,
         {"Zed, Zoe", "adams, Carl", "Smith, Anna", "Brown, Bob", "<null>"}},
        {PatientFile::Clinic, SortMode::ByName, {"Brown, Bob"}},
        // The read-only group lists its own patients when chosen itself.
        {PatientFile::Archive, SortMode::ByNumber, {"Old, Olga"}},
        {PatientFile::StrayAll, SortMode::ByName, {}},
    };
    for (const auto& c : cases) {
        const PatientRows read = QueryPatientList(db, c.group, c.mode);
        ASSERT_TRUE(read.ok()) << read.errorText.toStdString();
        EXPECT_EQ(names(read.value), c.expected) << c.group << " " << int(c.mode);
        for (const PatientRow& r : read.value) EXPECT_EQ(r.ReadOnly, c.group == PatientFile::Archive);
    }
}

// The list sorts in this process what the engine would sort: its order must be
// the engine's ORDER BY, patients with equal keys in the order they were entered.
TEST_F(PatientTest, QueryOrdersRowsAsTheEnginesOrderByWithEqualKeysInEntryOrder) {
    const struct {
        QVariant name, number, birth;
    } odd[] = {
        // NOCASE folds A to Z only: "_" and "[" sort before every letter,
        // accented letters after them, by their bytes.
        {"Émile, A", 5, QDate(1980, 1, 2)},
        {"émile, B", 5, "unknown"},
        {"_under, C", -3, QDate(1980, 1, 2)},
        {"[bracket, D", 3.5, 20200101},
        {"ZED, Zoe", "abc", QVariant()},
        {"zz \U0001F600, E", 99999999999LL, "1980-01-02"},
        {"zz \uE000, F", 3, QDate(1970, 5, 1)},
        {QVariant(), 12, QDate(1970, 5, 1)},
        // Numbers past a double's precision still compare exactly.
        {"Big, G", 9007199254740993LL, QVariant()},
        {"Big, H", 9007199254740992LL, QVariant()},
        // So do an integer and a real: 2^63 - 1 lies below 2^63, which only a
        // real holds (a real that is a whole 64-bit integer is stored as one).
        {"Huge, J", 9223372036854775808.0, QVariant()},
        {"Huge, I", 9223372036854775807LL, QVariant()},
        // NOCASE stops at a zero byte both texts hold in the same place and
        // lets the lengths decide; the binary order reads on past it.
        {withZero("nul", "b, M"), 21, withZero("1980", "b")},
        {withZero("NUL", "a, N"), 21, withZero("1980", "a")},
        {withZero("nul", ", O"), 21, withZero("1980", "")},
        {withZero("nul", "zz"), 21, withZero("1980", "zz")},
        {"nul", 21, "1980"},
        {"nul\x01", 21, "1980\x01"},
    };
    for (const auto& p : odd) file.addPatient(db, p.name, p.number, PatientFile::Default, p.birth, false);
    // Enough equal keys that a sort which is not stable would mix them.
    for (int i = 0; i < 40; ++i)
        file.addPatient(db, QStringLiteral("twin, T"), 7, i % 2 ? PatientFile::Default : PatientFile::Clinic,
                        QDate(1999, 9, 9), false);
    for (int group : {int(PatientFile::All), int(PatientFile::Default)}) {
        for (int mode = 0; mode <= 4; ++mode) {
            const patients::SortMode sortMode = SortMode(mode);
            db::Statement engine(db, patients::PatientListStatement(group, sortMode) + ", Patients.PatientID");
            if (group != PatientFile::All) engine.bind(1, group);
            std::vector<int> expected;
            while (engine.next()) expected.push_back(engine.value(0).toInt());
            ASSERT_EQ(engine.error(), 0) << engine.errorText().toStdString();
            const PatientRows read = QueryPatientList(db, group, sortMode);
            ASSERT_TRUE(read.ok());
            std::vector<int> listed;
            for (const PatientRow& r : read.value) listed.push_back(r.PatientID);
            EXPECT_EQ(listed, expected) << "group " << group << ", order " << mode;
        }
    }
}

TEST_F(PatientTest, QueryRowsCarryTheFieldsAsStoredWithNullsKept) {
    const PatientRows read = QueryPatientList(db, PatientFile::All, SortMode::ByName);
    ASSERT_TRUE(read.ok());
    const std::vector<PatientRow>& rows = read.value;
    const PatientRow& adams = rows[1];
    EXPECT_EQ(adams.PatientID, file.adams);
    EXPECT_EQ(adams.ID, 120);
    EXPECT_TRUE(adams.BirthDate.isNull());
    EXPECT_TRUE(adams.PF1().isNull());
    EXPECT_TRUE(adams.Sex);
    EXPECT_EQ(adams.Race, "(Unknown)");
    EXPECT_EQ(adams.Group, "Default");
    EXPECT_EQ(rows[3].PF1(), "tall");
    EXPECT_EQ(rows[3].BirthDate, QDate(1970, 5, 1));
}

TEST_F(PatientTest, AQueryThatCannotRunGivesItsNumberAndNoRows) {
    ASSERT_EQ(db.Execute("DROP TABLE Races"), 0);
    // A list read again hands in the rows of the last one: none of them may
    // come back as if read.
    const PatientRows read = QueryPatientList(db, PatientFile::All, SortMode::ByName, std::vector<PatientRow>(3));
    EXPECT_FALSE(read.ok());
    EXPECT_NE(read.error, 0);
    EXPECT_FALSE(read.errorText.isEmpty());
    EXPECT_TRUE(read.value.empty());
}

TEST(PatientRow, KeepsTheNameAndBothDataFieldsApartWithNullsAndEmptyTextsKept) {
    const struct {
        QString name, pf1, pf2;
    } cases[] = {
        {"Smith, Ann", "", QString()},
        {QString(), "x", "yz"},
        {"", QString(), "only the second"},
    };
    for (const auto& c : cases) {
        PatientRow r;
        r.setTexts(c.name.toUtf8(), c.pf1.toUtf8(), c.pf2.toUtf8());
        EXPECT_EQ(r.Name(), c.name);
        EXPECT_EQ(r.Name().isNull(), c.name.isNull()) << c.name.toStdString();
        EXPECT_EQ(r.nameView(), QStringView(c.name));
        EXPECT_EQ(r.PF1(), c.pf1);
        EXPECT_EQ(r.PF1().isNull(), c.pf1.isNull()) << c.pf1.toStdString();
        EXPECT_EQ(r.PF2(), c.pf2);
        EXPECT_EQ(r.PF2().isNull(), c.pf2.isNull()) << c.pf2.toStdString();
    }
}

TEST(PatientListDates, ReadTheDayOfAStoredDateAndNothingFromOtherText) {
    const struct {
        const char* stored;
        QDate date;
    } cases[] = {
        {"1970-05-01 00:00:00", QDate(1970, 5, 1)},
        {"2024-02-29", QDate(2024, 2, 29)},
        {"2023-02-29 10:00:00", QDate()},
        {"", QDate()},
        {"1970/05/01", QDate()},
        {"19x0-05-01", QDate()},
        {"1970-5-1", QDate()},
    };
    for (const auto& c : cases) EXPECT_EQ(patients::StoredDate(QString::fromLatin1(c.stored)), c.date) << c.stored;
}
