#include "review/MeasureStore.h"

#include "database/engine/Database.h"
#include "database/engine/Definitions.h"
#include "database/engine/Statement.h"
#include "database/engine/Values.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <numeric>
#include <string_view>

namespace review {

int RowOfMeasure(const ListRows& rows, std::int32_t measureId) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].MeasureID == measureId) return static_cast<int>(i);
    return -1;
}

db::ReadResult<PatientHeader> ReadPatientHeader(db::Database& db, std::int32_t patientId) {
    PatientHeader h;
    db::Statement st(db,
                     "SELECT Patients.Name, Patients.GroupID, Groups.[Group], Groups.ReadOnly "
                     "FROM Patients INNER JOIN Groups ON Patients.GroupID = Groups.GroupID "
                     "WHERE Patients.PatientID = ?");
    st.bind(1, patientId);
    if (!st.next()) return db::ResultOf(st, h);
    h.found = true;
    h.PatientName = st.value(0).toString();
    h.PatientGroupID = st.value(1).toInt();
    h.GroupName = st.value(2).toString();
    h.GroupReadOnly = st.value(3).toBool();
    return db::ResultOf(st, h);
}

namespace {

// Reads the columns of a list row. A patient may have tens of thousands of
// measures, so the common forms are read straight from the stored bytes: the
// date as written when its day has no daylight-saving change near it (where
// the local clock skips an hour, the date takes the general reading, which
// moves such a time as QDateTime does), and the eye as one shared text for
// "R" and one for "L". Anything else takes the general reading.
class ListRowReader {
public:
    explicit ListRowReader(const db::Statement& st) : st_(st) {}

    ListRow read() {
        ListRow r;
        r.MeasureID = st_.value(0).toInt();
        r.MeasureDate = date(1);
        r.MeasureNumber = st_.value(2).toInt();
        r.Eye = eye(3);
        r.Best = st_.value(4).toBool();  // an empty flag counts as not best
        return r;
    }

private:
    app::LocalDateTime date(int column) {
        const app::LocalDateTime stored = app::LocalDateTime::fromStoredText(st_.bytesView(column));
        if (stored.isValid() && days_.isPlain(stored.date())) return stored;
        return st_.value(column).toDateTime();
    }
    QString eye(int column) const {
        const QByteArrayView stored = st_.bytesView(column);
        if (stored == QByteArrayView("R")) return right_;
        if (stored == QByteArrayView("L")) return left_;
        return st_.value(column).toString();
    }

    const db::Statement& st_;
    app::PlainLocalDays days_;
    const QString right_ = QStringLiteral("R"), left_ = QStringLiteral("L");
};

}  // namespace

db::ReadResult<ListRows> ReadMeasureRows(db::Database& db, std::int32_t patientId) {
    ListRows rows;
    // The list takes its memory once.
    db::Statement count(db, "SELECT COUNT(*) FROM Measures WHERE PatientID = ?");
    count.bind(1, patientId);
    if (count.next()) rows.reserve(static_cast<std::size_t>(count.value(0).toLongLong()));
    db::Statement st(db,
                     "SELECT MeasureID, MeasureDate, MeasureNumber, Eye, BestWeighted FROM Measures "
                     "WHERE PatientID = ? ORDER BY MeasureDate ASC, Eye DESC, MeasureNumber ASC");
    st.bind(1, patientId);
    ListRowReader reader(st);
    while (st.next()) rows.push_back(reader.read());
    return db::ResultOf(st, std::move(rows));
}

namespace {

// The fields of a StoredMeasure in the order of MeasureColumns.
constexpr const char* kMeasureFields[] = {
    "MeasureID", "MeasureNumber", "PatientID", "MeasureDate", "SessionDate", "Eye", "BestWeighted", "IOPCC",
    "IOPG", "CH", "CRF", "CCTAvg", "CCTLowest", "CCTSD", "TearFilmValue", "QualityIndex", "TimeIn", "TimeOut",
    "Meds", "Conditions", "Notes1", "Notes2", "Pressure", "Applanation", "Indexes", "VTN_Generation",
    "PCSoftware"};
constexpr std::size_t kMeasureFieldCount = std::size(kMeasureFields);

// The place of a field in kMeasureFields, found while compiling.
consteval std::size_t field(std::string_view name) {
    for (std::size_t f = 0; f < kMeasureFieldCount; ++f)
        if (name == kMeasureFields[f]) return f;
    throw "not a field of a measure";
}

// Where each field sits in a statement's columns, looked up once per statement
// rather than by name for every row (-1: the statement lacks it).
class MeasureColumns {
public:
    explicit MeasureColumns(const db::Statement& st) {
        for (std::size_t f = 0; f < kMeasureFieldCount; ++f)
            column_[f] = st.columnIndex(QString::fromLatin1(kMeasureFields[f]));
    }
    int operator[](std::size_t field) const { return column_[field]; }

private:
    std::array<int, kMeasureFieldCount> column_{};
};

// The value of a column whose stored text often repeats from one row to the
// next (the session of a patient's measures): the same text read again gives
// the value read last, which spares the conversion (a local date and time
// asks the time-zone rules each time).
template <typename T>
class RepeatedText {
public:
    template <typename Read>
    T operator()(const db::Statement& st, int column, Read read) {
        if (column < 0 || st.storage(column) != db::Statement::Storage::Text) return read();
        const QByteArrayView stored = st.bytesView(column);
        if (!known_ || stored != QByteArrayView(text_)) {
            value_ = read();
            text_ = stored.toByteArray();
            known_ = true;
        }
        return value_;
    }

private:
    bool known_ = false;
    QByteArray text_;
    T value_{};
};

// Reads the fields of a measure as QVariant would give them, numbers straight
// from the stored values and a repeating session date once: a History page
// reads tens of thousands of measures.
class MeasureReader {
public:
    explicit MeasureReader(const db::Statement& st) : st_(st), columns_(st) {}

    StoredMeasure read() {
        StoredMeasure m;
        m.MeasureID = integer(field("MeasureID"));
        m.MeasureNumber = integer(field("MeasureNumber"));
        m.PatientID = integer(field("PatientID"));
        m.MeasureDate = value(field("MeasureDate")).toDateTime();
        m.SessionDate = date(sessionDate_, field("SessionDate"));
        m.Eye = value(field("Eye")).toString();
        m.BestWeighted = flag(field("BestWeighted"));
        for (const auto& [f, member] : kNumbers) m.*member = number(f);
        m.Meds = value(field("Meds")).toString();
        m.Conditions = value(field("Conditions")).toString();
        m.Notes1 = value(field("Notes1")).toString();
        m.Notes2 = value(field("Notes2")).toString();
        for (const auto& [f, member] : kTexts) m.*member = present(f);
        for (const auto& [f, member] : kSignals) m.*member = stored(f);
        return m;
    }

private:
    int column(std::size_t f) const { return columns_[f]; }
    QVariant value(std::size_t f) const { return st_.value(column(f)); }
    bool null(std::size_t f) const { return column(f) < 0 || st_.isNull(column(f)); }
    int jetType(std::size_t f) const { return st_.columnType(column(f)); }

    int integer(std::size_t f) const {
        if (null(f)) return 0;
        return jetType(f) == db::jet::Long ? static_cast<int>(st_.integer(column(f))) : value(f).toInt();
    }
    bool flag(std::size_t f) const {
        if (null(f)) return false;
        return jetType(f) == db::jet::Boolean ? st_.integer(column(f)) != 0 : value(f).toBool();
    }
    // An empty field reads as nothing.
    std::optional<double> number(std::size_t f) const {
        if (null(f)) return std::nullopt;
        switch (jetType(f)) {
        case db::jet::Single: return static_cast<double>(static_cast<float>(st_.real(column(f))));
        case db::jet::Double: return st_.real(column(f));
        default: return value(f).value<double>();
        }
    }
    QDateTime date(RepeatedText<QDateTime>& last, std::size_t f) const {
        return last(st_, column(f), [&] { return value(f).toDateTime(); });
    }
    std::optional<QString> present(std::size_t f) const {
        if (null(f)) return std::nullopt;
        return value(f).toString();
    }
    // The bytes themselves: a signal text is read from what the file holds.
    std::optional<QByteArray> stored(std::size_t f) const {
        if (null(f)) return std::nullopt;
        return st_.bytes(column(f));
    }

    using Number = std::optional<double> StoredMeasure::*;
    using Text = std::optional<QString> StoredMeasure::*;
    using Signal = std::optional<QByteArray> StoredMeasure::*;
    static constexpr std::array<std::pair<std::size_t, Number>, 11> kNumbers{{
        {field("IOPCC"), &StoredMeasure::IOPCC}, {field("IOPG"), &StoredMeasure::IOPG},
        {field("CH"), &StoredMeasure::CH}, {field("CRF"), &StoredMeasure::CRF},
        {field("CCTAvg"), &StoredMeasure::CCTAvg}, {field("CCTLowest"), &StoredMeasure::CCTLowest},
        {field("CCTSD"), &StoredMeasure::CCTSD}, {field("TearFilmValue"), &StoredMeasure::TearFilmValue},
        {field("QualityIndex"), &StoredMeasure::QualityIndex}, {field("TimeIn"), &StoredMeasure::TimeIn},
        {field("TimeOut"), &StoredMeasure::TimeOut}}};
    static constexpr std::array<std::pair<std::size_t, Text>, 3> kTexts{{
        {field("Indexes"), &StoredMeasure::Indexes}, {field("VTN_Generation"), &StoredMeasure::VTN_Generation},
        {field("PCSoftware"), &StoredMeasure::PCSoftware}}};
    static constexpr std::array<std::pair<std::size_t, Signal>, 2> kSignals{{
        {field("Pressure"), &StoredMeasure::Pressure}, {field("Applanation"), &StoredMeasure::Applanation}}};

    const db::Statement& st_;
    MeasureColumns columns_;
    RepeatedText<QDateTime> sessionDate_;
};

}  // namespace

db::ReadResult<std::optional<StoredMeasure>> ReadMeasure(db::Database& db, std::int32_t measureId) {
    db::Statement st(db, "SELECT * FROM Measures WHERE MeasureID = ?");
    st.bind(1, measureId);
    if (!st.next()) return db::ResultOf(st, std::optional<StoredMeasure>());
    return db::ResultOf(st, std::optional<StoredMeasure>(MeasureReader(st).read()));
}

db::ReadResult<std::vector<StoredMeasure>> ReadMeasures(db::Database& db, std::int32_t patientId,
                                                        const std::vector<std::int32_t>& ids, bool curves) {
    std::vector<StoredMeasure> out;
    if (ids.empty()) return {};
    QHash<std::int32_t, int> wanted;
    for (size_t i = 0; i < ids.size(); ++i) wanted.insert(ids[i], static_cast<int>(i));
    db::Statement st(db,
                     QStringLiteral("SELECT MeasureID, MeasureNumber, PatientID, MeasureDate, SessionDate, Eye, "
                                    "BestWeighted, IOPCC, IOPG, CH, CRF, CCTAvg, CCTLowest, CCTSD, TearFilmValue, "
                                    "QualityIndex, TimeIn, TimeOut, Meds, Conditions, Notes1, Notes2, NULL AS Pressure, "
                                    "%1 AS Applanation, NULL AS Indexes, VTN_Generation, PCSoftware "
                                    "FROM Measures WHERE PatientID = ?")
                         .arg(curves ? QStringLiteral("Applanation") : QStringLiteral("NULL")));
    st.bind(1, patientId);
    MeasureReader reader(st);
    std::vector<int> position;  // of each measure read, in ids
    while (st.next()) {
        const auto it = wanted.constFind(st.value(0).toInt());
        if (it == wanted.constEnd()) continue;
        out.push_back(reader.read());
        position.push_back(*it);
    }
    if (st.error() != 0) return db::ResultOf(st, std::vector<StoredMeasure>());
    // Into the order of ids in place: thousands of measures are not copied twice.
    std::vector<std::size_t> order(out.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return position[a] < position[b]; });
    for (std::size_t i = 0; i < order.size(); ++i) {
        std::size_t from = order[i];
        while (from < i) from = order[from];  // moved on by an earlier swap
        std::swap(out[i], out[from]);
    }
    return db::ResultOf(st, std::move(out));
}

db::ReadResult<std::optional<QByteArray>> ReadApplanation(db::Database& db, std::int32_t measureId) {
    db::Statement st(db, "SELECT Applanation FROM Measures WHERE MeasureID = ?");
    st.bind(1, measureId);
    if (!st.next() || st.isNull(0)) return db::ResultOf(st, std::optional<QByteArray>());
    return db::ResultOf(st, std::optional<QByteArray>(st.bytes(0)));
}

analysis::MeasureSummary SummaryOf(const StoredMeasure& m, bool highlighted) {
    analysis::MeasureSummary s;
    s.MeasureID = m.MeasureID;
    s.MeasureNumber = m.MeasureNumber;
    s.MeasureDate = m.MeasureDate;
    s.Eye = m.Eye;
    s.IOPg = static_cast<float>(m.IOPG.value_or(0));
    s.IOPcc = static_cast<float>(m.IOPCC.value_or(0));
    s.CRF = static_cast<float>(m.CRF.value_or(0));
    s.CH = static_cast<float>(m.CH.value_or(0));
    s.CCTAvg = static_cast<float>(m.CCTAvg.value_or(0));
    s.CCTLowest = static_cast<float>(m.CCTLowest.value_or(0));
    s.CCTSD = static_cast<float>(m.CCTSD.value_or(0));
    s.Highlighted = highlighted;
    s.TearFilmValue = m.TearFilmValue.value_or(0);
    s.Applanation = m.Applanation.value_or(QByteArray());
    s.QualityIndex = static_cast<float>(m.QualityIndex.value_or(0));
    return s;
}

db::ReadResult<std::optional<MeasureSession>> GetMeasureSessionAndEye(db::Database& db, std::int32_t measureId) {
    db::Statement st(db, "SELECT SessionDate, Eye FROM Measures WHERE MeasureID = ?");
    st.bind(1, measureId);
    if (!st.next()) return db::ResultOf(st, std::optional<MeasureSession>());
    return db::ResultOf(st, std::optional<MeasureSession>({st.value(0).toDateTime(), st.value(1).toString()}));
}

db::ReadResult<std::optional<QDateTime>> GetMeasureSessionDate(db::Database& db, std::int32_t measureId) {
    const db::ReadResult<std::optional<MeasureSession>> read = GetMeasureSessionAndEye(db, measureId);
    if (!read.value) return {std::nullopt, read.error, read.errorText};
    return {read.value->SessionDate, 0, {}};
}

db::ReadResult<std::vector<std::int32_t>> SessionMeasureIDs(db::Database& db, std::int32_t patientId,
                                                            const QDateTime& sessionDate) {
    std::vector<std::int32_t> ids;
    // The session index finds the few rows of the session ("+PatientID" keeps
    // SQLite off the patient's index, which would read all their measures).
    db::Statement st(db, "SELECT MeasureID FROM Measures WHERE +PatientID = ? AND SessionDate = ? "
                         "ORDER BY MeasureID");
    st.bind(1, patientId).bind(2, sessionDate);
    while (st.next()) ids.push_back(st.value(0).toInt());
    return db::ResultOf(st, std::move(ids));
}

db::ReadResult<std::vector<QDate>> ReadSessionDates(db::Database& db, std::int32_t patientId) {
    std::vector<QDate> days;
    db::Statement st(db, "SELECT DISTINCT substr(SessionDate, 1, 10) AS Dates FROM Measures "
                         "WHERE PatientID = ? AND SessionDate IS NOT NULL ORDER BY 1");
    st.bind(1, patientId);
    while (st.next()) {
        const QDate d = QDate::fromString(st.text(0), Qt::ISODate);
        if (d.isValid()) days.push_back(d);
    }
    return db::ResultOf(st, std::move(days));
}

}  // namespace review
