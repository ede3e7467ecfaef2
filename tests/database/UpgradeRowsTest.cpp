#include "tests/support/DatabaseFiles.h"
#include "tests/support/LayoutFixtures.h"

#include "database/Upgrade.h"
#include "database/engine/Statement.h"
#include "database/engine/Values.h"

#include "core/AppContext.h"
#include "core/SettingsCatalog.h"
#include "tests/analysis/SyntheticReading.h"

#include <QCryptographicHash>
#include <QFile>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

using namespace testing_db;

namespace {
QString samplesOf(int i, bool pressure) {
    auto r = testing_support::syntheticReading(i % 6);
    auto& s = pressure ? r.pressure : r.applanation;
    for (std::size_t k = 0; k < s.size(); ++k)
        s[k] = static_cast<std::int16_t>(s[k] + (i * 7 + static_cast<int>(k) * 13) % 5 - 2);
    return sampleList(s);
}

// Row i of an older file, with what older files hold now and then: unusable
// signals, a missing value, eyes in lower case or neither eye, measures of a
// patient that no longer exists, measure times stored in another form, as a
// number or not at all. Sessions of three measures a minute apart, no time the
// clock skips in any zone.
QVariantList olderRow(int i) {
    const char* eyes[] = {"R", "L", "l", "r", "X", "R", "L", "L"};
    QVariant when = QDateTime(QDate(2016, 2, 1), QTime(8, 0, 0)).addSecs(60LL * (i / 3));
    if (i % 211 == 7) when = QStringLiteral("2016-02-01T08:30:00");
    if (i % 307 == 9) when = 42000.5;
    if (i % 401 == 10) when = QVariant();
    const int patient = i % 53 == 3 ? 99 : 1 + (i % 7 == 0);
    const bool broken = i % 97 == 5;
    return {when, patient, eyes[(i / 2) % 8], db::Single(14 + i % 7), db::Single(9 + i % 3),
            i % 89 == 1 ? QVariant() : QVariant(db::Single(10.5)), broken ? QVariant("1,2,3") : QVariant(samplesOf(i, true)),
            i % 113 == 2 ? QVariant() : QVariant(samplesOf(i, false))};
}

void writeOlderFile(const QString& path, int measuresFields, int measures) {
    Older older;
    older.measuresFields = measuresFields;
    older.withVersion = measuresFields > 22;
    writeLayout(path, olderLayout(older));
    db::Database db;
    ASSERT_EQ(db.open(path, true, false, QString()), 0);
    ASSERT_EQ(db.Execute("INSERT INTO Patients (GroupID, Name, ID, RaceID) VALUES (2, 'Old, Olga', 7, 1)"), 0);
    ASSERT_EQ(db.Execute("INSERT INTO Patients (GroupID, Name, ID, RaceID) VALUES (2, 'Two, Tom', 8, 1)"), 0);
    ASSERT_EQ(db.Execute("BEGIN"), 0);
    db::Statement insert(db, "INSERT INTO Measures (MeasureNumber, MeasureDate, PatientID, Eye, VTNSerialNumber, "
                             "VTNSoftware, IOPG, IOPCC, CH, CRF, Pressure, Applanation) "
                             "VALUES (1, ?, ?, ?, 'A1', '1.0', 16, ?, ?, ?, ?, ?)");
    for (int i = 0; i < measures; ++i) {
        insert.reset();
        ASSERT_EQ(insert.bindAll(olderRow(i)).run(), 0) << db.lastErrorText().toStdString();
    }
    // Scores, marks and averages an earlier version left.
    if (measuresFields >= 38) {
        ASSERT_EQ(db.Execute("UPDATE Measures SET QualityIndex = 0.5 WHERE MeasureID % 5 = 0"), 0);
    }
    if (measuresFields >= 37) {
        ASSERT_EQ(db.Execute("UPDATE Measures SET BestWeighted = -1 WHERE MeasureID % 6 = 0"), 0);
    }
    if (measuresFields >= 45) {
        ASSERT_EQ(db.Execute("UPDATE Measures SET IA_IOPCC = 3, IA_CRF = 2 WHERE MeasureID % 6 = 0"), 0);
    }
    if (measuresFields >= 51) {
        ASSERT_EQ(db.Execute("UPDATE Measures SET TearFilmValue = 2.5, SA_WS = 1 WHERE MeasureID % 4 = 1"), 0);
    }
    ASSERT_EQ(db.Execute("COMMIT"), 0);
}

// Every value of every row of the tables the upgrade fills, with its storage
// class and reals to the last bit, as one digest.
QString rowsDigest(db::Database& db) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const char* table : {"Groups", "Races", "Patients", "Measures"}) {
        QStringList values;
        db::Statement columns(db, QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"));
        columns.bind(1, QString::fromLatin1(table));
        while (columns.next())
            values << QStringLiteral("typeof(\"%1\") || ':' || CASE typeof(\"%1\") WHEN 'real' THEN "
                                     "printf('%.17g', \"%1\") ELSE quote(\"%1\") END")
                          .arg(columns.text(0));
        db::Statement rows(db, QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY rowid")
                                   .arg(values.join(QStringLiteral(" || '|' || ")), QString::fromLatin1(table)));
        while (rows.next()) hash.addData(rows.text(0).toUtf8() + '\n');
    }
    return QString::fromLatin1(hash.result().toHex());
}

// An older layout, known by the number of fields of its Measures table, and
// the digest of the rows the earlier upgrade left in it.
struct OlderLayout {
    int measuresFields;
    const char* digest;
};

// The layout's name, in test names and in what the runner prints of the
// parameter, so that both stay the same from run to run (the default printer
// shows the digest's address).
std::string layoutName(const OlderLayout& layout) {
    return "MeasuresWith" + std::to_string(layout.measuresFields) + "Fields";
}
void PrintTo(const OlderLayout& layout, std::ostream* os) { *os << layoutName(layout); }

struct Layouts : ::testing::TestWithParam<OlderLayout> {
    Folder folder;
    QString saved;
    void SetUp() override {
        saved = app::appContext().SharedDataFolder;
        app::appContext().SharedDataFolder = folder.dir.path() + "/";
        app::WriteSetting(app::appContext(), app::settings::DoctorName, "Dr. Ames");
        app::WriteSetting(app::appContext(), app::settings::PracticeName, "Eye Care");
    }
    void TearDown() override { app::appContext().SharedDataFolder = saved; }
};
}  // namespace

// The rows an upgrade leaves, compared with those the earlier upgrade (every
// step a statement of its own over the whole table) left in the same files:
// scores, best marks, averages, fills, the measures without a patient gone.
TEST_P(Layouts, TheUpgradeLeavesTheRowsTheStepByStepUpgradeLeft) {
    const auto [measuresFields, digest] = GetParam();
    const QString path = folder.file("vtn.mdb");
    writeOlderFile(path, measuresFields, 1500);
    db::Database db;
    ASSERT_EQ(db::UpgradeDatabase(db, app::appContext(), path, db::RecalculateOptions::withWorkers(3)), 0);
    EXPECT_EQ(rowsDigest(db).toStdString(), digest);
}

// The digests of the rows the earlier upgrade left: the oldest layout; scores
// and marks without the program version; averages kept; every field but no
// relation (only what changes is written).
INSTANTIATE_TEST_SUITE_P(
    OlderFiles, Layouts,
    ::testing::Values(OlderLayout{22, "856a59d2f6358b382ba59129353ffae4c41cfcc536cafbd6b7c32852dcf92d69"},
                      OlderLayout{38, "b5dd731e569269388f6228fb9118cab6ad1804b7ea16741a37fe9e877972f5e0"},
                      OlderLayout{45, "2b5d398691afd66f648c06a8329684205450f9f312a8e87414babd194e3597ea"},
                      OlderLayout{51, "d3a4a635cd2045f9cb67bbae77a77ecd78bf28e535e85d24d1c97900360bd00e"}),
    [](const ::testing::TestParamInfo<OlderLayout>& info) { return layoutName(info.param); });
