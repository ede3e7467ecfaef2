#include "reports/ReviewReports.h"

#include "reports/PageFrame.h"

namespace reports {

void PrintReviewReport(ReportFrame&, db::Database&, const ReviewPrintRequest& request,
                       const std::vector<std::int32_t>&) {
    switch (request.view) {
    case ReviewView::Waveform:
    case ReviewView::Overlay:
    case ReviewView::Sequential:
    case ReviewView::History:
    case ReviewView::Analysis:
        break;
    }
}

}  // namespace reports
