#pragma once

#include <QString>
#include <cstdint>

namespace app {

class Prompts;

// File and folder paths of the program. Paths use "/" only; there are no drive
// letters (the drive part of a path is always empty) and no short 8.3 forms.
// None of these routines shows a message or throws: failures come back as an
// empty text, false or 0.

// Joins a folder and a name with exactly one "/" between them. An empty folder
// gives the name, an empty name gives the folder (no "/" added).
QString JoinPath(const QString& folder, const QString& name);

// The text after the last "/"; empty when the path ends with "/".
QString GetFileName(const QString& path);
// The path up to and including its last "/" ("/x.mdb" gives "/"); empty when it
// holds no "/".
QString GetFolderPart(const QString& path);
// Always empty: paths carry no drive part.
QString GetDrivePart(const QString& path);

// The extension of the file name: from its last "." (not a leading one, which
// marks a hidden file) to the end, with the "."; empty when the name has none
// or a blank follows that ".".
QString GetExtension(const QString& path);
// The path without the extension of GetExtension.
QString RemoveExtension(const QString& path);
// The path with the file name's extension replaced by `extension` (given
// without its dot), or the extension added when the name has none.
QString ChangeExtension(const QString& path, const QString& extension);

// The text before the first NUL character.
QString TrimAtNull(const QString& text);
// Short path names do not exist here: the path unchanged.
QString GetShortPath(const QString& path);

bool FileExists(const QString& path);    // a file or a folder of that path exists
bool FolderExists(const QString& path);  // an existing folder
// The path (or its nearest existing parent) lies on a network file system.
bool IsNetworkPath(const QString& path);
// True for a file-system type name that is a network file system (nfs, cifs, ...).
bool IsNetworkFileSystemType(const QString& type);
// There is one root, "/": true for an absolute path, false otherwise.
bool DriveExists(const QString& path);

// The name (without folders) can be used as a file name on every system the
// settings and backups may travel to: no reserved characters, no device names.
bool IsValidFileName(const QString& name);

// Creates every missing level of the path; returns the number of levels tried
// ("/A/B" tries "/A/" and "/A/B/": 2; "/" tries nothing: 0).
int CreateFolderTree(const QString& path);

// The path (a folder, or a file in a readable folder) can be listed.
bool IsPathAccessible(const QString& path);
// The process could make the path its current folder (the process's current
// folder is not changed).
bool IsFolderAccessible(const QString& path);
// A private temporary file can be created and removed in the folder.
bool IsFolderWritable(const QString& folder);
// Free bytes available to the user on the file system of the path; 0 when unknown.
std::int64_t GetDriveFreeSpace(const QString& path);

// The folder ids that callers ask for, with the numbers of the platform they
// were designed on.
namespace FolderId {
inline constexpr int Personal = 5;           // the user's documents
inline constexpr int LocalAppData = 28;      // per-user data
inline constexpr int CommonAppData = 35;     // machine-wide data
inline constexpr int CommonDocuments = 46;   // machine-wide documents
}  // namespace FolderId

// The base folders that the folder ids stand for. The program takes them from
// the system (defaultBaseFolders); tests and start-up code may install their own.
struct BaseFolders {
    QString commonDocuments;   // shared data of every user of the machine
    QString commonAppData;
    QString localAppData;      // this user's data
    QString personal;          // this user's documents
};

// The machine-wide base (fixed when the program is built) when it exists and is
// writable, else the user's generic data folder; the user's data and documents
// folders from the system.
BaseFolders defaultBaseFolders();
const BaseFolders& baseFolders();
void setBaseFolders(const BaseFolders& folders);
void resetBaseFolders();  // back to defaultBaseFolders()

// The base folder of an id without a trailing "/"; empty for an unknown id.
QString GetShellFolderPath(int folderId);
// The same folder followed by "/"; empty for an unknown id. The owner window
// is not needed here and only kept so callers read like the design.
QString GetSpecialFolderPath(const void* ownerWindow, int folderId);

// Exports and printed PDF files go to the user's documents folder unless told
// otherwise, and a new account may not have that folder yet: a destination in
// it gets the folder made, before the file is written and before a file dialog
// is asked to open there (which opens in the working folder when its folder is
// missing). A destination in any other folder is left as it is.
void MakeDocumentsFolderFor(const QString& destination, const QString& documentsFolder);

// Lets the user choose a folder through the prompts service; the chosen folder
// without a trailing "/", or empty when cancelled.
QString BrowseForFolder(Prompts& prompts, const QString& title, const QString& initialFolder);

// The file operations callers use.
namespace FileOperation {
inline constexpr int Move = 1;
inline constexpr int Copy = 2;
}  // namespace FileOperation

// Copies or moves one file. The destination is a file path, or an existing
// folder that receives the file under its own name; an existing target is
// replaced and a missing destination folder is created. The flags (no
// confirmation, files only) are the only behaviour there is and are accepted
// for the callers' sake. True when the file arrived complete.
bool ShellFileOperation(const QString& source, const QString& destination, int operation,
                        int flags = 0);

}  // namespace app
