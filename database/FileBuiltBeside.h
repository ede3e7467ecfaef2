#pragma once

#include <QString>

#include <memory>

namespace app { class PrivateFile; }

namespace db {

class Database;

// A database file built privately beside the file it is to become
// (".vtn.mdb-Ab3xYz.new" beside "vtn.mdb"), so that a crash or a kill leaves
// either the old file or the complete new one at the path, never half of one.
// While it lives the private file is held, so that the clean-up another start
// makes of files interrupted work left behind does not take it; unless it was
// put in place, it is removed with its journals when it goes.
class FileBuiltBeside {
public:
    // Removes what earlier, killed builds beside target left there.
    explicit FileBuiltBeside(const QString& target);
    ~FileBuiltBeside();
    FileBuiltBeside(const FileBuiltBeside&) = delete;
    FileBuiltBeside& operator=(const FileBuiltBeside&) = delete;

    // Creates the private file as a new empty database held open by db; throws db::Error.
    void create(Database& db);
    QString path() const;

    // Writes the closed, finished file through to the disk; throws db::Error.
    void sync();
    // Gives the synced file the target's name, never over a file that is there
    // (another start making one at the same moment); throws db::Error.
    void giveName();
    // Puts the closed, finished file in the place of the target file, with the
    // target's permissions; throws db::Error and leaves the target as it was.
    void replaceTarget();

private:
    QString nameTemplate() const;

    QString target_;
    std::unique_ptr<app::PrivateFile> built_;
};

}  // namespace db
