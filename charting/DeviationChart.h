#pragma once

#include "charting/ChartDrawing.h"
#include "charting/WaveformNorms.h"

#include <cstdint>
#include <span>

namespace charting {

class Canvas;
struct ChartFrame;

// The pixel centre of one drawn marker, for finding the marker under the mouse.
struct MarkerPosition {
    std::int32_t X = 0;
    std::int32_t Y = 0;
};

// The line width is that of the bands and of the vertical grid.
struct DeviationChartStyle : DiagnosticChartLook {
    bool names = false;          // parameter names along the bottom, reading upwards
    bool caption = false;        // "Waveform Parameter Deviation From Mean"
    bool legend = false;         // group captions and the marker legend
};

// "Waveform Parameter Deviation From Mean", everything but the markers: the
// group bands, the optional plot-area fill and grid, the -4..+4 SD levels with
// the mean and 1 and 2 SD lines, labels, names, caption and legend. Only the
// margins and size of frame are used; the table gives the column count and names.
void DrawDeviationChartFrame(Canvas& picture, const ChartFrame& frame,
                             const DeviationChartStyle& style,
                             std::span<const WaveformParameter> table);

// One marker per display position at z = (Value - Mean) / SD, clamped to
// +-3.8 and coloured by |z| (green to 1, yellow to 2, red beyond, grey when
// clamped), circled for the parameters the chart counts as match-index inputs,
// joined left to right by a black line. Writes the centre of each drawn
// marker into positions (entry p for display position p); entries of markers
// left out keep what they held. Call after the frame, with the same margins.
void PlotParameterDeviations(Canvas& picture, const ChartFrame& frame,
                             std::span<const WaveformParameter> table,
                             std::span<const std::int16_t> order,
                             std::span<MarkerPosition> positions);

}  // namespace charting
