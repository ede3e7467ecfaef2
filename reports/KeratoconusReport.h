#pragma once

#include "reports/StoredMeasures.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace db { class Database; }

namespace reports {

class ReportFrame;

// The keratoconus analysis report: a page per measure (the first on the page
// the print run opened) with the session's date and the eye, the waveform and
// results, and for a measure stored with its waveform parameters the
// deviation from the normative means, the match index on its scale and the
// five class probabilities. A measure that is gone (nothing) keeps its page
// with the header only.
void PrintKCAnalysisReport(ReportFrame& frame, const std::vector<std::optional<StoredMeasure>>& measures);

// The measures of the ids in their order, nothing for one that is gone, read
// before the print run: a read that fails gives none, with its error.
db::ReadResult<std::vector<std::optional<StoredMeasure>>> LoadKCAnalysisMeasures(db::Database& db,
                                                                                 const std::vector<std::int32_t>& ids);

}  // namespace reports
