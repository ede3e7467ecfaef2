#pragma once

#include "instrument/session/Reading.h"

#include <cmath>
#include <memory>

namespace reports_tests {

// A reading of a running session with smooth curves (pressure a hump,
// applanation two peaks) and its applanation times; the results are the
// caller's.
inline std::shared_ptr<session::Reading> sessionReading(int tag, const char* eye, int number, float ws,
                                                        const QDateTime& taken) {
    auto r = std::make_shared<session::Reading>();
    r->Tag = tag;
    r->Eye = QString::fromLatin1(eye);
    r->MeasureNumber = number;
    r->MeasureDate = taken;
    r->WS = ws;
    r->TimeIn = 10.5f;
    r->TimeOut = 19.5f;
    for (size_t i = 0; i < analysis::kSampleCount; ++i) {
        const double t = i / 400.0;
        const float x = analysis::SampleTime(static_cast<int>(i));
        r->ApplanationCurve[i] = {x, float(std::lround(600 * std::exp(-std::pow((t - 0.35) / 0.03, 2)) +
                                                       500 * std::exp(-std::pow((t - 0.65) / 0.03, 2))))};
        r->PressureCurve[i] = {x, float(std::lround(100 + 700 * std::exp(-std::pow((t - 0.5) / 0.15, 2))))};
    }
    return r;
}

}  // namespace reports_tests
