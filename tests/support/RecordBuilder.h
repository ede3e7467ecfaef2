#pragma once

#include "instrument/SampleBlock.h"

#include <QByteArray>
#include <QList>

namespace testing_support {

// Packs samples (0 to 1023) the way the instrument does: three bytes a pair.
QByteArray packSamples(const instrument::SampleBlock& block);

// A measurement record as the instrument sends it after "code,64,".
struct RecordBuilder {
    QByteArray serial = "VT1234567";
    QByteArray software = "3.02.1";
    QList<QByteArray> coefficients = {"0.0765", "-8.12", "0.0702", "-6.5", "0.43", "0.7",
                                      "1.25", "-3.5", "1.1", "2.25", "0.5"};
    QByteArray eye = "R";
    QByteArray block = QByteArray(instrument::SampleBlock::kBytes, '\x11');

    QByteArray message() const;  // header fields, commas, then the block
};

// A block whose samples follow a simple rise and fall, for round trips.
instrument::SampleBlock waveSamples();

}  // namespace testing_support
