/*
 * Holds the fixed means and deviations of the waveform parameters and fills a caller's table with
 * them, with a display order and with measured values. The three functions keep no state and meet
 * only in the row numbers: the order's entries and the rows chosen for values both count on the
 * sequence of kNorms. Moving a row there means changing kOrder and the row constants as well.
 */
#include "charting/WaveformNorms.h"

#include <algorithm>

namespace charting {

namespace {

struct Norm {
    const char* name;
    double mean;
    double sd;
};

// The position in this list is the table index. Rows 0 to 3 are the results and row 27 is WS, as
// SetWaveformParameterValues assumes.
constexpr Norm kNorms[kWaveformParameterCount] = {
    {"IOPg", 14.889, 3.5901},      {"IOPcc", 15.304, 3.4906},     {"CRF", 10.35, 1.7847},
    {"CH", 10.546, 1.6264},        {"aindex", 9.2228, 1.0929},    {"bindex", 9.4447, 1.0488},
    {"p1area", 4384.8, 1186.7},    {"p2area", 2848.7, 740.32},    {"aspect1", 23.749, 6.1727},
    {"aspect2", 23.535, 9.3654},   {"uslope1", 91.257, 32.747},   {"uslope2", 111.39, 45.334},
    {"dslope1", 33.394, 9.1515},   {"dslope2", 30.638, 13.509},   {"w1", 21.419, 2.8882},
    {"w2", 18.254, 4.3282},        {"h1", 495.87, 98.229},        {"h2", 398.45, 96.271},
    {"dive1", 419.71, 132.84},     {"dive2", 310.51, 101.07},     {"path1", 22.84, 4.5119},
    {"path2", 26.061, 5.9006},     {"mslew1", 147.8, 41.914},     {"mslew2", 167.4, 55.079},
    {"slew1", 91.404, 34.254},     {"slew2", 111.3, 45.67},       {"aplhf", 1.2757, 0.31187},
    {"WS", 7.7146, 1.5696},        {"p1area1", 1868.9, 619.99},   {"p2area1", 1223.4, 355.16},
    {"aspect11", 32.614, 10.323},  {"aspect21", 33.632, 13.836},  {"uslope11", 85.366, 33.647},
    {"uslope21", 90.323, 39.675},  {"dslope11", 53.88, 21.8},     {"dslope21", 52.151, 25.103},
    {"w11", 10.689, 2.3114},       {"w21", 8.7033, 2.5109},       {"h11", 330.62, 65.475},
    {"h21", 265.68, 64.202},       {"path11", 33.057, 8.5596},    {"path21", 36.317, 9.7829},
};

// Holds each index from 0 to 41 exactly once, so no parameter is shown twice or dropped. Entry 0
// is 1, which puts IOPcc first, and entry 4 is 27, which puts WS fifth.
constexpr std::int16_t kOrder[kWaveformParameterCount] = {
    1,  0,  3,  2,  27, 6,  7,  29, 28, 12, 16, 38, 17, 39, 14, 15, 36, 37, 8,  9,  30,
    31, 20, 21, 40, 41, 10, 11, 13, 32, 33, 34, 35, 18, 19, 22, 23, 24, 25, 4,  5,  26};

// Table rows of the stored waveform values: the first 23 follow the four
// results, the last 14 follow WS.
constexpr int kFirstListRow = 4;
constexpr int kWSRow = 27;
constexpr int kFirstListCount = 23;

}  // namespace

void InitWaveformParameterNorms(std::span<WaveformParameter> table) {
    const std::size_t n = std::min<std::size_t>(table.size(), kWaveformParameterCount);
    for (std::size_t i = 0; i < n; ++i) {
        table[i].Name = QString::fromLatin1(kNorms[i].name);
        table[i].Mean = kNorms[i].mean;
        table[i].SD = kNorms[i].sd;
    }
}

// A shorter span gets the leading positions, whose entries may still point at any row of the full
// table.
void InitWaveformParameterOrder(std::span<std::int16_t> order) {
    std::copy_n(kOrder, std::min<std::size_t>(order.size(), kWaveformParameterCount), order.begin());
}

void SetWaveformParameterValues(std::span<WaveformParameter> table, double iopg, double iopcc,
                                double crf, double ch, double ws,
                                std::span<const double> indexList) {
    // A short table is left wholly untouched, unlike in InitWaveformParameterNorms, which fills
    // what fits.
    if (table.size() < kWaveformParameterCount) return;
    table[0].Value = iopg;
    table[1].Value = iopcc;
    table[2].Value = crf;
    table[3].Value = ch;
    table[kWSRow].Value = ws;
    for (std::size_t k = 0; k < indexList.size() && k < 37; ++k) {
        // The list skips the WS row: value 22 goes to row 26, value 23 to row 28 and value 36 to
        // row 41. Values past the 37th are ignored.
        const std::size_t row = k < kFirstListCount ? kFirstListRow + k
                                                    : kWSRow + 1 + (k - kFirstListCount);
        table[row].Value = indexList[k];
    }
}

}  // namespace charting
