#pragma once

#include <QString>

#include <memory>

struct sqlite3;

namespace db {

// The system's request that the program end (SIGTERM or SIGHUP: a logout, a
// shutdown), which the system follows with a kill a few seconds later. The
// long work of the database (a backup, an upgrade, a recomputation) runs on
// the window thread, where no event arrives until it is done, so it reads the
// request here instead.
//
// Notes the request; safe in a signal handler.
void NoteEndRequest() noexcept;
bool EndRequested() noexcept;
// Forgets it, for the run that ended on it: the next run in the same process
// (a test) starts without one.
void ForgetEndRequest() noexcept;

// Long work that the system's end stops. While an object of this class lives,
// once the end is requested the statements that this thread runs fail with
// err::Interrupted: the one under way within a fraction of a second, a running
// compaction or quick check included, and each one begun afterwards within
// about a thousand steps of the engine (a short one may end first: the work
// looks at the request between its statements, StopIfEnding). The work then
// fails as it does on any failure of the engine: its transaction rolls back
// and the private files it made are removed. Statements of other threads,
// and of this thread outside such work (a session being saved), are never
// stopped. Objects nest; the outermost one watches.
class StopAtEnd {
public:
    StopAtEnd();
    ~StopAtEnd();
    StopAtEnd(const StopAtEnd&) = delete;
    StopAtEnd& operator=(const StopAtEnd&) = delete;

private:
    struct Watch;
    std::unique_ptr<Watch> watch_;  // the outermost object's
};

// True when this thread works under a StopAtEnd and the end is requested: the
// work is to stop rather than go on or report a failure.
bool WorkStopping() noexcept;
// Throws db::Error with err::Interrupted when WorkStopping(); for the loops
// that work between statements.
void StopIfEnding();
// The words of err::Interrupted.
QString InterruptedText();

// The engine's own: every connection is known from its open to its close, so
// that the work of its thread can be stopped on it.
void WatchConnection(sqlite3* handle);
void ForgetConnection(sqlite3* handle);

}  // namespace db
