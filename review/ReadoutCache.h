#pragma once

#include "database/engine/FileVersion.h"
#include "review/MeasureStore.h"
#include "review/SessionAveragesView.h"

#include <QDateTime>
#include <QHash>

#include <optional>
#include <unordered_map>
#include <vector>

namespace db { class Database; }

namespace review {

// What the trend graph's read-out shows of a patient's measures, kept so that
// a pointer move reads little: each checked measure's row (as the redraw read
// it, without its samples), and each session's averages and measures once
// shown. The small curve of the read-out is read when a measure is shown,
// and only the last one is kept: thousands of checked measures would
// otherwise hold thousands of curves. Every row change in the file since they
// were read drops them all, so a measure edited or deleted meanwhile is read
// afresh.
class ReadoutCache {
public:
    explicit ReadoutCache(db::Database& db) : db_(db) {}

    // Starts afresh for another patient.
    void reset(std::int32_t patientId);
    // The checked measures as read at `version`, in place of those kept before.
    void keep(std::vector<StoredMeasure>&& measures, const db::FileVersion& version);

    // What the file holds now. A read that fails gives nothing, with its
    // error, and is not kept: the next call reads the file again.

    // The measure without its samples; nothing when it is not stored.
    db::ReadResult<std::optional<StoredMeasure>> measure(std::int32_t measureId);
    // The measure's applanation samples as the file holds their text; empty
    // when it has none.
    db::ReadResult<QByteArray> applanation(std::int32_t measureId);
    // The averages of one of the patient's sessions, intelligent or straight.
    db::ReadResult<SessionAveragesOfSession> sessionAverages(const QDateTime& session, bool intelligent);
    // The patient's measures of one session.
    db::ReadResult<std::vector<std::int32_t>> sessionMeasures(const QDateTime& session);

private:
    void dropIfChanged();

    db::Database& db_;
    std::int32_t patientId_ = 0;
    db::FileVersion version_;
    std::unordered_map<std::int32_t, std::optional<StoredMeasure>> measures_;  // nothing: not stored
    std::optional<std::pair<std::int32_t, QByteArray>> applanation_;  // the last curve read
    QHash<QDateTime, SessionAveragesOfSession> intelligent_, straight_;
    QHash<QDateTime, std::vector<std::int32_t>> sessions_;
};

}  // namespace review
