/*
 * Answers lookups about a patient's measures from memory and goes to the database only for what is
 * not yet held. Each lookup first compares the file's version with the one the contents belong to,
 * dropping them when it has moved, then looks for its key, and on a miss reads and stores the
 * entry. A failed read returns before anything is stored.
 */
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

void ReadoutCache::keep(std::vector<StoredMeasure>&& measures, const db::FileVersion& version) {
    // Must come before the version is set, because reset also clears version_.
    reset(patientId_);
    version_ = version;
    measures_.reserve(measures.size());
    for (StoredMeasure& m : measures) measures_.emplace(m.MeasureID, withoutSamples(std::move(m)));
    measures.clear();
}

// A mark that cannot be read drops everything too: what follows reads the file.
void ReadoutCache::dropIfChanged() {
    // The mark is taken before the read that follows, so a row changed between the two is noticed
    // by the next call's comparison.
    const db::FileVersion now = db::CurrentFileVersion(db_).value;
    if (now.unchangedSince(version_)) return;
    reset(patientId_);
    version_ = now;
}

db::ReadResult<std::optional<StoredMeasure>> ReadoutCache::measure(std::int32_t measureId) {
    dropIfChanged();
    auto it = measures_.find(measureId);
    if (it == measures_.end()) {
        db::ReadResult<std::optional<StoredMeasure>> read = ReadMeasure(db_, measureId);
        if (!read.ok()) return read;
        if (read.value) read.value = withoutSamples(std::move(*read.value));
        it = measures_.emplace(measureId, std::move(read.value)).first;
    }
    return {it->second, 0, {}};
}

db::ReadResult<QByteArray> ReadoutCache::applanation(std::int32_t measureId) {
    dropIfChanged();
    if (!applanation_ || applanation_->first != measureId) {
        const db::ReadResult<std::optional<QByteArray>> read = ReadApplanation(db_, measureId);
        if (!read.ok()) return read.failure();
        // A measure without samples is held as an empty array, so asking again does not query
        // again. Asking for measures 7, 8 and 7 in turn reads three times, as only one curve is
        // held.
        applanation_.emplace(measureId, read.value.value_or(QByteArray()));
    }
    return {applanation_->second, 0, {}};
}

db::ReadResult<SessionAveragesOfSession> ReadoutCache::sessionAverages(const QDateTime& session, bool intelligent) {
    dropIfChanged();
    // One session can have both kinds of averages held at once, hence two tables under the same
    // key.
    auto& kept = intelligent ? intelligent_ : straight_;
    auto it = kept.constFind(session);
    if (it == kept.constEnd()) {
        db::ReadResult<SessionAveragesOfSession> read = ReadSessionAverages(db_, patientId_, session, intelligent);
        if (!read.ok()) return read;
        it = kept.insert(session, read.value);
    }
    return {*it, 0, {}};
}

db::ReadResult<std::vector<std::int32_t>> ReadoutCache::sessionMeasures(const QDateTime& session) {
    dropIfChanged();
    auto it = sessions_.constFind(session);
    if (it == sessions_.constEnd()) {
        db::ReadResult<std::vector<std::int32_t>> read = SessionMeasureIDs(db_, patientId_, session);
        if (!read.ok()) return read;
        it = sessions_.insert(session, read.value);
    }
    return {*it, 0, {}};
}

}  // namespace review
