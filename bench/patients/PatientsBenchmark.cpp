// Times the patient list over a file of many patients: the first fill of "All"
// as the list loads; a showing while the file is unchanged, which keeps the
// rows it holds; a showing after one patient changed, which reads the list
// afresh; and New Patient's database work (number allocation, both duplicate
// scans, the insert). Usage: bench_patients [patients] (default 50000).
// Floor: the list's own query for "All" (the rows in the order they were
// entered, which the list then sorts itself), run in this process on the open
// connection, every row stepped and each column read. For reference it also
// prints the same rows ordered by name by the engine. The floors and the
// showings are each the fastest of five rounds; the first fill happens once.
// Targets: the first fill under 300 ms, each showing under 100 ms, New
// Patient's work under 100 ms. Each answer is checked: "All" lists every
// patient, a showing after a change lists the changed text, and New Patient's
// work allocates the next number, finds no duplicate and adds the patient.

#include "bench/BenchSupport.h"
#include "core/AppContext.h"
#include "core/DateFormat.h"
#include "core/FormRegistry.h"
#include "core/LocaleFormats.h"
#include "core/Prompts.h"
#include "database/Schema.h"
#include "database/engine/Database.h"
#include "database/engine/Statement.h"
#include "database/engine/Transaction.h"
#include "patients/CachedPatientList.h"
#include "patients/PatientNumbers.h"
#include "patients/PatientRecords.h"
#include "patients/windows/PatientTableModel.h"
#include "patients/windows/frmSelectPatient.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int Rounds = 5;

bool fill(db::Database& db, int patients) {
    db::Transaction tx(db);
    for (const char* g : {"Clinic", "Research", "Ward 3"})
        db.Execute(QStringLiteral("INSERT INTO Groups (\"Group\") VALUES (?)"), {QString::fromLatin1(g)});
    db::Statement insert(db, QStringLiteral("INSERT INTO Patients (Name, ID, GroupID, BirthDate, Sex, RaceID, PF1) "
                                            "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    const QStringList last{"Smith", "Jones", "Brown", "Garcia", "Miller", "Davis", "Wilson", "Moore"};
    for (int i = 0; i < patients; ++i) {
        insert.reset();
        const QString name = QStringLiteral("%1%2, Pat%3").arg(last[i % last.size()]).arg(i / 97).arg(i % 97);
        const QDate birth = QDate(1930, 1, 1).addDays((i * 37) % 30000);
        if (insert.bindAll({name, i + 1, 2 + i % 4, birth, i % 2 == 0, 1 + i % 5, QStringLiteral("field %1").arg(i)})
                .run() != 0)
            return false;
    }
    return tx.commit() == 0;
}

double millisecondsOf(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

void report(const char* what, double ms, double floorMs, double target) {
    std::printf("%-34s %8.1f ms  ratio %5.2f  (target < %.0f ms)%s\n", what, ms, ms / floorMs, target,
                ms < target ? "" : "  MISSED");
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int patients = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50000;
    const QString folder = bench::scratchFolder();
    const QString path = folder + QStringLiteral("/bench.mdb");
    db::CreateNewDatabase(path);
    db::Database db;
    if (db.open(path, db::OpenMode::Exclusive, QString()) != 0) return 1;
    db::FillDefaultValues(db);
    if (!fill(db, patients)) return 1;

    app::AppContext context;
    context.UserDataFolder = folder + "/";
    context.SharedDataFolder = folder + "/";
    context.bPatientListDirty = false;
    patients::CachedPatientList cache;
    app::FormRegistry forms;
    frmSelectPatient list(db, context, app::prompts(), forms, cache);
    const double first = millisecondsOf([&] { list.load(); });
    const int rows = list.listModel()->rowCount();
    bench::checkEqual(rows, patients, QStringLiteral("rows in \"All\" after the first fill"));
    const auto showAgain = [&] {
        list.hide();
        return millisecondsOf([&] { list.show(); });
    };
    const double unchanged = bench::fastestOf(Rounds, showAgain);
    // Each round changes one patient's second data field, then checks that
    // the showing lists the new text.
    const int changed = patients / 2 + 1;
    int round = 0;
    bool seen = true;
    const double afterChange = bench::fastestOf(Rounds, [&] {
        const QString text = QStringLiteral("changed %1").arg(++round);
        db.Execute(QStringLiteral("UPDATE Patients SET PF2 = ? WHERE PatientID = ?"), {text, changed});
        const double ms = showAgain();
        PatientTableModel* model = list.listModel();
        seen = seen && model->text(model->rowOfPatient(changed), PatientTableModel::ColPF2) == text;
        return ms;
    });
    bench::check(seen, QStringLiteral("a showing after a change did not list the changed text"));

    const auto shortDate = [](const QDate& d) {
        return app::FormatDate(QDateTime(d, QTime(0, 0)), app::GetShortDatePattern());
    };
    db::ReadResult<patients::NumberAllocation> number;
    db::ReadResult<bool> duplicate;
    int inserted = -1;
    const double newPatient = millisecondsOf([&] {
        number = patients::AllocatePatientNumber(db);
        duplicate = patients::NameAndBirthDateExist(db, QStringLiteral("Nobody"), QDate(2020, 2, 2), shortDate);
        patients::PatientFields fields;
        fields.lastName = QStringLiteral("Nobody");
        fields.firstName = QStringLiteral("New");
        fields.groupId = 2;
        fields.raceId = 1;
        fields.birthDate = QDate(2020, 2, 2);
        fields.number = QVariant::fromValue(number.value.number);
        int id = 0;
        inserted = patients::InsertPatient(db, fields, QStringLiteral(" - "), id);
    });
    bench::check(number.ok() && !number.value.full, QStringLiteral("New Patient allocated no number"));
    bench::checkEqual(number.value.number, patients + 1, QStringLiteral("the number New Patient allocated"));
    bench::check(duplicate.ok() && !duplicate.value, QStringLiteral("New Patient found a duplicate of a new name"));
    bench::checkEqual(inserted, 0, QStringLiteral("InsertPatient's error number"));
    bench::checkEqual(bench::countOf(db, QStringLiteral("SELECT COUNT(*) FROM Patients WHERE ID = ?"), {patients + 1}),
                      1, QStringLiteral("patients stored with the new number"));
    const QString listQuery = patients::PatientListReadStatement(patients::AllGroupsId);
    const QString orderedQuery = patients::PatientListStatement(patients::AllGroupsId, patients::SortMode::ByName);
    const double floor = bench::fastestOf(Rounds, [&] { return bench::querySeconds(db, listQuery) * 1000; });
    const double ordered = bench::fastestOf(Rounds, [&] { return bench::querySeconds(db, orderedQuery) * 1000; });
    std::printf("%d patients, %d rows in \"All\"\n", patients, rows);
    std::printf("the list's query: %s\n", qPrintable(listQuery));
    std::printf("floor, the list's query on the open connection %8.1f ms\n", floor);
    std::printf("(the same rows ordered by name by the engine     %8.1f ms)\n", ordered);
    report("first fill of \"All\" (load)", first, floor, 300);
    report("showing, file unchanged (rows kept)", unchanged, floor, 100);
    report("showing after one change (read)", afterChange, floor, 100);
    std::printf("New Patient's database work        %8.1f ms  (target < 100)\n", newPatient);
    bench::printPeakMemory();
    return 0;
}
