#pragma once

#include "instrument/session/Reading.h"

#include <QStringList>

#include <cmath>
#include <memory>

namespace reports_tests {

// Sample i of a smooth reading: pressure a hump, applanation two peaks.
inline long smoothSample(bool applanation, int i) {
    const double t = i / 400.0;
    const double v = applanation ? 600 * std::exp(-std::pow((t - 0.35) / 0.03, 2)) +
                                       500 * std::exp(-std::pow((t - 0.65) / 0.03, 2))
                                 : 100 + 700 * std::exp(-std::pow((t - 0.5) / 0.15, 2));
    return std::lround(v);
}

// The 400 samples of the smooth reading as stored text.
inline QString smoothSamples(bool applanation) {
    QStringList items;
    for (int i = 0; i < 400; ++i) items << QString::number(smoothSample(applanation, i));
    return items.join(",");
}

// A reading of a running session with the smooth curves and its applanation
// times; the results are the caller's.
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
        const int k = static_cast<int>(i);
        const float x = analysis::SampleTime(k);
        r->ApplanationCurve[i] = {x, float(smoothSample(true, k))};
        r->PressureCurve[i] = {x, float(smoothSample(false, k))};
    }
    return r;
}

}  // namespace reports_tests
