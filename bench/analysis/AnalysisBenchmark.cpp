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
// Before any is timed, each piece of work is checked on every distinct reading
// (see checkAnswers); a wrong answer stops the run.
// Usage: bench_analysis [readings per round] (default 20000).

#include "analysis/KeratoconusScore.h"
#include "analysis/ResultsChain.h"
#include "analysis/StoredWaveformValues.h"
#include "analysis/WaveformAnalysis.h"
#include "analysis/WaveformParameters.h"
#include "analysis/WaveformScore.h"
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

using Samples = std::array<std::int16_t, analysis::kSampleCount>;

testing_support::SyntheticReading variedReading(int i) {
    auto r = testing_support::syntheticReading(i % 6);
    for (std::size_t k = 0; k < r.applanation.size(); ++k)
        r.applanation[k] = static_cast<std::int16_t>(r.applanation[k] + (i * 7 + static_cast<int>(k) * 13) % 7 - 3);
    for (std::size_t k = 0; k < r.pressure.size(); ++k)
        r.pressure[k] = static_cast<std::int16_t>(r.pressure[k] + (i * 5 + static_cast<int>(k) * 11) % 3 - 1);
    return r;
}

// The stored form: " 123" for a value of 0 or more, "-12" below, joined by ",".
std::string sampleList(const Samples& samples) {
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
double parse(const std::string& text, Samples& samples) {
    const char* p = text.data();
    const char* const end = p + text.size();
    for (std::int16_t& v : samples) {
        while (p < end && *p == ' ') ++p;
        p = std::from_chars(p, end, v).ptr;
        if (p < end) ++p;  // the comma
    }
    return samples[200];
}

// What the analysis of a new reading makes of it.
struct Analysed {
    analysis::ChainOutcome outcome = analysis::ChainOutcome::Invalid;
    analysis::MeasureSummary results;
    analysis::WaveformAnalysis waveform;
    double match = 0;  // the keratoconus score's
};

Analysed analyse(const testing_support::SyntheticReading& reading) {
    const analysis::Curve applanation = reading.applanationCurve();
    const analysis::Curve pressure = reading.pressureCurve();
    analysis::Curve filtered{}, corrected{};
    Analysed a;
    a.outcome = analysis::computeResults(applanation, filtered, pressure, corrected, reading.calibration, a.results);
    a.waveform = analysis::AnalyseWaveform(applanation, pressure, a.results.IOPg);
    a.match = analysis::CalculateKCScore(analysis::KCFeaturesOf(a.results.CRF, a.waveform.ws, a.waveform.peaks))
                  .MatchIndex;
    return a;
}

bool features(const testing_support::SyntheticReading& reading, float iopg, analysis::PeakPair& peaks) {
    return analysis::computeWaveformFeatures(reading.applanationCurve(), reading.pressureCurve(), iopg, peaks);
}

bool readStored(const db::StoredReading& stored, Samples& pressure, Samples& applanation) {
    return db::ParseSignalBytes(stored.pressure, pressure) && db::ParseSignalBytes(stored.applanation, applanation);
}

// Every timed piece of work on each distinct reading, once before any is
// timed: the floor and db::ParseSignalBytes give back the samples stored, the
// analysis measures every reading, and the features and the rescoring from
// the stored texts give the WS it gave from the ready arrays (the rescoring
// its tear-film value too).
void checkAnswers(const std::vector<testing_support::SyntheticReading>& raw,
                  const std::vector<std::pair<std::string, std::string>>& stored,
                  const std::vector<db::StoredReading>& fromFile, const std::vector<Analysed>& analysed) {
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const QString which = QStringLiteral("reading %1: ").arg(i);
        Samples pressure{}, applanation{};
        parse(stored[i].first, pressure);
        parse(stored[i].second, applanation);
        bench::check(pressure == raw[i].pressure && applanation == raw[i].applanation,
                     which + QStringLiteral("the floor's std::from_chars read other samples than were stored"));
        pressure = applanation = Samples{};
        bench::check(readStored(fromFile[i], pressure, applanation) && pressure == raw[i].pressure
                         && applanation == raw[i].applanation,
                     which + QStringLiteral("db::ParseSignalBytes read other samples than were stored"));
        const Analysed& a = analysed[i];
        bench::check(a.outcome != analysis::ChainOutcome::Invalid && a.waveform.measured,
                     which + QStringLiteral("the analysis found it invalid or measured no waveform"));
        bench::checkEqual(a.waveform.indexes.count(QLatin1Char(',')) + 1, 37,
                          which + QStringLiteral("waveform parameters in the stored text"));
        analysis::PeakPair peaks;
        bench::check(features(raw[i], fromFile[i].iopg, peaks), which + QStringLiteral("no waveform features"));
        bench::checkEqual(analysis::CalculateWaveformScore(peaks), a.waveform.ws,
                          which + QStringLiteral("WS of the waveform features alone"));
        const db::Rescored r = db::RescoreReading(fromFile[i]);
        bench::check(r.ok, which + QStringLiteral("db::RescoreReading failed"));
        bench::checkEqual(r.ws, a.waveform.ws, which + QStringLiteral("WS rescored from the stored texts"));
        bench::checkEqual(r.tearFilm, static_cast<float>(a.results.TearFilmValue),
                          which + QStringLiteral("tear-film value rescored from the stored texts"));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int readings = argc > 1 ? std::max(kVariety, std::atoi(argv[1])) : 20000;
    std::vector<testing_support::SyntheticReading> raw;
    std::vector<std::pair<std::string, std::string>> stored;
    std::vector<Analysed> analysed;
    for (int i = 0; i < kVariety; ++i) {
        raw.push_back(variedReading(i));
        stored.emplace_back(sampleList(raw.back().pressure), sampleList(raw.back().applanation));
        analysed.push_back(analyse(raw.back()));
    }
    std::vector<db::StoredReading> fromFile;  // the same texts as the recomputation reads them, with their IOPg
    for (int i = 0; i < kVariety; ++i)
        fromFile.push_back({stored[i].first, stored[i].second, analysed[i].results.IOPg});
    checkAnswers(raw, stored, fromFile, analysed);

    Samples samples{};
    const auto floorWork = [&](int i) { return parse(stored[i].first, samples) + parse(stored[i].second, samples); };
    const auto wholeWork = [&](int i) {
        const Analysed a = analyse(raw[i]);
        return a.match + static_cast<double>(a.waveform.indexes.size());
    };
    const auto featuresWork = [&](int i) {
        analysis::PeakPair peaks;
        return features(raw[i], fromFile[i].iopg, peaks) ? peaks[0].Area : -1.0;
    };
    const auto readWork = [&](int i) {
        Samples pressure{}, applanation{};
        return readStored(fromFile[i], pressure, applanation) ? pressure[200] + applanation[200] : -1.0;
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
