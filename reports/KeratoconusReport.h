#pragma once

#include <cstdint>
#include <vector>

namespace db { class Database; }

namespace reports {

class ReportFrame;

// The keratoconus analysis report: a page per measure (the first on the page
// the print run opened) with the session's date and the eye, the waveform and
// results, and for a measure stored with its waveform parameters the
// deviation from the normative means, the match index on its scale and the
// five class probabilities. A measure that is gone keeps its page with the
// header only.
void PrintKCAnalysisReport(ReportFrame& frame, db::Database& db, const std::vector<std::int32_t>& ids);

}  // namespace reports
