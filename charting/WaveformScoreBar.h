#pragma once

namespace charting {

class Canvas;

// The WS gauge beside a signal plot: a grey outlined box a quarter of the plot
// high, "WS" above it, "10" and "0" at its right, and a grey bar up to WS/10
// of its height with the value at its left. It places itself from the plot's
// margins (note the order: left, right, top, bottom) and axis ranges, near the
// plot's left edge or, with leftPlacement false, near its right edge low down.
// A WS outside 0..10 draws the empty gauge.
void DrawWaveformScoreBar(Canvas& picture, float ws, int left, int right, int top, int bottom,
                          int xMin, int xMax, int yMin, int yMax, bool leftPlacement);

}  // namespace charting
