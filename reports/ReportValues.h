#pragma once

#include <QString>

#include <optional>
#include <span>

namespace reports {

class ReportPage;

// The results printed under a picture or in a legend; a value that is missing
// (a Null field, an empty average) prints nothing.
struct ResultValues {
    std::optional<double> IOPg, IOPcc, CH, CRF, WS, CCT;
};

// One label with its colon and value, at offsets from the cell's left edge,
// on the first or second value line.
struct ValuePlace {
    const char* label;
    int labelX, colonX, valueX;
    int line;  // 0 or 1
};

// Prints the places in the current font: values "0.0" (CCT "0") with the
// user's decimal separator.
void PrintValues(ReportPage& page, double x, double line0, double line1, std::span<const ValuePlace> places,
                 const ResultValues& values);

// The cell of the waveform report and the session printout: IOPcc and IOPg on
// the first line, CH and CRF on the second, WS (or CCT and WS with the
// pachymeter) in the third column.
std::span<const ValuePlace> WaveformCellPlaces(bool noPachymeter);

// "Waveform #n (time)" centred over the 8 cm that begin 0.2 cm right of x.
void PrintWaveformTitle(ReportPage& page, double x, double y, const QString& title);

}  // namespace reports
