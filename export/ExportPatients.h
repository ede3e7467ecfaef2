#pragma once

#include "database/engine/ReadResult.h"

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
// "ALL", by name. A failed read gives only "All", which needs no read, with
// the read's error.
db::ReadResult<std::vector<FilterEntry>> ExportGroupEntries(db::Database& db);
// "All" (-1), then every race by name; a failed read as for the groups.
db::ReadResult<std::vector<FilterEntry>> ExportRaceEntries(db::Database& db);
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
// left out. A missing birth date shows empty. A failed read gives none.
db::ReadResult<std::vector<ExportPatientRow>> ListExportPatients(db::Database& db, const PatientFilter& filter);

}  // namespace exporting
