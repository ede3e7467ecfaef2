/*
 * Creates, fills, damages and inspects the database files that tests work on. Seeding and
 * inserting go through the program's db layer, whereas the checks of a file's content use plain
 * SQLite and so do not depend on that layer. SeededFile ties the parts together: SetUp seeds a new
 * file in the fixture's folder, leaves it open in db and keeps one patient's key, ready for
 * MeasureRow::patientId.
 */
#include "tests/support/DatabaseFiles.h"

#include "database/engine/Recordset.h"
#include "database/Schema.h"
#include "database/engine/Values.h"

#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace testing_db {

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

void damageMiddle(const QString& path, int bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Leaves at least bytes / 2 intact on either side: with 65536 junk bytes, a 200000-byte file
    // is overwritten from 100000 - 32768 = 67232 up to 132767.
    ASSERT_GT(f.size(), 2 * bytes) << "a file larger than the damage";
    QRandomGenerator random(48);
    QByteArray junk(bytes, '\0');
    for (char& c : junk) c = static_cast<char>(random.bounded(256));
    ASSERT_TRUE(f.seek(f.size() / 2 - bytes / 2));
    ASSERT_EQ(f.write(junk), bytes);
}

db::Recordset rowsOf(db::Database& db, const QString& sql, const QVariantList& params) {
    db::ReadResult<db::Recordset> read = db.OpenRecordset(sql, params);
    EXPECT_EQ(read.error, 0) << sql.toStdString() << ": " << read.errorText.toStdString();
    return std::move(read.value);
}

QStringList firstColumnOf(const QString& path, const char* sql) {
    sqlite3* handle = nullptr;
    QStringList column;
    // Read-only mode does not create a missing file; the open fails and the list stays empty.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(handle, sql, -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                column << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    // Needed after a failed open too, since SQLite may still have allocated the handle. The
    // statement is finalized first, or the close would be refused.
    sqlite3_close(handle);
    return column;
}

QStringList fileState(const QString& path) {
    QStringList state;
    // A damaged file can give many integrity messages, so the first row at most is kept. A failed
    // query adds nothing and shortens the list.
    for (const char* sql : {"PRAGMA integrity_check", "SELECT COUNT(*) FROM Patients", "SELECT COUNT(*) FROM Measures"})
        state << firstColumnOf(path, sql).mid(0, 1);
    return state;
}

void createSeeded(const QString& path, db::Database& db) {
    db::CreateNewDatabase(path);
    ASSERT_EQ(db.open(path, db::OpenMode::Exclusive, QString()), 0);
    db::FillDefaultValues(db);
}

int addPatient(db::Database& db, const QString& name) {
    EXPECT_EQ(db.Execute("INSERT INTO Patients (GroupID, Name, ID, RaceID) VALUES (2, ?, 1, 1)", {name}), 0)
        << db.lastErrorText().toStdString();
    return static_cast<int>(db.lastInsertId());
}

int addMeasure(db::Database& db, const MeasureRow& row) {
    // SessionDate repeats MeasureDate while sessionOverride holds its nullptr default. An empty
    // QVariant has another type id, so it is bound as it is. The bound values must keep the order
    // of the question marks.
    const int rc = db.Execute(
        "INSERT INTO Measures (MeasureNumber, MeasureDate, SessionDate, PatientID, Eye, VTNSerialNumber, "
        "VTNSoftware, PCSoftware, QualityIndex, IOPCC, IOPG, CH, CRF, BestWeighted, Pressure, Applanation) "
        "VALUES (1, ?, ?, ?, ?, 'A1234', '1.0', '5.02', ?, ?, ?, ?, ?, ?, ?, ?)",
        {row.sessionDate,
         row.sessionOverride.typeId() == QMetaType::Nullptr ? QVariant(row.sessionDate) : row.sessionOverride, row.patientId, row.eye, row.ws, db::Single(row.iopcc),
         db::Single(row.iopg), db::Single(row.ch), db::Single(row.crf), row.best, row.pressure, row.applanation});
    EXPECT_EQ(rc, 0) << db.lastErrorText().toStdString();
    return static_cast<int>(db.lastInsertId());
}

void SeededFile::SetUp() {
    createSeeded(folder.file("vtn.mdb"), db);
    patient = addPatient(db, "Doe, Jane");
}

QVariant SeededFile::fieldOf(int measureId, const char* field) {
    return rowsOf(db, "SELECT * FROM Measures WHERE MeasureID = ?", {measureId}).field(field);
}

}  // namespace testing_db
