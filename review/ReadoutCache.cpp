#include "review/ReadoutCache.h"

namespace review {

namespace {

StoredMeasure withoutSamples(StoredMeasure m) {
    m.Pressure.reset();
    m.Applanation.reset();
    m.Indexes.reset();
    return m;
}

}  // namespace

void ReadoutCache::reset(std::int32_t patientId) {
    patientId_ = patientId;
    version_ = {};
    measures_.clear();
    applanation_.reset();
    intelligent_.clear();
    straight_.clear();
    sessions_.clear();
}

void ReadoutCache::keep(std::vector<StoredMeasure>&& measures, const FileVersion& version) {
    reset(patientId_);
    version_ = version;
    measures_.reserve(measures.size());
    for (StoredMeasure& m : measures) measures_.emplace(m.MeasureID, withoutSamples(std::move(m)));
    measures.clear();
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
    if (it == measures_.end()) {
        std::optional<StoredMeasure> m = ReadMeasure(db_, measureId);
        if (m) m = withoutSamples(*m);
        it = measures_.emplace(measureId, std::move(m)).first;
    }
    return it->second;
}

QString ReadoutCache::applanation(std::int32_t measureId) {
    dropIfChanged();
    if (!applanation_ || applanation_->first != measureId)
        applanation_.emplace(measureId, ReadApplanation(db_, measureId).value_or(QString()));
    return applanation_->second;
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
