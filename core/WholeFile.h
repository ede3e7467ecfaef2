#pragma once

#include <QByteArray>
#include <QString>

namespace app {

// Replaces the file at path with bytes, whole or not at all: they go to a
// private temporary file in the same folder (".Settings.ini-XXXXXX", held
// while it is written), and only when every write and the flush to the disk
// succeeded is it renamed over the old file. A full disk, a
// file-size limit or a read-only file gives false and leaves the old file as
// it was, with nothing else left behind. What earlier, killed writes of the
// same file left in the folder goes first.
//
// The new file keeps the old one's mode (a new one gets 0666 less the
// file-creation mask). Where the folder refuses new files but the file itself
// may be written, it is rewritten in place: the room for the new text is
// claimed first, a shorter text is padded with line ends until it is on the
// disk (so a kill leaves the old text, or the new one followed by at most
// blank lines, never a stale tail), and a write that still fails puts the
// old text back.
// reason, when given, receives the system's words for a failure
// ("No space left on device", "Permission denied").
bool WriteFileWhole(const QString& path, const QByteArray& bytes, QString* reason = nullptr);

// Writes a folder's entries through to the disk, so a rename into it survives
// a power cut. False when the folder cannot be opened or synced.
bool SyncFolder(const QString& folder);
// Writes a file's data through to the disk. False when it cannot be opened or synced.
bool SyncFile(const QString& path);

}  // namespace app
