// CPU time of the analysis of one new reading on one core against its floor
// measured in the same run: parsing the reading's 800 stored samples (its two
// SampleList texts) with std::from_chars. The analysis is what a reading goes
// through: the results chain, the waveform features once, WS, the stored text
// of the 37 parameters and the keratoconus score. The readings are varied (the
// synthetic readings with noise of their own), taken in turn, so no reading's
// work stays in the caches. Target: at most 5 times the floor per reading.
// Two more are measured from the same stored texts against the same floor:
// reading them (db::ParseSignalBytes; target at most 1.5 times the floor) and
// the whole per-reading work of a recomputation of stored measures
// (db::RescoreReading: reading the texts, the features, WS and the tear-film
// value; target at most 5 times).
// Usage: bench_analysis [readings per round] (default 20000).

#include "analysis/KeratoconusScore.h"
#include "analysis/ResultsChain.h"
#include "analysis/StoredWaveformValues.h"
#include "analysis/WaveformAnalysis.h"
#include "analysis/WaveformParameters.h"
#include "bench/BenchSupport.h"
#include "database/ReadingRescore.h"
#include "database/SignalText.h"
#include "tests/analysis/SyntheticReading.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr int kVariety = 509;  // distinct readings, taken in turn

testing_support::SyntheticReading variedReading(int i) {
    auto r = testing_support::syntheticReading(i % 6);
    for (std::size_t k = 0; k < r.applanation.size(); ++k)
        r.applanation[k] = static_cast<std::int16_t>(r.applanation[k] + (i * 7 + static_cast<int>(k) * 13) % 7 - 3);
    for (std::size_t k = 0; k < r.pressure.size(); ++k)
        r.pressure[k] = static_cast<std::int16_t>(r.pressure[k] + (i * 5 + static_cast<int>(k) * 11) % 3 - 1);
    return r;
}

// The stored form: " 123" for a value of 0 or more, "-12" below, joined by ",".
std::string sampleList(const std::array<std::int16_t, analysis::kSampleCount>& samples) {
    std::string text;
    for (std::size_t k = 0; k < samples.size(); ++k) {
        if (k > 0) text += ',';
        if (samples[k] >= 0) text += ' ';
        text += std::to_string(samples[k]);
    }
    return text;
}

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

// Microseconds of CPU per reading of each piece of work: rounds that run each
// in turn, the fastest round of each, so a busier spell of the machine meets
// them alike.
std::vector<double> microsecondsPerReading(int readings, const std::vector<std::function<double(int)>>& works) {
    volatile double sink = 0;
    std::vector<double> fastest(works.size(), 1e300);
    for (int round = 0; round < 7; ++round)
        for (std::size_t w = 0; w < works.size(); ++w) {
            const double start = cpuSeconds();
            for (int i = 0; i < readings; ++i) sink = sink + works[w](i % kVariety);
            fastest[w] = std::min(fastest[w], (cpuSeconds() - start) * 1e6 / readings);
        }
    return fastest;
}

// The floor: both texts back to 400 samples each.
double parse(const std::string& text, std::array<std::int16_t, analysis::kSampleCount>& samples) {
    const char* p = text.data();
    const char* const end = p + text.size();
    for (std::int16_t& v : samples) {
        while (p < end && *p == ' ') ++p;
        p = std::from_chars(p, end, v).ptr;
        if (p < end) ++p;  // the comma
    }
    return samples[200];
}

}  // namespace

int main(int argc, char** argv) {
    const int readings = argc > 1 ? std::max(kVariety, std::atoi(argv[1])) : 20000;
    std::vector<testing_support::SyntheticReading> raw;
    std::vector<std::pair<std::string, std::string>> stored;
    for (int i = 0; i < kVariety; ++i) {
        raw.push_back(variedReading(i));
        stored.emplace_back(sampleList(raw.back().pressure), sampleList(raw.back().applanation));
    }
    std::vector<db::StoredReading> fromFile;  // the same texts as the recomputation reads them
    for (const auto& [pressure, applanation] : stored) fromFile.push_back({pressure, applanation, 17.1f});
    std::array<std::int16_t, analysis::kSampleCount> samples{};
    const auto floorWork = [&](int i) { return parse(stored[i].first, samples) + parse(stored[i].second, samples); };
    const auto wholeWork = [&](int i) {
        const analysis::Curve applanation = raw[i].applanationCurve();
        const analysis::Curve pressure = raw[i].pressureCurve();
        analysis::Curve filtered{}, corrected{};
        analysis::MeasureSummary results;
        analysis::computeResults(applanation, filtered, pressure, corrected, raw[i].calibration, results);
        const analysis::WaveformAnalysis w = analysis::AnalyseWaveform(applanation, pressure, results.IOPg);
        return analysis::CalculateKCScore(analysis::KCFeaturesOf(results.CRF, w.ws, w.peaks)).MatchIndex
               + static_cast<double>(w.indexes.size());
    };
    const auto featuresWork = [&](int i) {
        analysis::PeakPair peaks;
        analysis::computeWaveformFeatures(raw[i].applanationCurve(), raw[i].pressureCurve(), 17.1f, peaks);
        return peaks[0].Area;
    };
    const auto readWork = [&](int i) {
        std::array<std::int16_t, analysis::kSampleCount> pressure{}, applanation{};
        const bool ok = db::ParseSignalBytes(fromFile[i].pressure, pressure)
                        && db::ParseSignalBytes(fromFile[i].applanation, applanation);
        return ok ? pressure[200] + applanation[200] : -1.0;
    };
    const auto rescoreWork = [&](int i) {
        const db::Rescored r = db::RescoreReading(fromFile[i]);
        return r.ok ? r.ws : -1.0;
    };
    const std::vector<double> us =
        microsecondsPerReading(readings, {floorWork, wholeWork, featuresWork, readWork, rescoreWork});
    const double floor = us[0], whole = us[1], features = us[2], read = us[3], rescore = us[4];
    std::printf("%d varied readings a round, %d distinct, one core, CPU time\n", readings, kVariety);
    std::printf("floor, std::from_chars on the 800 stored samples: %.2f us per reading\n", floor);
    std::printf("analysis of one reading (chain, features, WS, text, keratoconus score): %.2f us, ratio %.2f "
                "(target <= 5), %.0f readings a second\n",
                whole, whole / floor, 1e6 / whole);
    std::printf("  of which the waveform features: %.2f us\n", features);
    std::printf("reading the stored texts (db::ParseSignalBytes): %.2f us, ratio %.2f (target <= 1.5)\n", read,
                read / floor);
    std::printf("rescoring from the stored texts (db::RescoreReading: reading, features, WS, tear film): %.2f us, "
                "ratio %.2f (target <= 5)\n",
                rescore, rescore / floor);
    bench::printPeakMemory();
    return 0;
}
