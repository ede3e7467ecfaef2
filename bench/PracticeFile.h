#pragma once

// A practice's database file for the review and statistics benchmarks: many
// patients in three groups (one read-only) with a sex and a race (a few with a
// race the Races table lacks), sessions of four measures per eye, one best
// measure per session and eye, realistic samples, waveform values and session
// averages. The first patient takes every 50th session, so a file of 100,000
// measures gives that patient 2,000 of them, spread through the file as a
// regular patient's visits are.

#include "bench/BenchSupport.h"
#include "database/Schema.h"
#include "database/engine/Transaction.h"
#include "database/engine/Values.h"

#include <QDateTime>
#include <QFileInfo>
#include <vector>

namespace bench {

inline constexpr int kMeasuresPerSession = 8;
inline constexpr int kBenchPatientEvery = 50;  // sessions

// The 37 waveform values of a measure as stored text, moved a little per measure.
inline QString waveformValueText(int measure) {
    QStringList values;
    for (int k = 0; k < 37; ++k) values << QString::number(0.25 + k * 0.5 + (measure % 7) * 0.01, 'f', 3);
    return values.join(QLatin1Char(','));
}

inline std::vector<qint64> addPracticePatients(db::Database& db, int patients) {
    std::vector<int> groups;
    for (const char* name : {"Clinic", "Research", "Archive"}) {
        db.Execute(QStringLiteral("INSERT INTO Groups ([Group], ReadOnly) VALUES (?, ?)"),
                   {QString::fromLatin1(name), QByteArray(name) == "Archive"});
        groups.push_back(static_cast<int>(db.lastInsertId()));
    }
    std::vector<qint64> ids;
    db::Statement insert(db, QStringLiteral("INSERT INTO Patients (Name, ID, GroupID, BirthDate, Sex, RaceID) "
                                            "VALUES (?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < patients; ++i) {
        insert.reset();
        const QString name = i == 0 ? QStringLiteral("Bench, Mark") : QStringLiteral("Patient%1, Test").arg(i, 5, 10, QLatin1Char('0'));
        const int group = i == 0 ? groups[0] : groups[static_cast<size_t>(i % 10 == 9 ? 2 : i % 2)];
        const int race = i % 23 == 22 ? 99 : 1 + i % 5;  // 99: no such race
        if (insert.bindAll({name, i + 1, group, QDate(1940, 1, 1).addDays(i * 37 % 25000), i % 2 == 0 ? -1 : 0, race})
                .run() != 0)
            return {};
        ids.push_back(db.lastInsertId());
    }
    return ids;
}

// Fills a new seeded file; the first patient's key, 0 on failure.
inline qint64 fillPracticeFile(db::Database& db, int measures) {
    QRandomGenerator noise(20241214);
    db::Transaction tx(db);
    const std::vector<qint64> patients = addPracticePatients(db, std::max(2, measures / 20));
    if (patients.empty()) return 0;
    const auto reading = testing_support::syntheticReading(0);
    const QDateTime start(QDate(2019, 1, 7), QTime(8, 0, 0));
    const bool filled = insertRows(db, QStringLiteral(
        "INSERT INTO Measures (MeasureNumber, MeasureDate, SessionDate, PatientID, Eye, VTNSerialNumber, "
        "VTNSoftware, PCSoftware, VTN_Generation, BestWeighted, IOPG, IOPCC, CH, CRF, QualityIndex, TimeIn, "
        "TimeOut, Pressure, Applanation, Indexes, IA_IOPCC, IA_IOPG, IA_CH, IA_CRF, IA_WS, SA_IOPCC, SA_IOPG, "
        "SA_CH, SA_CRF, SA_WS) VALUES (?, ?, ?, ?, ?, 'A1234', '2.3', '5.02', 'K7', ?, ?, ?, ?, ?, ?, 7.5, 20.0, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        measures, [&](int i) -> QVariantList {
            const int session = i / kMeasuresPerSession, k = i % kMeasuresPerSession;
            const qint64 owner = session % kBenchPatientEvery == 0
                                     ? patients[0]
                                     : patients[1 + static_cast<size_t>(session) % (patients.size() - 1)];
            const QDateTime sessionDate = start.addSecs(7200LL * session);
            const double iopg = 9 + (i * 37 % 300) / 10.0, ch = 6 + (i * 13 % 120) / 10.0;
            const double ws = (i * 7 % 101) / 10.0;
            QVariantList v{k % 4 + 1, sessionDate.addSecs(20LL * k), sessionDate, owner, k < 4 ? "R" : "L",
                           k % 4 == 1, db::Single(iopg), db::Single(iopg + 1.5), db::Single(ch),
                           db::Single(ch + 0.8), db::Single(ws), noisySampleList(reading.pressure, noise),
                           noisySampleList(reading.applanation, noise), waveformValueText(i)};
            for (double a : {iopg + 1.4, iopg, ch, ch + 0.7, ws, iopg + 1.3, iopg - 0.1, ch + 0.1, ch + 0.9, ws})
                v << db::Single(a);
            return v;
        });
    if (!filled || tx.commit() != 0) return 0;
    return patients[0];
}

// The file bench.mdb in the folder, made and filled when it is not there yet.
// The first patient's key, 0 when the file could not be made.
inline qint64 practiceFile(const QString& path, int measures) {
    if (!QFileInfo::exists(path)) {
        db::CreateNewDatabase(path);
        db::Database db;
        if (db.open(path, db::OpenMode::Exclusive, QString()) != 0) return 0;
        db::FillDefaultValues(db);
        QElapsedTimer clock;
        clock.start();
        const qint64 first = fillPracticeFile(db, measures);
        std::printf("(%d measures written in %.1f s)\n", measures, clock.elapsed() / 1000.0);
        return first;
    }
    db::Database db;
    if (db.open(path, db::OpenMode::Exclusive, QString()) != 0) return 0;
    db::Statement st(db, QStringLiteral("SELECT PatientID FROM Patients WHERE Name = 'Bench, Mark'"));
    return st.next() ? st.value(0).toLongLong() : 0;
}

// Window benchmarks draw offscreen unless a platform is chosen; call before the
// application is made.
inline void drawOffscreenUnlessChosen() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

// What a practice-file benchmark works on: its arguments, bench.mdb in their
// folder (made and filled when it is not there yet) and the first patient's
// key, 0 when the file could not be made.
struct PracticeRun {
    Arguments args;
    QString path;
    qint64 patient = 0;
};

inline PracticeRun startPracticeRun(int argc, char** argv) {
    PracticeRun run;
    run.args = argumentsOf(argc, argv);
    run.path = run.args.folder + QStringLiteral("/bench.mdb");
    run.patient = practiceFile(run.path, run.args.measures);
    return run;
}

}  // namespace bench
