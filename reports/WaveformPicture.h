#pragma once

#include "analysis/CurvePoint.h"

#include <QString>

#include <vector>

namespace reports {

class ReportFrame;

// A SampleList text as a curve: point i at 0.075 ms x i with the leading
// number of item i. More than 400 items is no curve (nothing); fewer leave
// the remaining points at (0, 0).
bool CurveFromText(const QString& text, analysis::Curve& curve);

// The printed waveform picture of one measure, 4800 x 2400 twips with its
// top-left corner at (x, y): the applanation curve, the filtered applanation
// curve when the style asks for it, the baseline-free pressure curve, the two
// applanation-time marks and the WS gauge (on the left, or on the right).
// A sample text of more than 400 items or an applanation time of 30 ms or
// more leaves the picture out; false then.
bool PrintWaveformPicture(ReportFrame& frame, double x, double y, const QString& applanation,
                          const QString& pressure, float timeIn, float timeOut, float ws, bool gaugeLeft = true);

}  // namespace reports
