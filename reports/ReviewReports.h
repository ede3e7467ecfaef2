#pragma once

#include "reports/ReviewPrintRequest.h"

#include <cstdint>
#include <vector>

namespace db { class Database; }

namespace reports {

class ReportFrame;

// The report of the review window's view on the open page: waveform results
// and keratoconus analysis for the checked rows of the print dialog's list,
// overlay, sequential and history results from the checked measures the
// review window last drew.
void PrintReviewReport(ReportFrame& frame, db::Database& db, const ReviewPrintRequest& request,
                       const std::vector<std::int32_t>& checkedIds);

}  // namespace reports
