#pragma once

#include "analysis/CurvePoint.h"

#include <QByteArrayView>

#include <vector>

namespace reports {

class ReportFrame;

// A SampleList text (as the file holds it) as a curve: point i at 0.075 ms x i
// with item i read as db::SignalFieldValues reads it. More than 400 items is
// no curve (nothing); fewer leave the remaining points at (0, 0).
bool CurveFromText(QByteArrayView text, analysis::Curve& curve);

// The printed waveform picture of one measure, 4800 x 2400 twips with its
// top-left corner at (x, y): the applanation curve, the filtered applanation
// curve when the style asks for it, the baseline-free pressure curve, the two
// applanation-time marks and the WS gauge (on the left, or on the right).
// A sample text of more than 400 items or an applanation time of 30 ms or
// more leaves the picture out; false then.
bool PrintWaveformPicture(ReportFrame& frame, double x, double y, QByteArrayView applanation, QByteArrayView pressure,
                          float timeIn, float timeOut, float ws, bool gaugeLeft = true);

}  // namespace reports
