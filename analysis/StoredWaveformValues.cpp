/*
 * Turns a measure, stored or just analysed, into the inputs of the keratoconus score.
 * ReadStoredWaveformValues checks and parses a stored row for one KCFeaturesOf, while the other
 * works from fresh peaks. Both pick through the same position table, so the two routes select the
 * same parameters.
 */
#include "analysis/StoredWaveformValues.h"

#include "analysis/WaveformParameters.h"
#include "core/NumberText.h"

#include <QStringList>

#include <utility>

namespace analysis {

std::optional<StoredWaveformValues> ReadStoredWaveformValues(const std::optional<QString>& pcSoftware,
                                                             std::optional<double> iopg, std::optional<double> iopcc,
                                                             std::optional<double> crf, std::optional<double> ch,
                                                             std::optional<double> ws,
                                                             const std::optional<QString>& indexes) {
    if (!pcSoftware || app::ParseLeadingNumber(*pcSoftware) < 3) return std::nullopt;
    if (!iopg || !iopcc || !crf || !ch || !ws || !indexes) return std::nullopt;
    StoredWaveformValues v{*iopg, *iopcc, *crf, *ch, *ws, {}};
    const QStringList parts = indexes->split(QLatin1Char(','));
    // Items beyond the 37th are ignored; a shorter list rejects the whole row.
    if (parts.size() < static_cast<qsizetype>(v.items.size())) return std::nullopt;
    for (size_t i = 0; i < v.items.size(); ++i) {
        bool ok = false;
        v.items[i] = app::ToDoubleWithSeparator(QStringLiteral("."), parts[static_cast<qsizetype>(i)].trimmed(), &ok);
        if (!ok) return std::nullopt;
    }
    return v;
}

namespace {
// Where the score's waveform parameters stand in the stored list.
constexpr std::pair<KCFeature, int> kListedFeatures[] = {
    {kcP2Area, 3}, {kcDSlope1, 8}, {kcH2, 13}, {kcP2Area50, 24}, {kcP1Area, 2}};
}  // namespace

KCFeatures KCFeaturesOf(const StoredWaveformValues& v) {
    KCFeatures f{};
    f[kcCRF] = v.CRF;
    f[kcWS] = v.WS;
    // Positions count from 0 in the order FormatIndexes writes: eleven pairs fill 0 to 21, the
    // noise is 22, so 24 is Area50 of the second peak.
    for (const auto& [feature, position] : kListedFeatures) f[feature] = v.items[static_cast<std::size_t>(position)];
    return f;
}

KCFeatures KCFeaturesOf(double crf, double ws, const PeakPair& peaks) {
    KCFeatures f{};
    f[kcCRF] = crf;
    f[kcWS] = ws;
    // Taking the rounded value, 12.346 for 12.3456, makes these inputs equal to those the stored
    // text gives later.
    for (const auto& [feature, position] : kListedFeatures) f[feature] = StoredIndexValue(peaks, position);
    return f;
}

}  // namespace analysis
