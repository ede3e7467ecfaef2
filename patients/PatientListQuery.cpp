#include "patients/PatientListQuery.h"

#include "database/engine/Database.h"
#include "database/engine/Statement.h"

#include <QDate>

namespace patients {

namespace {

const char* const SelectList =
    "SELECT Patients.PatientID, Patients.Name, Patients.ID, Patients.BirthDate, Patients.Sex, Races.Race, "
    "Groups.\"Group\", Patients.PF1, Patients.PF2, Groups.ReadOnly "
    "FROM (Patients INNER JOIN Races ON Patients.RaceID = Races.RaceID) "
    "INNER JOIN Groups ON Patients.GroupID = Groups.GroupID ";

const char* const OrderClauses[] = {
    "ORDER BY Patients.Name",      "ORDER BY Patients.BirthDate", "ORDER BY Patients.BirthDate DESC",
    "ORDER BY Patients.ID",        "ORDER BY Patients.ID DESC",
};

QString statementFor(bool allGroups, SortMode sortMode) {
    const int mode = static_cast<int>(sortMode);
    const char* order = OrderClauses[(mode >= 0 && mode <= 4) ? mode : 0];
    const char* where = allGroups ? "WHERE Groups.ReadOnly = 0 " : "WHERE Patients.GroupID = ? ";
    return QString::fromLatin1(SelectList) + QLatin1String(where) + QLatin1String(order);
}

}  // namespace

QVariant StoredDate(const QString& text) {
    if (text.size() < 10 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-')) return QVariant();
    bool okYear = false, okMonth = false, okDay = false;
    const QDate date(text.left(4).toInt(&okYear), text.mid(5, 2).toInt(&okMonth), text.mid(8, 2).toInt(&okDay));
    return okYear && okMonth && okDay && date.isValid() ? QVariant(date) : QVariant();
}

int QueryPatientList(db::Database& db, int groupId, SortMode sortMode, std::vector<PatientRow>& rows) {
    rows.clear();
    const bool allGroups = groupId == AllGroupsId;
    // One allocation for the whole result: growing a large list step by step
    // costs more than counting the patients first.
    db::Statement count(db, QStringLiteral("SELECT COUNT(*) FROM Patients"));
    if (count.next()) rows.reserve(static_cast<size_t>(count.value(0).toLongLong()));
    db::Statement st(db, statementFor(allGroups, sortMode));
    if (!allGroups) st.bind(1, groupId);
    while (st.next()) {
        rows.push_back(PatientRow{st.value(0), st.value(1), st.value(2), StoredDate(st.text(3)), st.value(4),
                                  st.value(5), st.value(6), st.value(7), st.value(8), st.value(9)});
    }
    if (st.error() != 0) {
        rows.clear();
        return st.error();
    }
    return 0;
}

}  // namespace patients
