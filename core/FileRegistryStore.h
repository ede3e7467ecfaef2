#pragma once

#include "core/RegistryStore.h"

#include <QMap>
#include <QString>

namespace app {

// The registry kept in files: each root that has a file keeps its keys there
// (read when the store is made, written after every change); the other roots
// live in memory only. The program keeps the machine root in the shared data
// folder and the user's root in the user's folder.
class FileRegistryStore : public MemoryRegistryStore {
public:
    static constexpr char FileName[] = "Registry.json";

    FileRegistryStore() = default;
    // Binds a root to a file and reads what the file holds; a missing or damaged
    // file gives an empty root.
    void attach(RegistryRoot root, const QString& filePath);
    // The store of the program's data folders.
    static FileRegistryStore forDataFolders(const QString& sharedFolder, const QString& userFolder);

protected:
    void changed(RegistryRoot root) override;

private:
    void save(RegistryRoot root) const;

    QMap<RegistryRoot, QString> files_;
};

}  // namespace app
