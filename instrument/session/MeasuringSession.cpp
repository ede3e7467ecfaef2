/*
 * Keeps the session's readings as shared pointers and signals each change after making it, so
 * listeners that look back find the new state. The lists built by readingsOf and liveReadings are
 * new vectors, but they point to the same Reading objects, so a change made through them reaches
 * the session.
 */
#include "instrument/session/MeasuringSession.h"

#include <algorithm>

namespace session {

MeasuringSession::MeasuringSession(QObject* parent)
    : QObject(parent), SessionDate(QDateTime::currentDateTime()) {
    // Rebuilt from hour, minute and second, the time loses its milliseconds.
    SessionDate.setTime(QTime(SessionDate.time().hour(), SessionDate.time().minute(), SessionDate.time().second()));
}

std::shared_ptr<Reading> MeasuringSession::add(std::shared_ptr<Reading> reading) {
    readings_.push_back(reading);
    // The reading is dereferenced here, so it must not be null.
    emit readingAdded(reading->Tag);
    return reading;
}

bool MeasuringSession::remove(int tag) {
    const auto it = std::find_if(readings_.begin(), readings_.end(), [tag](const auto& r) { return r->Tag == tag; });
    if (it == readings_.end()) return false;
    readings_.erase(it);
    emit readingDeleted(tag);
    return true;
}

// Listeners get a single cleared signal instead of a readingDeleted for each reading, even when
// the list was already empty.
void MeasuringSession::clear() {
    readings_.clear();
    emit cleared();
}

std::shared_ptr<Reading> MeasuringSession::find(int tag) const {
    for (const auto& r : readings_)
        if (r->Tag == tag) return r;
    return nullptr;
}

LiveReadings MeasuringSession::readingsOf(const QString& eye) const {
    const bool left = eye == QLatin1String("L");
    LiveReadings out;
    for (const auto& r : readings_)
        if ((r->Eye == QLatin1String("L")) == left) out.push_back(r);
    return out;
}

LiveReadings MeasuringSession::liveReadings() const {
    LiveReadings out = readingsOf(QStringLiteral("R"));
    const LiveReadings left = readingsOf(QStringLiteral("L"));
    out.insert(out.end(), left.begin(), left.end());
    return out;
}

void MeasuringSession::markSaved(int patientId) { emit saved(patientId); }

}  // namespace session
