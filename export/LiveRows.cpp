/*
 * Turns the readings of a running session into export lines. WriteLiveRows first computes the
 * averages of each eye over the whole session, then builds the patient cells once, and finally
 * writes one line for each reading that passes the best-only choice. Each ticked measure key adds
 * its cells in the order of the choice, so the cells a key adds here must match the columns its
 * caption gives in the header line.
 */
#include "export/ExportFile.h"

#include "instrument/session/Reading.h"

#include <QIODevice>

namespace exporting {

namespace {

struct EyePair {
    EyeAverages straight, intelligent;
};

// Best WS, then the intelligent averages over the readings within one of the
// best and the straight averages over all, each sum in single precision.
EyePair averagesOf(const LiveReadings& readings, const QString& eye) {
    EyePair pair;
    // Starting from 0 means that only a WS above 0 can raise it; an eye whose readings are all at
    // 0 or below keeps a best of 0.
    float best = 0;
    bool any = false;
    for (const auto& r : readings)
        if (r->Eye == eye) {
            any = true;
            if (r->WS > best) best = r->WS;
        }
    pair.straight.BestWS = pair.intelligent.BestWS = best;
    // An eye without readings returns with its averages at 0, before any division.
    if (!any) return pair;
    auto average = [&](EyeAverages& into, bool intelligentOnly) {
        float ws = 0, iopcc = 0, iopg = 0, ch = 0, crf = 0;
        int count = 0;
        // The window is closed at both ends: with a best of 8.0, readings of 7.0 and 7.4 count and
        // one of 6.9 does not.
        const float low = best - 1.0f;
        for (const auto& r : readings) {
            if (r->Eye != eye || (intelligentOnly && !(r->WS >= low && r->WS <= best))) continue;
            ws += r->WS;
            iopcc += r->IOPCC;
            iopg += r->IOPg;
            ch += r->CH;
            crf += r->CRF;
            ++count;
        }
        // The window can be empty although the eye has readings: with a single WS of -2 the best
        // is 0 and the window runs from -1 to 0. The averages then stay 0.
        if (count == 0) return;
        const float n = static_cast<float>(count);
        into.WS = ws / n;
        into.IOPCC = iopcc / n;
        into.IOPg = iopg / n;
        into.CH = ch / n;
        into.CRF = crf / n;
    };
    average(pair.intelligent, true);
    average(pair.straight, false);
    return pair;
}

// Five cells go out in either case, so later columns keep their place; a reading that is not the
// best shows 0 in each of them.
void appendAverages(Row& row, const EyeAverages& a, bool isBest, const CellFormat& format) {
    for (float v : {a.IOPCC, a.IOPg, a.CH, a.CRF, a.WS})
        row.push_back(isBest ? GeneralCell(v, true, format) : Cell{QStringLiteral("0")});
}

void appendLiveMeasure(Row& row, const session::Reading& r, const QString& key, const EyeAverages& straight,
                       const EyeAverages& intelligent, const CellFormat& format, double version) {
    // BestWS was taken from a reading, not calculated, so no tolerance is applied. Readings that
    // tie for the top WS each count as best.
    const bool isBest = r.WS == straight.BestWS;
    auto general = [&](double v) { row.push_back(GeneralCell(v, true, format)); };
    // The keys of one field list are tested in turn; a key that matches none of them adds no cell,
    // which would shift the later columns.
    if (key == "number") row.push_back({QString::number(r.MeasureNumber)});
    else if (key == "date") row.push_back(DateCell(r.MeasureDate));
    else if (key == "eye") row.push_back({r.Eye});
    else if (key == "serialnumber") row.push_back({r.VTNSerialNum});
    else if (key == "hardware") row.push_back({r.VTNSoftware});
    else if (key == "software") row.push_back(GeneralCell(version, false, format));
    else if (key == "iopg") general(r.IOPg);
    else if (key == "iopcc") general(r.IOPCC);
    else if (key == "crf") general(r.CRF);
    else if (key == "ch") general(r.CH);
    else if (key == "cct") general(r.CCTAvg);
    else if (key == "lti") general(r.TearFilmValue);
    else if (key == "pressure") row.push_back({r.Pressure_String, true});
    else if (key == "applanation") {
        row.push_back({r.Appl_String, true});
        // The applanation field fills three columns; a live reading has a value only for the
        // first, and the two empty cells hold the places of the others.
        row.push_back({});
        row.push_back({});
    } else if (key == "meds" || key == "conditions" || key == "notes1" || key == "notes2" || key == "notes3") {
        // A live reading has nothing to give for these fields, but an empty cell must still hold
        // the column.
        row.push_back({QString(), true});
    } else if (key == "calconst") {
        // Eleven cells in a fixed order; changing the order would put the constants under the
        // wrong captions.
        for (double c : {r.m_K6, r.b_K6, r.m_K7, r.b_K7, r.iop_cc_coef, r.crf_coef, r.m_ABC, r.b_ABC, r.m_ABC_Out,
                         r.b_ABC_Out, r.b_PP})
            row.push_back(FixedCell(c, 4, format));
    } else if (key == "paramdata") {
        AppendParameterCells(row, r.Indexes, format);
    } else if (key == "qi") {
        // Two cells: the WS value and the flag telling whether this reading is the eye's best.
        general(r.WS);
        row.push_back(FlagCell(isBest));
    } else if (key == "ia") {
        appendAverages(row, intelligent, isBest, format);
    } else if (key == "sa") {
        appendAverages(row, straight, isBest, format);
    }
}

}  // namespace

LiveAverages ComputeLiveAverages(const LiveReadings& readings) {
    const EyePair right = averagesOf(readings, QStringLiteral("R"));
    const EyePair left = averagesOf(readings, QStringLiteral("L"));
    return {right.straight, right.intelligent, left.straight, left.intelligent};
}

int WriteLiveRows(QIODevice& out, db::Database& db, int patientId, const LiveReadings& readings,
                  const ExportChoice& choice, const CellFormat& format, int versionMajor, int versionMinor,
                  ExportProgress* progress) {
    // Taken over all readings, before the best-only test below, so leaving out lines does not
    // change the averages on those that remain.
    const LiveAverages averages = ComputeLiveAverages(readings);
    Row cells;
    if (patientId != 0) {
        db::ReadResult<std::optional<Row>> patient = BuildPatientCells(db, patientId, choice, format);
        // The patient is read before the first line goes out, so a database error here leaves no
        // session rows behind.
        if (!patient.ok()) return patient.error;
        if (patient.value) cells = std::move(*patient.value);
    } else {
        for (const QString& key : choice.patientFields) {
            // The name takes two cells, the second holding a single blank, so the empty patient
            // cells fill as many columns as the name's captions.
            if (key == "name") {
                cells.push_back({});
                cells.push_back({QStringLiteral(" ")});
            } else if (key == "id" || key == "birthdate" || key == "sex") {
                cells.push_back({});
            } else {
                cells.push_back({QString(), true});
            }
        }
    }
    // The minor number counts hundredths: 5 and 2 give 5.02, and 5 and 20 give 5.2.
    const double version = versionMajor + versionMinor / 100.0;
    for (const auto& r : readings) {
        const bool right = r->Eye == QLatin1String("R");
        const EyeAverages& straight = right ? averages.rightStraight : averages.leftStraight;
        const EyeAverages& intelligent = right ? averages.rightIntelligent : averages.leftIntelligent;
        // Tested against the reading's own eye, so a session with both eyes can give a best line
        // for each, and ties give several.
        if (choice.bestOnly && r->WS != straight.BestWS) continue;
        // Each line starts from a fresh copy of the patient cells; appending to cells itself would
        // carry one reading's values into the next line.
        Row row = cells;
        for (const QString& key : choice.measureFields)
            appendLiveMeasure(row, *r, key, straight, intelligent, format, version);
        const QByteArray bytes = FormatLine(row, format).toUtf8();
        if (out.write(bytes) != bytes.size()) return WriteFailed;
        if (progress) progress->lineWritten();
    }
    return 0;
}

}  // namespace exporting
