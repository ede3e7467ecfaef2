#include "review/KeratoconusRows.h"

#include "core/NumberText.h"
#include "review/MeasureStore.h"

#include <array>

namespace review {

namespace {

inline constexpr int IndexCount = 37;

struct RowValues {
    double iopg = 0, iopcc = 0, crf = 0, ch = 0, ws = 0;
    std::array<double, IndexCount> items{};
};

std::optional<RowValues> valuesOf(const StoredMeasure& m) {
    if (!m.PCSoftware || app::ParseLeadingNumber(*m.PCSoftware) < 3) return std::nullopt;
    if (!m.IOPG || !m.IOPCC || !m.CRF || !m.CH || !m.QualityIndex || !m.Indexes) return std::nullopt;
    const QStringList parts = m.Indexes->split(QLatin1Char(','));
    if (parts.size() < IndexCount) return std::nullopt;
    RowValues v{*m.IOPG, *m.IOPCC, *m.CRF, *m.CH, *m.QualityIndex, {}};
    for (int i = 0; i < IndexCount; ++i) {
        bool ok = false;
        v.items[static_cast<size_t>(i)] = app::ToDoubleWithSeparator(QStringLiteral("."), parts[i].trimmed(), &ok);
        if (!ok) return std::nullopt;
    }
    return v;
}

}  // namespace

bool ParameterTableFromRow(const StoredMeasure& m, std::span<charting::WaveformParameter> table) {
    const auto v = valuesOf(m);
    if (!v || table.size() < static_cast<size_t>(charting::kWaveformParameterCount)) return false;
    table[0].Value = v->iopg;
    table[1].Value = v->iopcc;
    table[2].Value = v->crf;
    table[3].Value = v->ch;
    for (int item = 0; item <= 22; ++item) table[static_cast<size_t>(item + 4)].Value = v->items[static_cast<size_t>(item)];
    table[27].Value = v->ws;
    for (int item = 23; item < IndexCount; ++item)
        table[static_cast<size_t>(item + 5)].Value = v->items[static_cast<size_t>(item)];
    return true;
}

std::optional<analysis::KCFeatures> KcInputsFromRow(const StoredMeasure& m) {
    const auto v = valuesOf(m);
    if (!v) return std::nullopt;
    analysis::KCFeatures f{};
    f[analysis::kcCRF] = v->crf;
    f[analysis::kcP2Area] = v->items[3];
    f[analysis::kcDSlope1] = v->items[8];
    f[analysis::kcH2] = v->items[13];
    f[analysis::kcWS] = v->ws;
    f[analysis::kcP2Area50] = v->items[24];
    f[analysis::kcP1Area] = v->items[2];
    return f;
}

}  // namespace review
