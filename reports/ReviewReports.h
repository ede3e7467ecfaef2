#pragma once

#include "database/engine/ReadResult.h"
#include "reports/ReviewPrintRequest.h"
#include "reports/StoredMeasures.h"
#include "reports/WaveformReport.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace db { class Database; }

namespace reports {

class ReportFrame;

// What the reports that print per checked row of the print dialog's list
// read from the file: the waveform results or the keratoconus analysis,
// whichever the view prints.
struct ReviewReportMeasures {
    WaveformReportMeasures waveform;
    std::vector<std::optional<StoredMeasure>> analysis;
};

// Reads what the view's report prints of the checked rows, before the print
// run starts: a read that fails gives nothing, with its error, and nothing is
// to be printed. The other views print what the request carries and read
// nothing here.
db::ReadResult<ReviewReportMeasures> LoadReviewReportMeasures(db::Database& db, const ReviewPrintRequest& request,
                                                              const std::vector<std::int32_t>& checkedIds);

// The name of the view's report, which its job bears in the print queue.
QString ReviewReportName(ReviewView view);

// The report of the review window's view on the open page: waveform results
// and keratoconus analysis from the measures read for the checked rows,
// overlay, sequential and history results from the checked measures the
// review window last drew.
void PrintReviewReport(ReportFrame& frame, const ReviewPrintRequest& request, const ReviewReportMeasures& measures);

}  // namespace reports
