/*
 * Turns a stored measure into chart parameters or score inputs. Both functions go through
 * valuesOf, so they accept and reject the same stored values.
 */
#include "review/KeratoconusRows.h"

#include "analysis/StoredWaveformValues.h"
#include "review/MeasureStore.h"

namespace review {

namespace {

std::optional<analysis::StoredWaveformValues> valuesOf(const StoredMeasure& m) {
    return analysis::ReadStoredWaveformValues(m.PCSoftware, m.IOPG, m.IOPCC, m.CRF, m.CH, m.QualityIndex, m.Indexes);
}

}  // namespace

bool ParameterTableFromRow(const StoredMeasure& m, std::span<charting::WaveformParameter> table) {
    const auto v = valuesOf(m);
    // Both checks come before the first write, so a caller's table is never left half filled. A
    // longer table is accepted.
    if (!v || table.size() < static_cast<size_t>(charting::kWaveformParameterCount)) return false;
    charting::SetWaveformParameterValues(table, v->IOPg, v->IOPcc, v->CRF, v->CH, v->WS, v->items);
    return true;
}

std::optional<analysis::KCFeatures> KcInputsFromRow(const StoredMeasure& m) {
    const auto v = valuesOf(m);
    if (!v) return std::nullopt;
    return analysis::KCFeaturesOf(*v);
}

}  // namespace review
