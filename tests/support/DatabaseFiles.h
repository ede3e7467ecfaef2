#pragma once

#include "database/engine/Database.h"
#include "database/engine/Recordset.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>
#include <QString>
#include <QTemporaryDir>

namespace testing_db {

// A temporary folder holding the files of one test.
struct Folder {
    QTemporaryDir dir;
    QString file(const QString& name) const { return dir.filePath(name); }
};

QByteArray fileBytes(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);

// Writes `bytes` random bytes (the same at every run) over the middle of the
// file: damaged pages, as a failing disk or a stray write leaves them.
void damageMiddle(const QString& path, int bytes = 64 * 1024);

// The rows of a query that is expected to read; a failed read fails the test
// (with the engine's words) and gives an empty, closed recordset.
db::Recordset rowsOf(db::Database& db, const QString& sql, const QVariantList& params = {});

// The first column of every row the query reads from the file, as text, read
// apart from the program's layers; none when the file or the query fails.
QStringList firstColumnOf(const QString& path, const char* sql);

// What a file holds, read apart from the program's layers: "ok" from the
// engine's integrity check, then the number of patients and of measures.
QStringList fileState(const QString& path);

// A new file in the current layout with its seed rows, opened exclusively.
void createSeeded(const QString& path, db::Database& db);

// Adds a patient and returns its key.
int addPatient(db::Database& db, const QString& name);

// Adds a measure with the fields the measuring session always writes; returns its key.
struct MeasureRow {
    int patientId = 0;
    QVariant eye = "R";
    QDateTime sessionDate = QDateTime(QDate(2024, 3, 5), QTime(10, 15, 30));
    double ws = 0;
    double iopcc = 0, iopg = 0, ch = 0, crf = 0;
    bool best = false;
    QVariant sessionOverride = QVariant::fromValue(nullptr);  // set to a null QVariant for no SessionDate
    QString pressure = "1,2";
    QString applanation = "1,2";
};
int addMeasure(db::Database& db, const MeasureRow& row);

// Samples as the measuring window stores them: each value as text, a blank
// before a value that is not negative, joined by ",".
template <typename Samples>
QString sampleList(const Samples& samples) {
    QStringList parts;
    for (auto v : samples) parts << (v >= 0 ? QString(" %1").arg(v) : QString::number(v));
    return parts.join(",");
}

// A test on a new seeded file holding one patient; `when` is a session time.
struct SeededFile : ::testing::Test {
    Folder folder;
    db::Database db;
    int patient = 0;
    QDateTime when = QDateTime(QDate(2024, 3, 5), QTime(10, 15, 30));
    void SetUp() override;
    // The stored row of a measure, field by field.
    QVariant fieldOf(int measureId, const char* field);
};

}  // namespace testing_db
