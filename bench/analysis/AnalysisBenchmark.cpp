// How many readings a second one core analyses, on the realistic synthetic reading
// of the tests. Run: bench_analysis (Google Benchmark prints items_per_second).
#include "analysis/KeratoconusScore.h"
#include "analysis/ResultsChain.h"
#include "analysis/WaveformParameters.h"
#include "analysis/WaveformScore.h"
#include "tests/analysis/SyntheticReading.h"

#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

struct Reading {
    testing_support::SyntheticReading raw = testing_support::syntheticReading();
    analysis::Curve applanation = raw.applanationCurve();
    analysis::Curve pressure = raw.pressureCurve();
    analysis::Curve filtered{}, corrected{};

    analysis::MeasureSummary chain() {
        analysis::MeasureSummary results;
        analysis::computeResults(applanation, filtered, pressure, corrected, raw.calibration, results);
        return results;
    }
};

// Runs one reading's work per iteration and reports readings per second.
template <typename Work>
void runReadings(benchmark::State& state, Work work) {
    Reading reading;
    for (auto _ : state) benchmark::DoNotOptimize(work(reading));
    state.SetItemsProcessed(state.iterations());
}

void ResultsChain(benchmark::State& state) {
    runReadings(state, [](Reading& r) { return r.chain().IOPg; });
}
BENCHMARK(ResultsChain);

void WaveformFeatures(benchmark::State& state) {
    runReadings(state, [](Reading& r) {
        analysis::PeakPair peaks;
        analysis::computeWaveformFeatures(r.applanation, r.pressure, 17.1f, peaks);
        return peaks[0].Index;
    });
}
BENCHMARK(WaveformFeatures);

// Everything a new reading goes through: the chain, the parameters twice (once
// for the score, once for the stored text, as the signal window does), WS, the
// text, and the keratoconus score from the stored text.
void WholeReading(benchmark::State& state) {
    runReadings(state, [](Reading& r) {
        const analysis::MeasureSummary results = r.chain();
        analysis::PeakPair peaks;
        analysis::computeWaveformFeatures(r.applanation, r.pressure, results.IOPg, peaks);
        const double ws = analysis::CalculateWaveformScore(peaks);
        analysis::computeWaveformFeatures(r.applanation, r.pressure, results.IOPg, peaks);
        const QStringList v = analysis::FormatIndexes(peaks).split(',');
        return analysis::CalculateKCScore({results.CRF, v[3].toDouble(), v[8].toDouble(), v[13].toDouble(),
                                           ws, v[24].toDouble(), v[2].toDouble()})
            .MatchIndex;
    });
}
BENCHMARK(WholeReading);

}  // namespace

BENCHMARK_MAIN();
