#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <span>

namespace charting {

// One row of the normative table behind the deviation-from-mean chart. The
// caller sets Value from the measure on show; z = (Value - Mean) / SD.
struct WaveformParameter {
    QString Name;
    double Value = 0;
    double Mean = 0;
    double SD = 0;
};

inline constexpr int kWaveformParameterCount = 42;
using WaveformParameterTable = std::array<WaveformParameter, kWaveformParameterCount>;
// Entry p: the table index of the parameter shown at display position p.
using WaveformParameterOrder = std::array<std::int16_t, kWaveformParameterCount>;

// Writes Name, Mean and SD of the 42 rows (IOPg, IOPcc, CRF, CH, the first 23
// stored waveform values, WS, the last 14); every Value stays as it was.
// A shorter table gets the rows that fit.
void InitWaveformParameterNorms(std::span<WaveformParameter> table);

// Writes the display order, left to right: the results and WS, then the
// height, width and area group, the slope and slew group, and the noise group.
void InitWaveformParameterOrder(std::span<std::int16_t> order);

// Fills the Value column from a measure: its four results, WS and the 37
// values of its stored waveform list (in stored order). Rows whose list value
// is missing keep their Value.
void SetWaveformParameterValues(std::span<WaveformParameter> table, double iopg, double iopcc,
                                double crf, double ch, double ws,
                                std::span<const double> indexList);

}  // namespace charting
