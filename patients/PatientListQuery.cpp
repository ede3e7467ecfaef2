#include "patients/PatientListQuery.h"

#include "database/engine/ColumnOrder.h"
#include "database/engine/Database.h"
#include "database/engine/Statement.h"

#include "core/StoredDateText.h"

#include <QStringDecoder>
#include <algorithm>

namespace patients {

namespace {

const char* const SelectList =
    "SELECT Patients.PatientID, Patients.Name, Patients.ID, Patients.BirthDate, Patients.Sex, Races.Race, "
    "Groups.\"Group\", Patients.PF1, Patients.PF2, Groups.ReadOnly "
    "FROM (Patients INNER JOIN Races ON Patients.RaceID = Races.RaceID) "
    "INNER JOIN Groups ON Patients.GroupID = Groups.GroupID ";

enum Column { ColPatientID, ColName, ColID, ColBirthDate, ColSex, ColRace, ColGroup, ColPF1, ColPF2, ColReadOnly };

// The key of each order: the column, how its texts compare (Name is a text
// field, compared without regard to case; the others are numbers and dates)
// and the direction.
struct OrderKey {
    const char* clause;
    Column column;
    db::ColumnOrder::Collation collation;
    bool descending;
};
const OrderKey OrderKeys[] = {
    {"ORDER BY Patients.Name", ColName, db::ColumnOrder::Collation::NoCase, false},
    {"ORDER BY Patients.BirthDate", ColBirthDate, db::ColumnOrder::Collation::Binary, false},
    {"ORDER BY Patients.BirthDate DESC", ColBirthDate, db::ColumnOrder::Collation::Binary, true},
    {"ORDER BY Patients.ID", ColID, db::ColumnOrder::Collation::Binary, false},
    {"ORDER BY Patients.ID DESC", ColID, db::ColumnOrder::Collation::Binary, true},
};

const OrderKey& orderKeyOf(SortMode sortMode) {
    const int mode = static_cast<int>(sortMode);
    return OrderKeys[(mode >= 0 && mode <= 4) ? mode : 0];
}

QString selectFor(int groupId, const char* order) {
    const char* where = groupId == AllGroupsId ? "WHERE Groups.ReadOnly = 0 " : "WHERE Patients.GroupID = ? ";
    return QString::fromLatin1(SelectList) + QLatin1String(where) + QLatin1String(order);
}

}  // namespace

QString PatientListStatement(int groupId, SortMode sortMode) { return selectFor(groupId, orderKeyOf(sortMode).clause); }

QString PatientListReadStatement(int groupId) { return selectFor(groupId, "ORDER BY Patients.PatientID"); }

void PatientRow::setTexts(QByteArrayView name, QByteArrayView pf1, QByteArrayView pf2) {
    const QByteArrayView parts[] = {name, pf1, pf2};
    // UTF-8 never takes fewer bytes than UTF-16 takes units: one piece of
    // memory of the bytes' size holds all three, cut to size at the end.
    texts_.resize(name.size() + pf1.size() + pf2.size());
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QChar* const start = texts_.data();
    QChar* out = start;
    for (std::size_t i = 0; i < lengths_.size(); ++i) {
        if (parts[i].isNull()) {
            lengths_[i] = -1;
            continue;
        }
        QChar* const end = utf8.appendToBuffer(out, parts[i]);
        lengths_[i] = static_cast<int>(end - out);
        out = end;
    }
    texts_.truncate(out - start);
}

QString PatientRow::part(int index) const {
    const int length = lengths_[static_cast<std::size_t>(index)];
    if (length < 0) return QString();
    int start = 0;
    for (int i = 0; i < index; ++i) start += std::max(0, lengths_[static_cast<std::size_t>(i)]);
    return length == 0 ? QStringLiteral("") : texts_.mid(start, length);
}

QStringView PatientRow::nameView() const { return QStringView(texts_).left(std::max(0, lengths_[0])); }

QDate StoredDate(QStringView text) { return app::StoredDatePart(text); }
QDate StoredDate(QByteArrayView text) { return app::StoredDatePart(text); }

namespace {

// One copy of each race and group text for the whole list: a practice has a
// handful of them and many patients. Found by the file's bytes, so a row makes
// no text of its own.
class SharedTexts {
public:
    QString operator()(QByteArrayView bytes) {
        if (bytes.isNull()) return QString();
        for (const auto& [keptBytes, kept] : kept_)
            if (keptBytes == bytes) return kept;
        kept_.emplace_back(bytes.toByteArray(), QString::fromUtf8(bytes));
        return kept_.back().second;
    }

private:
    std::vector<std::pair<QByteArray, QString>> kept_;
};

PatientRow readRow(const db::Statement& st, SharedTexts& shared) {
    PatientRow r;
    r.PatientID = static_cast<std::int32_t>(st.integer(ColPatientID));
    r.setTexts(st.bytesView(ColName), st.bytesView(ColPF1), st.bytesView(ColPF2));
    if (st.storage(ColID) != db::Statement::Storage::Null) r.ID = static_cast<std::int32_t>(st.integer(ColID));
    r.BirthDate = StoredDate(st.bytesView(ColBirthDate));
    r.Sex = st.integer(ColSex) != 0;
    r.Race = shared(st.bytesView(ColRace));
    r.Group = shared(st.bytesView(ColGroup));
    r.ReadOnly = st.integer(ColReadOnly) != 0;
    return r;
}

}  // namespace

PatientRows QueryPatientList(db::Database& db, int groupId, SortMode sortMode, std::vector<PatientRow> room) {
    std::vector<PatientRow> rows = std::move(room);
    rows.clear();
    // One allocation for the whole result: growing a large list step by step
    // costs more than counting the patients first.
    db::Statement count(db, QStringLiteral("SELECT COUNT(*) FROM Patients"));
    const std::size_t patients = count.next() ? static_cast<std::size_t>(std::max<qint64>(0, count.integer(0))) : 0;
    rows.reserve(patients);
    // The rows come in the order they were entered, which the file keeps
    // without sorting, and are put in the list's order here.
    const OrderKey& key = orderKeyOf(sortMode);
    db::ColumnOrder order(key.collation, key.descending);
    order.reserve(patients);
    db::Statement st(db, PatientListReadStatement(groupId));
    if (groupId != AllGroupsId) st.bind(1, groupId);
    SharedTexts shared;
    while (st.next()) {
        order.add(st, key.column);
        rows.push_back(readRow(st, shared));
    }
    if (st.error() == 0) db::Rearrange(rows, order.positions());
    return db::ResultOf(st, std::move(rows));
}

}  // namespace patients
