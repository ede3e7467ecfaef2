#include "analysis/StoredWaveformValues.h"

#include "core/NumberText.h"

#include <QStringList>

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
    if (parts.size() < static_cast<qsizetype>(v.items.size())) return std::nullopt;
    for (size_t i = 0; i < v.items.size(); ++i) {
        bool ok = false;
        v.items[i] = app::ToDoubleWithSeparator(QStringLiteral("."), parts[static_cast<qsizetype>(i)].trimmed(), &ok);
        if (!ok) return std::nullopt;
    }
    return v;
}

KCFeatures KCFeaturesOf(const StoredWaveformValues& v) {
    KCFeatures f{};
    f[kcCRF] = v.CRF;
    f[kcP2Area] = v.items[3];
    f[kcDSlope1] = v.items[8];
    f[kcH2] = v.items[13];
    f[kcWS] = v.WS;
    f[kcP2Area50] = v.items[24];
    f[kcP1Area] = v.items[2];
    return f;
}

}  // namespace analysis
