#pragma once

#include "charting/DeviationChart.h"
#include "charting/GraphLooks.h"
#include "charting/WaveformNorms.h"

#include <array>

namespace charting { class Canvas; }
namespace session { struct Reading; }

// The three views of a signal window, drawn on any canvas: the signal curves
// with the WS gauge, the waveform parameters' deviation from the mean, and the
// keratoconus class probabilities, in the look the points properties dialog
// sets. The reading's own curves are never changed: the plotter gets copies.
namespace signalviews {

struct Margins {
    int top = 40, bottom = 40, left = 20, right = 20;
};

struct AxisSettings {
    float MinX = 0, MaxX = 30, StepX = 2, MinY = 0, MaxY = 1000, StepY = 100;
};

// The index of the corrected pressure sample under a peak time (ms), held
// inside the curve.
int PeakSampleIndex(float timeMs);

// View 0.
void DrawSignalCurves(charting::Canvas& c, int width, int height, const session::Reading& r,
                      const charting::SignalGraphLook& style, const Margins& m, const AxisSettings& axes);

// The parameter table of view 1 filled from a reading; false when it has no
// waveform parameters (nothing is drawn then).
bool FillParameterTable(const session::Reading& r, charting::WaveformParameterTable& table);

// View 1; fills the marker positions. False (nothing drawn) without parameters.
bool DrawDeviationView(charting::Canvas& c, int width, int height, const session::Reading& r,
                       const charting::SignalGraphLook& style, const Margins& m,
                       charting::WaveformParameterTable& table, charting::WaveformParameterOrder& order,
                       std::array<charting::MarkerPosition, charting::kWaveformParameterCount>& positions);

// View 2. False (nothing drawn) without the full parameter list.
bool DrawKCView(charting::Canvas& c, int width, int height, const session::Reading& r,
                const charting::SignalGraphLook& style, const Margins& m);

// The read-out text of a parameter row (" name: value " and "(Out of range)"
// at 3.8 SD or more).
QString PointReadout(const charting::WaveformParameter& row, int tableIndex);

}  // namespace signalviews
