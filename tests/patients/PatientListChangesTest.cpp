// Every showing of the patient list lists what the file holds: the rows it
// keeps from the last showing serve only while nothing could have changed.
#include "patients/windows/PatientTableModel.h"
#include "patients/windows/frmSelectPatient.h"
#include "database/engine/Transaction.h"
#include "tests/patients/PatientFixture.h"

#include <QComboBox>
#include <QProcess>
#include <optional>
#include <sqlite3.h>

namespace {

// Counts the list's reads of the file on a connection.
class ListReads {
public:
    explicit ListReads(sqlite3* handle) : handle_(handle) {
        sqlite3_trace_v2(handle_, SQLITE_TRACE_STMT, &ListReads::seen, this);
    }
    ~ListReads() { sqlite3_trace_v2(handle_, 0, nullptr, nullptr); }
    int count() const { return count_; }

private:
    static int seen(unsigned, void* self, void*, void* sql) {
        if (QByteArray(static_cast<const char*>(sql)).contains("FROM (Patients INNER JOIN Races"))
            ++static_cast<ListReads*>(self)->count_;
        return 0;
    }
    sqlite3* handle_;
    int count_ = 0;
};

// Runs sql on the file through a connection of its own, as another program would.
void writeFromAnotherConnection(const QString& path, const char* sql) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(other);
}

class PatientListChangesTest : public PatientTest {
protected:
    QString path() const { return dir.filePath("vtn.mdb"); }
    // The file open beside other programs, as a shared open leaves it.
    void openShared() {
        db.Close();
        ASSERT_EQ(db.open(path(), db::OpenMode::Shared, QString()), 0);
    }
    std::unique_ptr<frmSelectPatient> shownWindow() {
        auto w = std::make_unique<frmSelectPatient>(db, context, prompts, forms, cache);
        w->load();
        w->show();
        return w;
    }
    static QStringList names(frmSelectPatient& w) {
        QStringList out;
        for (int r = 0; r < w.listModel()->rowCount(); ++r) out << w.listModel()->text(r, PatientTableModel::ColName);
        return out;
    }
    static void showAgain(frmSelectPatient& w) {
        w.hide();
        w.show();
    }
};

TEST_F(PatientListChangesTest, AnUnchangedFileKeepsTheListItHoldsForTheSameGroupAndOrder) {
    auto w = shownWindow();
    ListReads reads(db.handle());
    showAgain(*w);
    showAgain(*w);
    EXPECT_EQ(reads.count(), 0);
    EXPECT_EQ(names(*w), QStringList({"", "adams, Carl", "Brown, Bob", "Smith, Anna", "Zed, Zoe"}));
    // Another group, or another order, is read.
    w->chooseGroupEntry(w->groupCombo()->findText("Clinic"));
    EXPECT_EQ(reads.count(), 1);
    EXPECT_EQ(names(*w), QStringList({"Brown, Bob"}));
    w->LoadPatientList(PatientFile::Clinic, patients::SortMode::ByNumber);
    EXPECT_EQ(reads.count(), 1) << "the cache is used only for the first list of a load";
    context.bPatientListDirty = true;
    w->LoadPatientList(PatientFile::Clinic, patients::SortMode::ByNumber);
    EXPECT_EQ(reads.count(), 2);
}

TEST_F(PatientListChangesTest, EveryChangeThisConnectionMakesIsListedAtTheNextShowing) {
    auto w = shownWindow();
    const struct {
        const char* sql;
        QVariantList values;
        QStringList listed;
    } steps[] = {
        {"INSERT INTO Patients (Name, GroupID, RaceID) VALUES (?, 2, 1)",
         {"Young, Yves"},
         {"", "adams, Carl", "Brown, Bob", "Smith, Anna", "Young, Yves", "Zed, Zoe"}},
        {"UPDATE Patients SET Name = ? WHERE Name = 'Smith, Anna'",
         {"Smythe, Anna"},
         {"", "adams, Carl", "Brown, Bob", "Smythe, Anna", "Young, Yves", "Zed, Zoe"}},
        {"DELETE FROM Patients WHERE Name = ?", {"Brown, Bob"},
         {"", "adams, Carl", "Smythe, Anna", "Young, Yves", "Zed, Zoe"}},
        // A group made read-only takes its patients out of "All".
        {"UPDATE Groups SET ReadOnly = -1 WHERE GroupID = ?", {int(PatientFile::Default)}, {}},
        {"UPDATE Groups SET ReadOnly = 0 WHERE GroupID = ?", {int(PatientFile::Default)},
         {"", "adams, Carl", "Smythe, Anna", "Young, Yves", "Zed, Zoe"}},
    };
    for (const auto& step : steps) {
        w->hide();
        ASSERT_EQ(db.Execute(QString::fromLatin1(step.sql), step.values), 0) << step.sql;
        w->show();
        EXPECT_EQ(names(*w), step.listed) << step.sql;
    }
}

TEST_F(PatientListChangesTest, AChangeAnotherConnectionOrProgramCommitsIsListedAtTheNextShowing) {
    openShared();
    auto w = shownWindow();
    w->hide();
    writeFromAnotherConnection(path(), "UPDATE Patients SET Name = 'Smythe, Anna' WHERE Name = 'Smith, Anna'");
    w->show();
    EXPECT_EQ(names(*w), QStringList({"", "adams, Carl", "Brown, Bob", "Smythe, Anna", "Zed, Zoe"}));
    w->hide();
    ASSERT_EQ(QProcess::execute("sqlite3", {path(), "DELETE FROM Patients WHERE Name = 'Zed, Zoe'"}), 0);
    w->show();
    EXPECT_EQ(names(*w), QStringList({"", "adams, Carl", "Brown, Bob", "Smythe, Anna"}));
}

TEST_F(PatientListChangesTest, AFileOpenedAgainIsReadAfreshThoughItsMarksStartAlike) {
    // Two fresh connections to a file count alike (no changes of their own,
    // the same commit count), whatever another program wrote in between.
    openShared();
    auto w = shownWindow();
    w->hide();
    db.Close();
    writeFromAnotherConnection(path(), "UPDATE Patients SET Name = 'Smythe, Anna' WHERE Name = 'Smith, Anna'");
    ASSERT_EQ(db.open(path(), db::OpenMode::Shared, QString()), 0);
    w->show();
    EXPECT_EQ(names(*w), QStringList({"", "adams, Carl", "Brown, Bob", "Smythe, Anna", "Zed, Zoe"}));
}

TEST_F(PatientListChangesTest, AChangeOfTheTablesLayoutIsListedAtTheNextShowingWhoeverMakesIt) {
    // The patients' table is swapped for a copy with a patient fewer: no row of
    // the file's tables is inserted, updated or deleted for it.
    const auto swapSql = [](const char* left) {
        return QStringList{
            QStringLiteral("CREATE TABLE Fewer AS SELECT * FROM Patients WHERE Name IS NOT '%1'").arg(left),
            QStringLiteral("ALTER TABLE Patients RENAME TO Without_%1").arg(QString(left).left(3)),
            QStringLiteral("ALTER TABLE Fewer RENAME TO Patients")};
    };
    openShared();
    auto w = shownWindow();
    w->hide();
    writeFromAnotherConnection(path(), swapSql("Zed, Zoe").join(';').toUtf8().constData());
    w->show();
    EXPECT_EQ(names(*w), QStringList({"", "adams, Carl", "Brown, Bob", "Smith, Anna"}));
    w->hide();
    for (const QString& sql : swapSql("Brown, Bob")) ASSERT_EQ(db.Execute(sql), 0) << sql.toStdString();
    w->show();
    EXPECT_EQ(names(*w), QStringList({"", "adams, Carl", "Smith, Anna"}));
}

TEST_F(PatientListChangesTest, AListReadInsideATransactionThatIsRolledBackIsReadAgainAfterIt) {
    const QStringList before({"", "adams, Carl", "Brown, Bob", "Smith, Anna", "Zed, Zoe"});
    const QStringList within({"", "adams, Carl", "Brown, Bob", "Smith, Anna", "Young, Yves", "Zed, Zoe"});
    auto w = shownWindow();
    // The whole transaction rolled back, or a part of one (a savepoint) while
    // the rest stays open.
    for (bool part : {false, true}) {
        w->hide();
        std::optional<db::Transaction> outer;
        if (part) outer.emplace(db);
        {
            db::Transaction t(db);
            ASSERT_EQ(db.Execute("INSERT INTO Patients (Name, GroupID, RaceID) VALUES ('Young, Yves', 2, 1)"), 0);
            w->show();
            EXPECT_EQ(names(*w), within) << part;
            w->hide();
        }
        w->show();
        EXPECT_EQ(names(*w), before) << part;
    }
}

}  // namespace
