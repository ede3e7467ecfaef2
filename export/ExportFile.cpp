/*
 * Turns the ticked patient and measure fields into the header and the lines of the export file.
 * HeaderLine and the row builders walk the same key lists, patient fields first, so a key must
 * give as many captions as cells or the columns drift apart. WritePatientRows reads the patient
 * once through BuildPatientCells and then writes one line per measure: a copy of the patient cells
 * followed by those of appendStoredMeasure. Keys, captions and enum values are tied together only
 * by spelling and order. An unknown key adds neither a caption nor a cell.
 */
#include "export/ExportFile.h"

#include "core/DateFormat.h"
#include "core/LocaleFormats.h"
#include "database/engine/Database.h"
#include "database/engine/Statement.h"
#include "instrument/session/Reading.h"

#include <QIODevice>

#include <unordered_map>

namespace exporting {

namespace {

// These names also serve as column names when the constants are read, in this order, so they must
// agree with the "calconst" caption.
const char* const CalibrationCaptions[] = {"m_K6", "b_K6", "m_K7", "b_K7", "iop_cc_coef", "crf_coef",
                                           "m_ABC", "b_ABC", "m_ABC_Out", "b_ABC_Out", "b_PP"};

// A text holds one comma per cell its key produces: "name" has two, "applanation" three,
// "calconst" 11 and "paramdata" 37. When a field gains or loses a cell, its text here must change
// with it.
QString captionText(const QString& key) {
    static const QList<QPair<QString, QString>> texts = {
        {"name", "Last Name, First Name,"}, {"id", "#ID,"}, {"birthdate", "Birth Date,"}, {"sex", "Sex,"},
        {"race", "Race,"}, {"group", "Group,"}, {"location", "Location,"}, {"pf1", "Patient Data Field 1,"},
        {"pf2", "Patient Data Field 2,"}, {"number", "Number,"}, {"date", "Measure Date,"}, {"eye", "Eye,"},
        {"serialnumber", "VTN's Number,"}, {"hardware", "VTN's Hardware Version,"},
        {"software", "VTN's Software Version,"}, {"iopg", "IOPg,"}, {"iopcc", "IOPcc,"}, {"crf", "CRF,"},
        {"ch", "CH,"}, {"cct", "CCT,"}, {"lti", "LTI,"}, {"pressure", "Pressure Values,"},
        {"applanation", "Applanation Values,,,"}, {"meds", "Medications,"}, {"conditions", "Conditions,"},
        {"notes1", "Exam Notes #1,"}, {"notes2", "Exam Notes #2,"}, {"notes3", "Patient Notes,"},
        {"calconst", "m_K6,b_K6,m_K7,b_K7,iop_cc_coef,crf_coef,m_ABC,b_ABC,m_ABC_Out,b_ABC_Out,b_PP,"},
        {"paramdata", "aindex,bindex,p1area,p2area,aspect1,aspect2,uslope1,uslope2,dslope1,dslope2,w1,w2,h1,h2,"
                      "dive1,dive2,path1,path2,mslew1,mslew2,slew1,slew2,aplhf,p1area1,p2area1,aspect11,"
                      "aspect21,uslope11,uslope21,dslope11,dslope21,w11,w21,h11,h21,path11,path21,"},
        {"qi", "Waveform Score, Best Signal Value,"},
        {"ia", "Intelligent Avg IOPcc, Intelligent Avg IOPg, Intelligent Avg CH, Intelligent Avg CRF, "
               "Intelligent Avg Waveform Score,"},
        {"sa", "Straight Avg IOPcc, Straight Avg IOPg,  Straight Avg CH, Straight Avg CRF, "
               "Straight Avg Waveform Score,"},
    };
    for (const auto& t : texts)
        if (t.first == key) return t.second;
    return {};
}

// Compares bytes, not characters, since "é" takes two bytes in UTF-8. A short write counts as a
// failure.
bool writeLine(QIODevice& out, const Row& row, const CellFormat& format) {
    const QByteArray bytes = FormatLine(row, format).toUtf8();
    return out.write(bytes) == bytes.size();
}

std::optional<double> numberOf(const QVariant& v) {
    if (v.isNull()) return std::nullopt;
    return v.toDouble();
}

// The stored type of the value picks the digits in GeneralCell: 7 for a float, 15 for anything
// else.
bool isSingle(const QVariant& v) { return v.typeId() == QMetaType::Float; }

// Commas in the text become the list separator: with ";" the text "a,b" is written as "a;b". The
// cell is marked as quoted, so that separator does not start a new column.
Cell quotedPatientText(QString text, const CellFormat& format) {
    text.replace(QLatin1Char(','), format.separator);
    return {text, true};
}

}  // namespace

// The keys are compared as text in captionText and BuildPatientCells, so a new or renamed key has
// to be entered in all three places.
const std::vector<FieldItem>& PatientFieldItems() {
    static const std::vector<FieldItem> items = {
        {"name", "Name"}, {"id", "ID"}, {"birthdate", "Birth Date"}, {"sex", "Sex"}, {"race", "Race"},
        {"group", "Group"}, {"location", "Location"}, {"pf1", "Patient Data Field 1"},
        {"pf2", "Patient Data Field 2"}};
    return items;
}

// The position of an item is its MeasureKey value, as measureKeysOf casts the index. Adding or
// moving an item here requires the same change in the enum.
const std::vector<FieldItem>& MeasureFieldItems() {
    static const std::vector<FieldItem> items = {
        {"number", "Number"}, {"date", "Date"}, {"eye", "Eye"}, {"serialnumber", "VTN Serial Number"},
        {"hardware", "VTN Hardware"}, {"software", "VTN Software"}, {"iopg", "IOPg"}, {"iopcc", "IOPcc"},
        {"crf", "CRF"}, {"ch", "CH"}, {"cct", "CCT"}, {"lti", "LTI"}, {"pressure", "Pressure"},
        {"applanation", "Applanation"}, {"meds", "Medications"}, {"conditions", "Conditions"},
        {"notes1", "Exam Notes #1"}, {"notes2", "Exam Notes #2"}, {"notes3", "Patient Notes"},
        {"calconst", "Calibration Constants"}, {"paramdata", "Parameters"}, {"qi", "Waveform Score"},
        {"ia", "Intelligent Averaging"}, {"sa", "Straight Averaging"}};
    return items;
}

QString HeaderLine(const ExportChoice& choice, const CellFormat& format) {
    QString line;
    for (const QString& key : choice.patientFields + choice.measureFields) line += captionText(key);
    // The commas in the captions stand only between columns, so all of them can be replaced at
    // once: "Last Name, First Name," becomes "Last Name; First Name;".
    if (format.separator != QLatin1String(",")) line.replace(QLatin1Char(','), format.separator);
    return line + QStringLiteral("\r\n");
}

// Drops what follows the last comma if there are several, and turns double quotes into dashes:
// "Smith,John,Jr" becomes "Smith,John". Names with one comma or none keep their length.
QString CleanPatientName(const QString& name) {
    QString text = name;
    const qsizetype first = text.indexOf(QLatin1Char(','));
    const qsizetype last = text.lastIndexOf(QLatin1Char(','));
    if (first != last) text = text.left(last);
    if (name.contains(QLatin1Char('"'))) text.replace(QLatin1Char('"'), QLatin1Char('-'));
    return text;
}

// BuildPatientCells reads these columns by position, from 0 for Name to 9 for ReadOnly, so their
// order must not change on its own. The inner joins give no row for a patient whose race or group
// is not found.
QString PatientCellsSql() {
    return QStringLiteral(
        "SELECT Patients.Name, Patients.ID, Patients.BirthDate, Patients.Location, Patients.Sex, Patients.PF1, "
        "Patients.PF2, Races.Race, Groups.[Group], Groups.ReadOnly FROM (Patients INNER JOIN Races ON "
        "Patients.RaceID = Races.RaceID) INNER JOIN Groups ON Patients.GroupID = Groups.GroupID "
        "WHERE Patients.PatientID = ?");
}

// All columns are selected because appendStoredMeasure looks them up by name. The order makes the
// lines run by date, then eye, then measure number.
QString MeasureRowsSql(bool bestOnly) {
    return bestOnly ? QStringLiteral("SELECT * FROM Measures WHERE PatientID = ? AND BestWeighted = -1 "
                                     "ORDER BY MeasureDate ASC, Eye DESC, MeasureNumber ASC")
                    : QStringLiteral("SELECT * FROM Measures WHERE PatientID = ? "
                                     "ORDER BY MeasureDate ASC, Eye DESC, MeasureNumber ASC");
}

// Builds the cells that are repeated on every line of the patient, in the order of the ticked
// keys. If the query gives no row, the result holds no Row at all, which differs from an empty Row
// when no patient field is ticked: the caller stops at the first and goes on with the second.
db::ReadResult<std::optional<Row>> BuildPatientCells(db::Database& db, int patientId, const ExportChoice& choice,
                                                     const CellFormat& format) {
    db::Statement st(db, PatientCellsSql());
    st.bind(1, patientId);
    if (!st.next()) return db::ResultOf(st, std::optional<Row>());
    Row cells;
    for (const QString& key : choice.patientFields) {
        if (key == QLatin1String("name")) {
            // Its comma splits the name into the last and the first name.
            const QString name = CleanPatientName(st.value(0).toString());
            const qsizetype comma = name.indexOf(QLatin1Char(','));
            // Two cells are added in either case, to match the two captions of "name"; a name
            // without a comma leaves the second one empty.
            cells.push_back({comma < 0 ? name : name.left(comma)});
            cells.push_back({comma < 0 ? QString() : name.mid(comma + 1)});
        } else if (key == QLatin1String("id")) {
            cells.push_back({st.isNull(1) ? QString() : QString::number(st.value(1).toLongLong())});
        } else if (key == QLatin1String("birthdate")) {
            const QDateTime birth = st.value(2).toDateTime();
            cells.push_back({birth.isValid() ? app::FormatDate(birth, app::GetShortDatePattern()) : QString()});
        } else if (key == QLatin1String("sex")) {
            cells.push_back({st.value(4).toBool() ? QStringLiteral("Male") : QStringLiteral("Female")});
        } else if (key == QLatin1String("race")) {
            cells.push_back(quotedPatientText(st.value(7).toString(), format));
        } else if (key == QLatin1String("group")) {
            QString group = st.value(8).toString();
            // A group marked read-only is shown with a star after its name.
            if (st.value(9).toBool()) group += QStringLiteral(" *");
            cells.push_back(quotedPatientText(group, format));
        } else if (key == QLatin1String("location")) {
            cells.push_back(quotedPatientText(st.value(3).toString(), format));
        } else if (key == QLatin1String("pf1")) {
            cells.push_back(quotedPatientText(st.value(5).toString(), format));
        } else if (key == QLatin1String("pf2")) {
            cells.push_back(quotedPatientText(st.value(6).toString(), format));
        }
    }
    return {std::move(cells), 0, {}};
}

namespace {

// The columns of a measure query, looked up by name once per query rather than
// once per cell (the names are the literals below, told apart by address).
class MeasureColumns {
public:
    explicit MeasureColumns(const db::Statement& st) : st_(st) {}
    QVariant operator()(const char* name) {
        // The map compares pointers, not text. Equal literals at different addresses merely cost
        // another lookup, but a reused character buffer would return the column of an earlier
        // name.
        auto it = index_.find(name);
        if (it == index_.end()) it = index_.emplace(name, st_.columnIndex(QString::fromLatin1(name))).first;
        // A column the table does not have reads as null, which the callers turn into an empty
        // cell, so the line keeps its columns.
        return it->second < 0 ? QVariant() : st_.value(it->second);
    }

private:
    const db::Statement& st_;
    std::unordered_map<const char*, int> index_;
};

// The measure fields in the order of MeasureFieldItems().
enum class MeasureKey {
    // None must stay last: the values before it are positions in MeasureFieldItems().
    Number, Date, Eye, SerialNumber, Hardware, Software, IOPg, IOPcc, CRF, CH, CCT, LTI, Pressure, Applanation,
    Meds, Conditions, Notes1, Notes2, Notes3, CalConst, ParamData, QI, IA, SA, None
};

// The ticked keys as fields, found once per export rather than once per row.
std::vector<MeasureKey> measureKeysOf(const QStringList& keys) {
    std::vector<MeasureKey> fields;
    const auto& items = MeasureFieldItems();
    for (const QString& key : keys) {
        // A key without a match stays in the list as None, which adds no cell, just as captionText
        // gives it no caption.
        MeasureKey field = MeasureKey::None;
        for (size_t i = 0; i < items.size(); ++i)
            if (key == QLatin1String(items[i].key)) field = static_cast<MeasureKey>(i);
        fields.push_back(field);
    }
    return fields;
}

// Appends the cells of one field, as many as its caption has columns. The helpers differ in how
// they treat the value: plain copies it as text, fixed rounds to a number of decimals, general
// keeps the significant digits of the stored type, and quoted puts the text between double quotes
// even if it is empty. Missing values still give a cell.
void appendStoredMeasure(Row& row, MeasureColumns& v, MeasureKey key, const CellFormat& format) {
    auto plain = [&](const char* name) {
        const QVariant value = v(name);
        row.push_back({value.isNull() ? QString() : value.toString()});
    };
    auto fixed = [&](const char* name, int decimals) { row.push_back(FixedCell(numberOf(v(name)), decimals, format)); };
    auto general = [&](const char* name) {
        const QVariant value = v(name);
        row.push_back(GeneralCell(numberOf(value), isSingle(value), format));
    };
    auto quoted = [&](const char* name) { row.push_back({v(name).toString(), true}); };
    switch (key) {
    case MeasureKey::Number: plain("MeasureNumber"); break;
    case MeasureKey::Date: row.push_back(DateCell(v("MeasureDate").toDateTime())); break;
    case MeasureKey::Eye: plain("Eye"); break;
    case MeasureKey::SerialNumber: plain("VTNSerialNumber"); break;
    case MeasureKey::Hardware: plain("VTNSoftware"); break;
    case MeasureKey::Software: plain("PCSoftware"); break;
    case MeasureKey::IOPg: fixed("IOPG", 1); break;
    case MeasureKey::IOPcc: fixed("IOPCC", 1); break;
    case MeasureKey::CRF: fixed("CRF", 1); break;
    case MeasureKey::CH: fixed("CH", 1); break;
    case MeasureKey::CCT: fixed("CCTAvg", 0); break;
    case MeasureKey::LTI: fixed("TearFilmValue", 1); break;
    case MeasureKey::Pressure: quoted("Pressure"); break;
    case MeasureKey::Applanation:
        quoted("Applanation");
        // The caption of this field spans three columns; the text fills the first, and two empty
        // cells keep the following fields in place.
        row.push_back({});
        row.push_back({});
        break;
    case MeasureKey::Meds: quoted("Meds"); break;
    case MeasureKey::Conditions: quoted("Conditions"); break;
    case MeasureKey::Notes1: quoted("Notes1"); break;
    case MeasureKey::Notes2: quoted("Notes2"); break;
    // An empty quoted cell holds the place under the caption; no column is read for it.
    case MeasureKey::Notes3: row.push_back({QString(), true}); break;
    case MeasureKey::CalConst:
        for (const char* name : CalibrationCaptions) fixed(name, 4);
        break;
    case MeasureKey::ParamData: {
        const QVariant indexes = v("Indexes");
        // A null text is passed on as nothing, which still gives the 37 empty cells.
        AppendParameterCells(row, indexes.isNull() ? std::nullopt : std::optional(indexes.toString()), format);
        break;
    }
    case MeasureKey::QI:
        general("QualityIndex");
        // The second column of this field, "Best Signal Value", written as True or False.
        row.push_back(FlagCell(v("BestWeighted").toBool()));
        break;
    case MeasureKey::IA:
        for (const char* name : {"IA_IOPCC", "IA_IOPG", "IA_CH", "IA_CRF", "IA_WS"}) general(name);
        break;
    case MeasureKey::SA:
        for (const char* name : {"SA_IOPCC", "SA_IOPG", "SA_CH", "SA_CRF", "SA_WS"}) general(name);
        break;
    case MeasureKey::None: break;
    }
}

}  // namespace

// Writes one line for each measure of the patient, and none if there are no measures. It returns
// the error of the patient query if that gave no cells, WriteFailed if the device took less than a
// whole line, or else the state of the measure query. Lines written before a failure stay in out,
// so the caller must not take a partly filled file for a finished one. The header is not written
// here, and progress may be null.
int WritePatientRows(QIODevice& out, db::Database& db, int patientId, const ExportChoice& choice,
                     const CellFormat& format, ExportProgress* progress) {
    const db::ReadResult<std::optional<Row>> patient = BuildPatientCells(db, patientId, choice, format);
    if (!patient.value) return patient.error;
    const Row& cells = *patient.value;
    db::Statement st(db, MeasureRowsSql(choice.bestOnly));
    st.bind(1, patientId);
    MeasureColumns columns(st);
    // Resolved once before the loop, so the rows need no text comparison of keys.
    const std::vector<MeasureKey> keys = measureKeysOf(choice.measureFields);
    while (st.next()) {
        Row row = cells;
        // Each field ticked once adds up to 81 cells, among them 37 parameters and 11 calibration
        // constants, so 100 spares the row from growing step by step.
        row.reserve(cells.size() + 100);
        for (MeasureKey key : keys) appendStoredMeasure(row, columns, key, format);
        if (!writeLine(out, row, format)) return WriteFailed;
        if (progress) progress->lineWritten();
    }
    // next() gives false at the end of the rows as well as on a failed read; only the error number
    // tells the two apart.
    return st.error();
}

}  // namespace exporting
