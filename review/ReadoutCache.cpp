#include "review/ReadoutCache.h"

namespace review {

void ReadoutCache::reset(std::int32_t patientId) {
    patientId_ = patientId;
    version_ = {};
    measures_.clear();
    intelligent_.clear();
    straight_.clear();
    sessions_.clear();
}

void ReadoutCache::keep(const std::vector<StoredMeasure>& measures, const FileVersion& version) {
    reset(patientId_);
    version_ = version;
    for (const StoredMeasure& m : measures) measures_.emplace(m.MeasureID, m);
}

void ReadoutCache::dropIfChanged() {
    const FileVersion now = CurrentFileVersion(db_);
    if (now.unchangedSince(version_)) return;
    reset(patientId_);
    version_ = now;
}

std::optional<StoredMeasure> ReadoutCache::measure(std::int32_t measureId) {
    dropIfChanged();
    auto it = measures_.find(measureId);
    if (it == measures_.end()) it = measures_.emplace(measureId, ReadMeasure(db_, measureId)).first;
    return it->second;
}

SessionAveragesOfSession ReadoutCache::sessionAverages(const QDateTime& session, bool intelligent) {
    dropIfChanged();
    auto& kept = intelligent ? intelligent_ : straight_;
    auto it = kept.constFind(session);
    if (it == kept.constEnd()) it = kept.insert(session, ReadSessionAverages(db_, patientId_, session, intelligent));
    return *it;
}

std::vector<std::int32_t> ReadoutCache::sessionMeasures(const QDateTime& session) {
    dropIfChanged();
    auto it = sessions_.constFind(session);
    if (it == sessions_.constEnd()) it = sessions_.insert(session, SessionMeasureIDs(db_, patientId_, session));
    return *it;
}

}  // namespace review
