#pragma once

#include "reports/StoredMeasures.h"

#include <vector>

namespace reports {

class ReportFrame;

// The waveform results report: the measures in a grid of waveform pictures
// with their results, grouped by session and eye under the session's date and
// the eye's heading, each group closed by its session averages (intelligent
// or straight). Measures are given in the report's order.
void PrintWaveformReport(ReportFrame& frame, const std::vector<StoredMeasure>& measures,
                         const std::vector<std::optional<ResultValues>>& averages, bool intelligent);

// The same, reading the checked measures and their session averages.
void PrintWaveformReport(ReportFrame& frame, db::Database& db, const std::vector<std::int32_t>& ids,
                         bool intelligent);

// Whole centimetres of printable width divided by 9: pictures per row.
int WaveformColumns(double scaleWidth);

}  // namespace reports
