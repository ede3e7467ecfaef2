#pragma once

#include "instrument/session/MeasuringSession.h"

#include <QString>

#include <vector>

namespace reports {

class ReportFrame;

// The three printouts of a running session.
enum class SessionPrintout { Waveform, Overlay, Sequential };

// The name a printout's job bears in the print queue.
QString SessionPrintoutName(SessionPrintout printout);

// The printouts of a running session, drawn from its readings (the right
// eye's list, then the left eye's, as the session gathers them) between the
// session page header and the footers.

// The session printout: a grid of waveform cells, the right eye's readings
// under "RIGHT EYE" (repeated after a page break), then the left eye's under
// "LEFT EYE".
void PrintSessionWaveforms(ReportFrame& frame, const session::LiveReadings& readings);

// The best reading of each eye: the highest WS, the one taken first on a tie;
// in the order they were taken.
session::LiveReadings BestReadingPerEye(const session::LiveReadings& readings);

// The overlay page: the best readings' applanation curves in one chart, red
// for the one taken first and green for the other, each with its legend
// block under the chart. Returns the Tags of the readings printed.
std::vector<int> PrintSessionOverlay(ReportFrame& frame, const session::LiveReadings& readings);

// The sequential page: the best left reading in a small chart under "LEFT
// EYE", the best right reading one row lower under "RIGHT EYE". Returns the
// Tags of the readings printed.
std::vector<int> PrintSessionSequential(ReportFrame& frame, const session::LiveReadings& readings);

}  // namespace reports
