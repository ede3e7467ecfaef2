/*
 * Builds and runs the SQL that reads, adds, changes, merges and removes rows of the Patients
 * table. Reads step a Statement and hand what they found to ResultOf together with the statement,
 * so rows and error travel in one result; writes give back the engine's number, 0 for success.
 * Insert and update share the value list made by editedValues, and merge and delete share one
 * transaction helper. Nothing is kept between calls.
 */
#include "patients/PatientRecords.h"

#include "database/engine/Database.h"
#include "database/engine/Statement.h"
#include "database/engine/Transaction.h"
#include "patients/PatientListQuery.h"

#include <QSet>

namespace patients {

namespace {

constexpr int NameLength = 255;

// The order must match the columns of both the INSERT and the UPDATE below, since values meet
// their question marks by position: eight here, and each caller appends its own ninth. An invalid
// birth date is stored as null.
QVariantList editedValues(const PatientFields& f) {
    return {DisplayName(f.lastName, f.firstName), f.male, f.groupId, f.raceId,
            f.birthDate.isValid() ? QVariant(f.birthDate.startOfDay()) : QVariant(),
            f.number, f.pf1, f.pf2};
}

// Runs the statements in one transaction; the first failure rolls all back.
int inOneTransaction(db::Database& db, const std::vector<std::pair<const char*, QVariantList>>& steps) {
    db::Transaction transaction(db);
    if (transaction.error() != 0) return transaction.error();
    for (const auto& [sql, values] : steps) {
        const int rc = db.Execute(QString::fromLatin1(sql), values);
        // Leaving before commit is what undoes the steps already run, for instance the moved
        // measures when the delete after them fails.
        if (rc != 0) return rc;
    }
    return transaction.commit();
}

}  // namespace

// The cut counts the whole text: a last name of 250 characters plus the comma and blank leaves
// room for 3 characters of the first name.
QString DisplayName(const QString& lastName, const QString& firstName) {
    return (lastName.trimmed() + QStringLiteral(", ") + firstName.trimmed()).left(NameLength);
}

void SplitDisplayName(const QString& name, QString& lastName, QString& firstName) {
    const qsizetype comma = name.indexOf(QLatin1Char(','));
    if (comma < 0) {
        lastName = name;
        firstName.clear();
        return;
    }
    lastName = name.left(comma);
    // "Smith, Anna" has its comma at 5, so the first name starts at 7. With nothing there, as in
    // "Smith,", mid gives an empty string.
    firstName = name.mid(comma + 2);
}

db::ReadResult<std::optional<StoredPatient>> ReadPatient(db::Database& db, int patientId) {
    db::Statement st(db, QStringLiteral("SELECT Name, Sex, GroupID, RaceID, BirthDate, ID, PF1, PF2 "
                                        "FROM Patients WHERE PatientID = ?"));
    st.bind(1, patientId);
    std::optional<StoredPatient> patient;
    if (st.next())
        patient = StoredPatient{st.value(0), st.value(1), st.value(2), st.value(3),
                                st.value(4), st.value(5), st.value(6), st.value(7)};
    return db::ResultOf(st, std::move(patient));
}

int InsertPatient(db::Database& db, const PatientFields& fields, const QString& location, int& newId) {
    QVariantList values = editedValues(fields);
    values << location;
    const int rc = db.Execute(QStringLiteral("INSERT INTO Patients (Name, Sex, GroupID, RaceID, BirthDate, ID, "
                                             "PF1, PF2, Location) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                              values);
    // The id is read only after a successful insert; on failure newId becomes 0, not some earlier
    // insert's id.
    newId = rc == 0 ? static_cast<int>(db.lastInsertId()) : 0;
    return rc;
}

int UpdatePatient(db::Database& db, int patientId, const PatientFields& fields) {
    QVariantList values = editedValues(fields);
    values << patientId;
    return db.Execute(QStringLiteral("UPDATE Patients SET Name = ?, Sex = ?, GroupID = ?, RaceID = ?, "
                                     "BirthDate = ?, ID = ?, PF1 = ?, PF2 = ? WHERE PatientID = ?"),
                      values);
}

// Measures move to the target before the source row goes, so none is left pointing at a removed
// patient.
int MergePatient(db::Database& db, int sourceId, int targetId) {
    return inOneTransaction(db, {{"UPDATE Measures SET PatientID = ? WHERE PatientID = ?", {targetId, sourceId}},
                                 {"DELETE FROM Patients WHERE PatientID = ?", {sourceId}}});
}

int DeletePatient(db::Database& db, int patientId) {
    return inOneTransaction(db, {{"DELETE FROM Patients WHERE PatientID = ?", {patientId}}});
}

db::ReadResult<bool> PatientNumberUsed(db::Database& db, qint64 number) {
    db::Statement st(db, QStringLiteral("SELECT 1 FROM Patients WHERE ID = ? LIMIT 1"));
    st.bind(1, number);
    const bool used = st.next();
    return db::ResultOf(st, used);
}

db::ReadResult<bool> NameAndBirthDateExist(db::Database& db, const QString& lastName, const QDate& birthDate,
                           const ShortDateText& shortDate) {
    const QString wantedName = lastName.trimmed().toUpper();
    // Dates are compared as formatted text, not in SQL, because two dates can read the same: with
    // a two-digit year pattern, 1924 and 2024 match.
    const QString wantedDate = shortDate(birthDate);
    bool nameFound = false;
    bool dateFound = false;
    QSet<QDate> seenDates;
    db::Statement st(db, QStringLiteral("SELECT Name, BirthDate FROM Patients"));
    while (st.next() && !(nameFound && dateFound)) {
        if (!nameFound && !st.isNull(0)) {
            const QString name = st.text(0);
            const qsizetype comma = name.indexOf(QLatin1Char(','));
            nameFound = comma >= 0 && name.left(comma).toUpper() == wantedName;
        }
        if (!dateFound) {
            const QDate date = StoredDate(st.text(1));
            // A short date shows the day and the month, so only dates sharing both
            // can read the same; each such date is formatted once.
            if (date.isValid() && date.day() == birthDate.day() && date.month() == birthDate.month() &&
                !seenDates.contains(date)) {
                seenDates.insert(date);
                dateFound = shortDate(date) == wantedDate;
            }
        }
    }
    return db::ResultOf(st, nameFound && dateFound);
}

NamedEntries ReadAllPatients(db::Database& db) {
    std::vector<NamedEntry> entries;
    db::Statement st(db, QStringLiteral("SELECT PatientID, Name FROM Patients ORDER BY Name"));
    while (st.next()) entries.push_back({st.text(1), st.value(0).toInt()});
    return db::ResultOf(st, std::move(entries));
}

}  // namespace patients
