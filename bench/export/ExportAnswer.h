#pragma once

#include <QString>

namespace bench_export {

// Checks an export of every patient and measure field ("All" values, every
// measure, "," between cells and "." as decimal point) cell by cell against
// the rows the sqlite3 shell wrote as CSV for the export's own queries: each
// patient's cells, then its measures. Every line of the export must be one
// measure of the shell's, in the same order, under a header of as many cells:
// texts as stored, numbers as the stored value rounded to the digits the cell
// shows, dates as the stored date in the locale's form, the flags and the sex
// as words, the parameters as the items of the stored text. The first cell
// that differs is told and the run stops (bench::check); measures: the
// measure lines compared. The column names come from the database's file.
void CheckExportAgainstShell(const QString& databasePath, const QString& exportPath, const QString& shellCsvPath,
                             qint64& measures);

}  // namespace bench_export
