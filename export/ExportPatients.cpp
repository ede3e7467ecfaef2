/*
 * Reads what the export wizard's patient page shows: the entries of its group, race and sex
 * filters, and the patients those filters let through. The group and race lists share one reader
 * that puts an "All" entry in front; the sex list is fixed and needs no database.
 * ListExportPatients builds its query from the filters that are set. A database error travels back
 * in the ReadResult beside the value.
 */
#include "export/ExportPatients.h"

#include "core/DateFormat.h"
#include "core/LocaleFormats.h"
#include "database/engine/Database.h"
#include "database/engine/Statement.h"

#include <QDateTime>

namespace exporting {

namespace {

db::ReadResult<std::vector<FilterEntry>> entriesOf(db::Database& db, const QString& sql, int allData,
                                                   bool skipAllName) {
    const FilterEntry all{QStringLiteral("All"), allData};
    std::vector<FilterEntry> entries{all};
    db::Statement st(db, sql);
    while (st.next()) {
        if (st.isNull(1)) continue;
        const QString name = st.value(1).toString();
        // A stored group named "ALL" or "all" would otherwise stand as a second entry beside the
        // fixed one.
        if (skipAllName && name.compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0) continue;
        entries.push_back({name, st.value(0).toInt()});
    }
    // Rows gathered before a failure are dropped, so a caller gets the complete list or just
    // "All", not a part of it.
    if (st.error() != 0) return {{all}, st.error(), st.errorText()};
    return {std::move(entries), 0, {}};
}

}  // namespace

db::ReadResult<std::vector<FilterEntry>> ExportGroupEntries(db::Database& db) {
    return entriesOf(db, QStringLiteral("SELECT GroupID, [Group] FROM Groups WHERE ReadOnly = 0 ORDER BY [Group]"),
                     1, true);
}

db::ReadResult<std::vector<FilterEntry>> ExportRaceEntries(db::Database& db) {
    return entriesOf(db, QStringLiteral("SELECT RaceID, Race FROM Races ORDER BY Race"), -1, false);
}

std::vector<FilterEntry> ExportSexEntries() {
    // "All" and "Male" share -1, so the number cannot tell them apart; a caller must go by the
    // position, where 0 is "All".
    return {{QStringLiteral("All"), -1}, {QStringLiteral("Male"), -1}, {QStringLiteral("Female"), 0}};
}

db::ReadResult<std::vector<ExportPatientRow>> ListExportPatients(db::Database& db, const PatientFilter& filter) {
    std::vector<ExportPatientRow> rows;
    // The inner joins leave out patients whose race or group has no row. WHERE 1 = 1 lets each
    // condition below start with AND, whichever filters are set.
    QString sql = QStringLiteral(
        "SELECT Patients.PatientID, Patients.Name, Patients.ID, Patients.BirthDate, Patients.Sex, Races.Race, "
        "Groups.[Group] FROM (Patients INNER JOIN Races ON Patients.RaceID = Races.RaceID) "
        "INNER JOIN Groups ON Patients.GroupID = Groups.GroupID WHERE 1 = 1");
    // Filled in the same order as the question marks are added to the text, since the values are
    // bound by position.
    QVariantList values;
    if (filter.sex) {
        sql += QStringLiteral(" AND Patients.Sex = ?");
        values << *filter.sex;
    }
    if (filter.raceId) {
        sql += QStringLiteral(" AND Patients.RaceID = ?");
        values << *filter.raceId;
    }
    if (filter.groupId) {
        sql += QStringLiteral(" AND Patients.GroupID = ?");
        values << *filter.groupId;
    } else {
        sql += QStringLiteral(" AND Groups.ReadOnly = 0");
    }
    sql += QStringLiteral(" ORDER BY Patients.Name");
    db::Statement st(db, sql);
    st.bindAll(values);
    const QString datePattern = app::GetShortDatePatternYY();
    while (st.next()) {
        if (st.isNull(1)) continue;
        ExportPatientRow row;
        row.patientId = st.value(0).toInt();
        row.name = st.value(1).toString();
        // A null ID shows as empty text; converted like the others it would read as 0.
        row.id = st.isNull(2) ? QString() : QString::number(st.value(2).toLongLong());
        const QDateTime birth = st.value(3).toDateTime();
        row.birthDate = birth.isValid() ? app::FormatDate(birth, datePattern) : QString();
        row.male = st.value(4).toBool();
        row.sex = row.male ? QStringLiteral("Male") : QStringLiteral("Female");
        row.race = st.value(5).toString();
        row.group = st.value(6).toString();
        rows.push_back(std::move(row));
    }
    return db::ResultOf(st, std::move(rows));
}

}  // namespace exporting
