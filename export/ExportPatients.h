#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace db { class Database; }

namespace exporting {

// An entry of one of the wizard's filter lists: its text and its number (a
// group's or race's id, or the stored value of the sex flag).
struct FilterEntry {
    QString text;
    int data = 0;
};

// "All" (1), then every group that is not read-only and not itself named
// "ALL", by name. A failed query leaves only "All"; error receives its number.
std::vector<FilterEntry> ExportGroupEntries(db::Database& db, int* error = nullptr);
// "All" (-1), then every race by name.
std::vector<FilterEntry> ExportRaceEntries(db::Database& db, int* error = nullptr);
// "All" (-1), "Male" (-1), "Female" (0).
std::vector<FilterEntry> ExportSexEntries();

// The chosen filters: nothing for "All". "All" groups leaves out the patients
// of read-only groups.
struct PatientFilter {
    std::optional<int> sex;
    std::optional<int> raceId;
    std::optional<int> groupId;
};

// One row of the wizard's patient list.
struct ExportPatientRow {
    int patientId = 0;
    QString name, id, birthDate, sex, race, group;
    bool male = false;
};

// The patients the filters let through, by name; patients without a name are
// left out. A missing birth date shows empty. 0, or the query's error number.
int ListExportPatients(db::Database& db, const PatientFilter& filter, std::vector<ExportPatientRow>& rows);

}  // namespace exporting
