#pragma once

#include "analysis/PeakFeatures.h"

namespace analysis {

// The waveform score WS, 0 to 10 in steps of 0.0001: the weakest of the two
// peaks' weighted feature scores and their Index values; 0 when the first peak's
// EndLevel marks the reading unusable.
double CalculateWaveformScore(const PeakPair& peaks);
double CalculateWaveformScore();  // of ApplanationPeaks()

// 1 / (1 + e^-x)
double Logistic(double x);

}  // namespace analysis
