#pragma once

#include "analysis/KeratoconusScore.h"
#include "charting/WaveformNorms.h"

#include <optional>
#include <span>

namespace review {

struct StoredMeasure;

// The analysis page reads a stored row the way the keratoconus report does.
// A row qualifies when the PC program that stored it (PCSoftware, its leading
// number) is 3 or later, its four results and WS are present and its
// waveform list (Indexes) holds the 37 values, each a "." number.

// Puts the row's values into the parameter table: IOPg, IOPcc, CRF, CH in rows
// 0..3, the waveform values 0..22 in rows 4..26, WS in row 27 and the values
// 23..36 in rows 28..41. False, with the table unchanged, for a row that does
// not qualify.
bool ParameterTableFromRow(const StoredMeasure& m, std::span<charting::WaveformParameter> table);

// The seven inputs of the keratoconus score, in the score's order: CRF,
// p2area, dslope1, h2, WS, p2area1, p1area. Nothing for a row that does not
// qualify.
std::optional<analysis::KCFeatures> KcInputsFromRow(const StoredMeasure& m);

// The class names and bar colours of the two keratoconus charts.
inline constexpr const char* ProbabilityClassNames[5] = {"Normal", "Suspect", "Mild", "Moderate", "Severe"};
inline constexpr const char* MatchIndexClassNames[4] = {"Normal", "Mild", "Moderate", "Severe"};
inline constexpr std::int32_t ProbabilityBarColours[5] = {65280, 0xFFFF, 42495, 36095, 255};

}  // namespace review
