#include "bench/export/ExportAnswer.h"

#include "bench/BenchSupport.h"
#include "core/DateFormat.h"
#include "core/LocaleFormats.h"
#include "database/engine/Database.h"
#include "database/engine/Statement.h"
#include "export/ExportFile.h"

#include <QByteArrayList>
#include <QDateTime>
#include <QFile>
#include <charconv>
#include <cmath>
#include <span>
#include <vector>

namespace bench_export {

namespace {

// The records of a CSV file one at a time, as a spreadsheet reads them: a
// quoted cell may hold commas, doubled quotes and line breaks.
class CsvRecords {
public:
    explicit CsvRecords(const QString& path) : file_(path) {
        bench::check(file_.open(QIODevice::ReadOnly), QStringLiteral("cannot read %1").arg(path));
    }
    // False at the end of the file.
    bool next(QByteArrayList& cells) {
        cells.clear();
        QByteArray cell;
        bool quoted = false;
        QByteArray line = file_.readLine();
        if (line.isEmpty()) return false;
        for (qsizetype i = 0;; ++i) {
            if (i == line.size()) {
                if (!quoted) break;
                line = file_.readLine();  // a line break inside a quoted cell
                if (line.isEmpty()) break;
                i = -1;
                continue;
            }
            const char c = line[i];
            if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = !quoted;
            } else if (quoted || (c != ',' && c != '\r' && c != '\n')) {
                cell += c;
            } else if (c == ',') {
                cells << cell;
                cell.clear();
            }
        }
        cells << cell;
        return true;
    }

private:
    QFile file_;
};

// What a cell of the export holds, told from the shell's row.
enum class Kind {
    Text,       // the stored text
    Number,     // the stored number, rounded to the digits the cell shows
    Day,        // the stored date in the locale's short date
    Date,       // the stored date and time in the locale's general form
    LastName,   // the name up to its comma (the bench's names hold one)
    FirstName,  // the name after its comma
    Sex,        // "Male" for a stored true, else "Female"
    Group,      // the group's name, " *" after it for a read-only group
    Flag,       // "True" or "False"
    Empty,      // nothing
    Parameters  // the 37 items of the stored parameter text, as numbers
};
struct Column {
    const char* field;  // of the shell's row
    Kind kind;
};

const Column PatientColumns[] = {
    {"Name", Kind::LastName}, {"Name", Kind::FirstName}, {"ID", Kind::Text}, {"BirthDate", Kind::Day},
    {"Sex", Kind::Sex}, {"Race", Kind::Text}, {"Group", Kind::Group}, {"Location", Kind::Text},
    {"PF1", Kind::Text}, {"PF2", Kind::Text}};

const Column MeasureColumns[] = {
    {"MeasureNumber", Kind::Text}, {"MeasureDate", Kind::Date}, {"Eye", Kind::Text},
    {"VTNSerialNumber", Kind::Text}, {"VTNSoftware", Kind::Text}, {"PCSoftware", Kind::Text},
    {"IOPG", Kind::Number}, {"IOPCC", Kind::Number}, {"CRF", Kind::Number}, {"CH", Kind::Number},
    {"CCTAvg", Kind::Number}, {"TearFilmValue", Kind::Number}, {"Pressure", Kind::Text},
    {"Applanation", Kind::Text}, {"", Kind::Empty}, {"", Kind::Empty}, {"Meds", Kind::Text},
    {"Conditions", Kind::Text}, {"Notes1", Kind::Text}, {"Notes2", Kind::Text}, {"Notes3", Kind::Empty},
    {"m_K6", Kind::Number}, {"b_K6", Kind::Number}, {"m_K7", Kind::Number}, {"b_K7", Kind::Number},
    {"iop_cc_coef", Kind::Number}, {"crf_coef", Kind::Number}, {"m_ABC", Kind::Number}, {"b_ABC", Kind::Number},
    {"m_ABC_Out", Kind::Number}, {"b_ABC_Out", Kind::Number}, {"b_PP", Kind::Number},
    {"Indexes", Kind::Parameters}, {"QualityIndex", Kind::Number}, {"BestWeighted", Kind::Flag},
    {"IA_IOPCC", Kind::Number}, {"IA_IOPG", Kind::Number}, {"IA_CH", Kind::Number}, {"IA_CRF", Kind::Number},
    {"IA_WS", Kind::Number}, {"SA_IOPCC", Kind::Number}, {"SA_IOPG", Kind::Number}, {"SA_CH", Kind::Number},
    {"SA_CRF", Kind::Number}, {"SA_WS", Kind::Number}};

constexpr int ParameterCount = 37;

// The cells a line holds: the columns, the parameters spread out, and the
// empty cell after the separator that ends every line.
int cellCount(std::initializer_list<std::span<const Column>> parts) {
    int count = 1;
    for (auto part : parts)
        for (const Column& c : part) count += c.kind == Kind::Parameters ? ParameterCount : 1;
    return count;
}

bool numberOf(const QByteArray& text, double& value) {
    const auto [end, error] = std::from_chars(text.constData(), text.constData() + text.size(), value);
    return error == std::errc() && end == text.constData() + text.size();
}

// Half a unit of the last digit the cell shows ("15.3": 0.05; "1.5E-05": 5e-7).
double halfLastDigit(const QByteArray& text) {
    const qsizetype e = text.indexOf('E');
    const QByteArray mantissa = e < 0 ? text : text.left(e);
    const qsizetype point = mantissa.indexOf('.');
    const int decimals = point < 0 ? 0 : static_cast<int>(mantissa.size() - point - 1);
    const int exponent = e < 0 ? 0 : text.mid(e + 1).toInt();
    return 0.5 * std::pow(10.0, exponent - decimals);
}

// Whether the export's cell shows the stored number (both empty, or the
// stored value rounded to the cell's digits).
bool sameNumber(const QByteArray& cell, const QByteArray& stored) {
    if (cell.isEmpty() || stored.isEmpty()) return cell.isEmpty() && stored.isEmpty();
    double shown = 0, value = 0;
    if (!numberOf(cell, shown) || !numberOf(stored, value)) return false;
    return std::abs(shown - value) <= halfLastDigit(cell) * (1 + 1e-9);
}

QByteArray dateText(const QByteArray& stored, const QString& pattern) {
    const QDateTime when = QDateTime::fromString(QString::fromLatin1(stored), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return when.isValid() ? app::FormatDate(when, pattern).toUtf8() : QByteArray();
}

// Where a column's value stands in the shell's rows: found by name once, not
// for every cell.
struct Source {
    const Column* column;
    bool patientRow;
    qsizetype at;        // in its row
    qsizetype readOnly;  // for a group: the read-only flag's place in the patient row
};

qsizetype placeOf(const QStringList& names, const char* field) {
    const qsizetype at = names.indexOf(QLatin1String(field));
    bench::check(at >= 0, QStringLiteral("the shell's rows have no column %1").arg(QLatin1String(field)));
    return at;
}

std::vector<Source> sourcesOf(const QStringList& patientNames, const QStringList& measureNames) {
    std::vector<Source> sources;
    for (const Column& c : PatientColumns)
        sources.push_back({&c, true, placeOf(patientNames, c.field),
                           c.kind == Kind::Group ? placeOf(patientNames, "ReadOnly") : -1});
    for (const Column& c : MeasureColumns)
        sources.push_back({&c, false, c.kind == Kind::Empty ? -1 : placeOf(measureNames, c.field), -1});
    return sources;
}

// The line of the export being checked, cell by cell from its first.
class ExportLine {
public:
    ExportLine(const QByteArrayList& cells, qint64 line) : cells_(cells), line_(line) {}
    void expect(const QByteArray& expected, const char* field) { expectThat(expected == next(), expected, field); }
    void expectNumber(const QByteArray& stored, const char* field) {
        const QByteArray& cell = next();
        expectThat(sameNumber(cell, stored), stored, field);
    }

private:
    const QByteArray& next() {
        bench::check(at_ < cells_.size(),
                     QStringLiteral("line %1 of the export ends after %2 cells").arg(line_).arg(at_));
        return cells_[at_++];
    }
    void expectThat(bool right, const QByteArray& stored, const char* field) {
        bench::check(right, QStringLiteral("line %1 of the export, cell %2 (from %3): \"%4\", the shell's \"%5\"")
                                .arg(line_)
                                .arg(at_)
                                .arg(QLatin1String(field), QString::fromUtf8(cells_[at_ - 1].left(80)),
                                     QString::fromUtf8(stored.left(80))));
    }
    const QByteArrayList& cells_;
    qint64 line_;
    qsizetype at_ = 0;
};

void checkCell(ExportLine& line, const Source& source, const QByteArrayList& patient,
               const QByteArrayList& measure) {
    const Column& c = *source.column;
    const QByteArrayList& row = source.patientRow ? patient : measure;
    const QByteArray stored = source.at < 0 ? QByteArray() : row[source.at];
    switch (c.kind) {
    case Kind::Text: line.expect(stored, c.field); break;
    case Kind::Number: line.expectNumber(stored, c.field); break;
    case Kind::Day: line.expect(dateText(stored, app::GetShortDatePattern()), c.field); break;
    case Kind::Date: line.expect(dateText(stored, QString()), c.field); break;
    case Kind::LastName: line.expect(stored.left(stored.indexOf(',')), c.field); break;
    case Kind::FirstName: line.expect(stored.mid(stored.indexOf(',') + 1), c.field); break;
    case Kind::Sex: line.expect(stored.toInt() ? "Male" : "Female", c.field); break;
    case Kind::Group: line.expect(stored + (row[source.readOnly].toInt() ? " *" : ""), c.field); break;
    case Kind::Flag: line.expect(stored.toInt() ? "True" : "False", c.field); break;
    case Kind::Empty: line.expect({}, c.field); break;
    case Kind::Parameters: {
        const QByteArrayList items = stored.split(',');
        for (int i = 0; i < ParameterCount; ++i) line.expectNumber(items.value(i).trimmed(), c.field);
        break;
    }
    }
}

QStringList columnNames(db::Database& db, const QString& sql) {
    db::Statement st(db, sql);
    QStringList names;
    for (int c = 0; c < st.columnCount(); ++c) names << st.columnName(c);
    return names;
}

}  // namespace

void CheckExportAgainstShell(const QString& databasePath, const QString& exportPath, const QString& shellCsvPath,
                             qint64& measures) {
    QStringList patientNames, measureNames;
    {
        db::Database db;
        bench::check(db.open(databasePath, db::OpenMode::Exclusive, QString()) == 0,
                     QStringLiteral("cannot open %1").arg(databasePath));
        patientNames = columnNames(db, exporting::PatientCellsSql());
        measureNames = columnNames(db, exporting::MeasureRowsSql(false));
    }
    const std::vector<Source> sources = sourcesOf(patientNames, measureNames);
    CsvRecords exported(exportPath), shell(shellCsvPath);
    const int cells = cellCount({PatientColumns, MeasureColumns});
    QByteArrayList header, line, patientCells, shellCells;
    bench::check(exported.next(header), QStringLiteral("the export has no header"));
    bench::checkEqual(header.size(), cells, QStringLiteral("cells of the export's header"));
    measures = 0;
    while (shell.next(shellCells)) {
        if (shellCells.size() == patientNames.size()) {
            patientCells = shellCells;
            continue;
        }
        bench::checkEqual(shellCells.size(), measureNames.size(), QStringLiteral("cells of a measure the shell wrote"));
        bench::check(!patientCells.isEmpty(), QStringLiteral("the shell wrote a measure before its patient"));
        bench::check(exported.next(line), QStringLiteral("the export ends after %1 measures").arg(measures));
        ++measures;
        bench::checkEqual(line.size(), cells, QStringLiteral("cells of line %1 of the export").arg(measures + 1));
        ExportLine check(line, measures + 1);
        for (const Source& source : sources) checkCell(check, source, patientCells, shellCells);
        check.expect({}, "the end of the line");
    }
    bench::check(!exported.next(line),
                 QStringLiteral("the export holds more lines than the shell's %1 measures").arg(measures));
}

}  // namespace bench_export
