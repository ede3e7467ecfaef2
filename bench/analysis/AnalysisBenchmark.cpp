// How many readings a second one core analyses, on the realistic synthetic reading
// of the tests. Run: bench_analysis (Google Benchmark prints items_per_second).
#include "analysis/ResultsChain.h"
#include "tests/analysis/SyntheticReading.h"

#include <benchmark/benchmark.h>

namespace {

const testing_support::SyntheticReading& reading() {
    static const auto r = testing_support::syntheticReading();
    return r;
}

void ResultsChain(benchmark::State& state) {
    const analysis::Curve applanation = reading().applanationCurve();
    const analysis::Curve pressure = reading().pressureCurve();
    analysis::Curve filtered{}, corrected{};
    for (auto _ : state) {
        analysis::MeasureSummary results;
        const auto outcome = analysis::computeResults(applanation, filtered, pressure, corrected,
                                                      reading().calibration, results);
        benchmark::DoNotOptimize(outcome);
        benchmark::DoNotOptimize(results.IOPg);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ResultsChain);

}  // namespace

BENCHMARK_MAIN();
