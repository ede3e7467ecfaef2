#pragma once

#include "instrument/session/Reading.h"

#include <memory>

namespace testing_support {

// A reading of a running session with the results the live export reads.
inline std::shared_ptr<session::Reading> liveReading(const QString& eye, float ws, float iopg) {
    auto r = std::make_shared<session::Reading>();
    r->Eye = eye;
    r->WS = ws;
    r->IOPg = iopg;
    r->IOPCC = iopg + 1;
    r->CH = 10.333333f;
    r->CRF = 9;
    r->MeasureNumber = 1;
    return r;
}

}  // namespace testing_support
