#include "patients/PatientListQuery.h"

#include "database/engine/Database.h"
#include "database/engine/Statement.h"

#include <algorithm>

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

}  // namespace

QString PatientListStatement(int groupId, SortMode sortMode) {
    const bool allGroups = groupId == AllGroupsId;
    const int mode = static_cast<int>(sortMode);
    const char* order = OrderClauses[(mode >= 0 && mode <= 4) ? mode : 0];
    const char* where = allGroups ? "WHERE Groups.ReadOnly = 0 " : "WHERE Patients.GroupID = ? ";
    return QString::fromLatin1(SelectList) + QLatin1String(where) + QLatin1String(order);
}

void PatientRow::setTexts(const QString& name, const QString& pf1, const QString& pf2) {
    const QString* parts[] = {&name, &pf1, &pf2};
    texts_.clear();
    texts_.reserve(name.size() + pf1.size() + pf2.size());
    for (std::size_t i = 0; i < lengths_.size(); ++i) {
        lengths_[i] = parts[i]->isNull() ? -1 : static_cast<int>(parts[i]->size());
        texts_ += *parts[i];
    }
}

QString PatientRow::part(int index) const {
    const int length = lengths_[static_cast<std::size_t>(index)];
    if (length < 0) return QString();
    int start = 0;
    for (int i = 0; i < index; ++i) start += std::max(0, lengths_[static_cast<std::size_t>(i)]);
    return length == 0 ? QStringLiteral("") : texts_.mid(start, length);
}

QStringView PatientRow::nameView() const { return QStringView(texts_).left(std::max(0, lengths_[0])); }

QDate StoredDate(QStringView text) {
    if (text.size() < 10 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-')) return QDate();
    auto number = [&](int from, int count) {
        int value = 0;
        for (int i = from; i < from + count; ++i) {
            const int digit = text[i].digitValue();
            if (digit < 0) return -1;
            value = value * 10 + digit;
        }
        return value;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    if (year < 0 || month < 0 || day < 0) return QDate();
    const QDate date(year, month, day);
    return date.isValid() ? date : QDate();
}

namespace {

// One copy of each race and group text for the whole list: a practice has a
// handful of them and many patients.
class SharedTexts {
public:
    QString operator()(const QString& text) {
        if (text.isNull()) return text;
        for (const QString& kept : kept_)
            if (kept == text) return kept;
        kept_.push_back(text);
        return text;
    }

private:
    std::vector<QString> kept_;
};

PatientRow readRow(const db::Statement& st, SharedTexts& shared) {
    PatientRow r;
    r.PatientID = st.value(0).toInt();
    r.setTexts(st.isNull(1) ? QString() : st.text(1), st.isNull(7) ? QString() : st.text(7),
               st.isNull(8) ? QString() : st.text(8));
    if (!st.isNull(2)) r.ID = st.value(2).toInt();
    r.BirthDate = StoredDate(st.text(3));
    r.Sex = st.value(4).toBool();
    r.Race = shared(st.isNull(5) ? QString() : st.text(5));
    r.Group = shared(st.isNull(6) ? QString() : st.text(6));
    r.ReadOnly = st.value(9).toBool();
    return r;
}

}  // namespace

int QueryPatientList(db::Database& db, int groupId, SortMode sortMode, std::vector<PatientRow>& rows) {
    rows.clear();
    const bool allGroups = groupId == AllGroupsId;
    // One allocation for the whole result: growing a large list step by step
    // costs more than counting the patients first. A list read again keeps
    // the room of the last one.
    db::Statement count(db, QStringLiteral("SELECT COUNT(*) FROM Patients"));
    if (count.next()) rows.reserve(static_cast<size_t>(count.value(0).toLongLong()));
    db::Statement st(db, PatientListStatement(groupId, sortMode));
    if (!allGroups) st.bind(1, groupId);
    SharedTexts shared;
    while (st.next()) rows.push_back(readRow(st, shared));
    if (st.error() != 0) {
        rows.clear();
        return st.error();
    }
    return 0;
}

}  // namespace patients
