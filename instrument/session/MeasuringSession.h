#pragma once

#include "instrument/session/Reading.h"

#include <QDateTime>
#include <QObject>
#include <memory>
#include <vector>

namespace session {

// Readings of a running session, shared with the windows that show them: the
// list the panel, the session printout and the live export read.
using LiveReadings = std::vector<std::shared_ptr<Reading>>;

// The readings of one running measuring session, in the order they were taken.
// Until Done stores them they are the session's only copy: the panel, its
// signal windows, the session printout and the live export read them here.
class MeasuringSession : public QObject {
    Q_OBJECT
public:
    explicit MeasuringSession(QObject* parent = nullptr);

    // When the panel loaded, to the second; every reading carries it.
    QDateTime SessionDate;

    // Takes a reading into the session (its Tag set by the caller).
    std::shared_ptr<Reading> add(std::shared_ptr<Reading> reading);
    // Drops the reading with that Tag; false when there is none.
    bool remove(int tag);
    void clear();

    std::shared_ptr<Reading> find(int tag) const;
    const LiveReadings& readings() const { return readings_; }
    // The readings of one list, in the order they were taken: "L" the left
    // eye's, any other letter the right list's (a record without an eye letter
    // is filed with the right eye).
    LiveReadings readingsOf(const QString& eye) const;
    int count() const { return static_cast<int>(readings_.size()); }
    // The readings as the panel lists them: the right eye's list, then the
    // left eye's, each in list order (the order they were taken).
    LiveReadings liveReadings() const;

    // Tells the listeners that Done has stored the session.
    void markSaved(int patientId);

signals:
    void readingAdded(int tag);
    void readingDeleted(int tag);
    void cleared();
    void saved(int patientId);

private:
    LiveReadings readings_;
};

}  // namespace session
