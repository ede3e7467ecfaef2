#pragma once

#include "patients/Groups.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

namespace db { class Database; }

namespace patients {

// What the patient editor gives for one patient. The name is stored as the
// last name, ", " and the first name, each trimmed, cut to 255 characters.
struct PatientFields {
    QString lastName;
    QString firstName;
    bool male = true;
    int groupId = 0;
    int raceId = 0;
    QDate birthDate;
    QVariant number;  // the Patient Number; null when none
    QString pf1;
    QString pf2;
};

QString DisplayName(const QString& lastName, const QString& firstName);

// A stored name split at its first comma: all of it is the last name when it
// holds none; else the first name starts after the blank that follows the comma.
void SplitDisplayName(const QString& name, QString& lastName, QString& firstName);

// A stored patient row as read, each field possibly null: nothing when there is
// no such patient; a failed read gives nothing and the engine's error.
struct StoredPatient {
    QVariant Name, Sex, GroupID, RaceID, BirthDate, ID, PF1, PF2;
};
db::ReadResult<std::optional<StoredPatient>> ReadPatient(db::Database& db, int patientId);

// Adds a patient with its practice location; newId receives its PatientID.
// Returns 0 or the engine's number (nothing added).
int InsertPatient(db::Database& db, const PatientFields& fields, const QString& location, int& newId);
// Rewrites name, sex, race, birth date, number, group and data fields; the
// location and notes stay.
int UpdatePatient(db::Database& db, int patientId, const PatientFields& fields);

// Moves every measure of source to target and removes source, in one
// transaction: on a failure nothing changes. Returns 0 or the engine's number.
int MergePatient(db::Database& db, int sourceId, int targetId);
// Removes a patient with its measures, in one transaction.
int DeletePatient(db::Database& db, int patientId);

// True when some stored patient has this Patient Number; a failed read gives
// the engine's error, never an answer.
db::ReadResult<bool> PatientNumberUsed(db::Database& db, qint64 number);

// The new-patient warning's two independent scans: some stored name's part before
// its first comma equals the last name (trimmed, any case), and some stored birth
// date reads the same as the given one in the short-date form. True when both
// found a match, perhaps on different patients. A read that fails part way
// gives the engine's error, never "no match".
using ShortDateText = std::function<QString(const QDate&)>;
db::ReadResult<bool> NameAndBirthDateExist(db::Database& db, const QString& lastName, const QDate& birthDate,
                           const ShortDateText& shortDate);

// Every patient of every group, ordered by name.
NamedEntries ReadAllPatients(db::Database& db);

}  // namespace patients
