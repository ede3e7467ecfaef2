/*
 * Path text is taken apart and joined by plain searches for "/" and ".", while the checks on
 * existence, access, free space and network mounts ask Qt about the live file system. Folder ids
 * resolve through one process-wide record of base folders: the first request fills it from the
 * system unless setBaseFolders() came earlier, and it then stays until set again or reset. A copy
 * is completed under a temporary name before it takes the target's name, and a move falls back on
 * that copy when a plain rename fails.
 */
#include "core/Paths.h"

#include "core/Prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <optional>

#ifndef VELTRANO_SHARED_DATA_BASE
// Must stay a string literal when a build overrides it, because defaultBaseFolders() passes it to
// QStringLiteral.
#define VELTRANO_SHARED_DATA_BASE "/var/lib/tavistel"
#endif

namespace app {

QString JoinPath(const QString& folder, const QString& name) {
    if (folder.isEmpty()) return name;
    if (name.isEmpty()) return folder;
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

QString GetFileName(const QString& path) {
    // Without a "/" lastIndexOf gives -1, so mid(0) returns the whole text: "vtn.mdb" stays
    // "vtn.mdb".
    return path.mid(path.lastIndexOf('/') + 1);
}

QString GetFolderPart(const QString& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString GetDrivePart(const QString&) {
    return {};
}

namespace {

// Index in `path` of the "." that starts the file name's extension, or -1.
qsizetype extensionDot(const QString& path) {
    const qsizetype nameStart = path.lastIndexOf('/') + 1;
    const qsizetype dot = path.lastIndexOf('.');
    // In "/a/.cfg" nameStart and dot are both 3, so there is no extension; in "/v1.2/vtn" the dot
    // at 3 lies before nameStart 6, so a folder's dot does not count either.
    if (dot <= nameStart) return -1;  // none, or the leading dot of a hidden file
    if (path.indexOf(' ', dot) >= 0) return -1;
    return dot;
}

}  // namespace

QString GetExtension(const QString& path) {
    const qsizetype dot = extensionDot(path);
    return dot < 0 ? QString() : path.mid(dot);
}

QString RemoveExtension(const QString& path) {
    const qsizetype dot = extensionDot(path);
    return dot < 0 ? path : path.left(dot);
}

QString ChangeExtension(const QString& path, const QString& extension) {
    // Only the file name's own dot counts: a dot in a folder name ("v1.2/vtn")
    // must not cut the path short.
    const qsizetype nameStart = path.lastIndexOf('/') + 1;
    const qsizetype dot = path.lastIndexOf('.');
    // The + 1 keeps the old dot, so "a.mdb" with "pdf" gives "a.pdf"; ".cfg", whose dot leads the
    // name, falls through and becomes ".cfg.pdf".
    if (dot > nameStart) return path.left(dot + 1) + extension;
    return path + '.' + extension;
}

QString TrimAtNull(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

QString GetShortPath(const QString& path) {
    return path;
}

bool FileExists(const QString& path) {
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool FolderExists(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool IsNetworkFileSystemType(const QString& type) {
    const QString t = type.toLower();
    // The prefix tests also take in variants such as "nfs4" and "smb3"; the other names must match
    // in full.
    return t.startsWith("nfs") || t == "cifs" || t.startsWith("smb") || t == "fuse.sshfs" ||
           t == "sshfs" || t == "9p" || t == "afs" || t == "ceph" || t == "glusterfs" ||
           t == "fuse.glusterfs" || t == "davfs" || t == "fuse.davfs2";
}

bool IsNetworkPath(const QString& path) {
    if (path.isEmpty()) return false;
    QFileInfo info(path);
    QString existing = info.absoluteFilePath();
    // QStorageInfo needs an existing path, so a file yet to be made is judged by its nearest
    // existing parent. The root is its own parent, which ends the climb.
    while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
        const QString parent = QFileInfo(existing).absolutePath();
        if (parent == existing) break;
        existing = parent;
    }
    const QStorageInfo storage(existing);
    return storage.isValid() && IsNetworkFileSystemType(QString::fromLatin1(storage.fileSystemType()));
}

bool DriveExists(const QString& path) {
    return path.startsWith('/');
}

bool IsValidFileName(const QString& name) {
    if (name.isEmpty()) return false;
    for (QChar c : QStringLiteral("/<>?\\|*:\""))
        if (name.contains(c)) return false;
    QString rest = name;
    if (rest.endsWith('.')) rest.chop(1);
    const QString lower = rest.toLower();
    // The length picks which device names can match at all: "COM1" is compared as "com1", stem
    // "com" and digit "1", and is refused, while "com0" passes.
    switch (lower.size()) {
    case 3:
        return lower != "aux" && lower != "con" && lower != "prn" && lower != "nul";
    case 4: {
        const QString stem = lower.left(3);
        const bool device = (stem == "com" || stem == "lpt") &&
                            QStringLiteral("123456789").contains(lower.at(3));
        return !device;
    }
    case 6:
        return lower != "clock$";
    default:
        return true;
    }
}

int CreateFolderTree(const QString& path) {
    // The closing "/" guarantees that the loop finds a slash for the last level; with -1 instead,
    // start would return to 0 and the loop would never end.
    QString rest = path.endsWith('/') ? path : path + '/';
    QString built;
    if (rest.startsWith('/')) {
        built = "/";
        rest.remove(0, 1);
    }
    int levels = 0;
    qsizetype start = 0;
    while (start < rest.size()) {
        const qsizetype slash = rest.indexOf('/', start);
        // For "/A/B" rest is "A/B/": the first round builds "/A/" and moves start to 2, the second
        // builds "/A/B/" and moves it to 4, the end of rest.
        built += rest.mid(start, slash - start + 1);
        start = slash + 1;
        ++levels;
        QDir().mkdir(built);  // an existing or impossible level is left to the next
    }
    return levels;
}

bool IsPathAccessible(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    // Read permission lets the folder's names be listed and execute permission lets it be entered;
    // listing it usefully takes both.
    if (info.isDir()) return info.isReadable() && info.isExecutable();
    // A file, or a name that matches nothing: its folder must be listable.
    const QFileInfo folder(info.absolutePath());
    return folder.isDir() && folder.isReadable() && folder.isExecutable();
}

bool IsFolderAccessible(const QString& path) {
    const QFileInfo info(path);
    // Entering a folder takes execute permission alone, so read permission is not asked for as it
    // is in IsPathAccessible.
    return !path.isEmpty() && info.isDir() && info.isExecutable();
}

bool IsFolderWritable(const QString& folder) {
    if (!FolderExists(folder)) return false;
    // A private file with an unpredictable name: nothing the folder already
    // holds is opened, truncated or deleted by the test.
    QTemporaryFile probe(JoinPath(folder, QStringLiteral("writetest-XXXXXX.tmp")));
    if (!probe.open()) return false;
    // The flush hands the byte from Qt's buffer to the system, so a refused write shows up in this
    // result.
    const bool written = probe.write("x", 1) == 1 && probe.flush();
    probe.close();
    // After a failed write remove() is skipped, and the probe's destructor deletes the file, since
    // QTemporaryFile removes itself by default.
    return written && probe.remove();
}

std::int64_t GetDriveFreeSpace(const QString& path) {
    if (path.isEmpty() || !QFileInfo::exists(path)) return 0;
    const QStorageInfo storage(path);
    if (!storage.isValid()) return 0;
    const qint64 available = storage.bytesAvailable();
    // A negative figure also becomes 0, so callers cannot tell a full disk from an unknown one.
    return available > 0 ? available : 0;
}

namespace {

// The size test in the loop spares the root: "/data//" becomes "/data", but "/" stays "/".
QString withoutTrailingSlash(QString folder) {
    while (folder.size() > 1 && folder.endsWith('/')) folder.chop(1);
    return folder;
}

bool isWritableFolder(const QString& folder) {
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

// Being local to the function, the static is built on first use, whatever the order of static
// initialisation elsewhere. An empty optional means that no folders are installed yet.
std::optional<BaseFolders>& installedBaseFolders() {
    static std::optional<BaseFolders> folders;
    return folders;
}

}  // namespace

BaseFolders defaultBaseFolders() {
    const QString userData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString machine = QStringLiteral(VELTRANO_SHARED_DATA_BASE);
    // Nothing here creates the machine-wide folder. When it is missing or read-only, the two
    // common folders become the user's own, so accounts no longer share data.
    const QString shared = isWritableFolder(machine) ? machine : userData;
    BaseFolders folders;
    folders.commonDocuments = withoutTrailingSlash(shared);
    folders.commonAppData = withoutTrailingSlash(shared);
    folders.localAppData = withoutTrailingSlash(userData);
    folders.personal =
        withoutTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    return folders;
}

// The reference leads into the shared record: setBaseFolders() changes what it shows and
// resetBaseFolders() ends its life, so take a copy to keep values across either call.
const BaseFolders& baseFolders() {
    auto& folders = installedBaseFolders();
    if (!folders) folders = defaultBaseFolders();
    return *folders;
}

void setBaseFolders(const BaseFolders& folders) {
    installedBaseFolders() = folders;
}

void resetBaseFolders() {
    installedBaseFolders().reset();
}

QString GetShellFolderPath(int folderId) {
    // Installed folders are stored just as given, so the trailing slashes are trimmed on every
    // lookup.
    const BaseFolders& b = baseFolders();
    switch (folderId) {
    case FolderId::Personal: return withoutTrailingSlash(b.personal);
    case FolderId::LocalAppData: return withoutTrailingSlash(b.localAppData);
    case FolderId::CommonAppData: return withoutTrailingSlash(b.commonAppData);
    case FolderId::CommonDocuments: return withoutTrailingSlash(b.commonDocuments);
    default: return {};
    }
}

QString GetSpecialFolderPath(const void*, int folderId) {
    const QString folder = GetShellFolderPath(folderId);
    if (folder.isEmpty()) return {};
    return folder.endsWith('/') ? folder : folder + '/';
}

void MakeDocumentsFolderFor(const QString& destination, const QString& documentsFolder) {
    if (documentsFolder.isEmpty()) return;
    const QString folder = QFileInfo(destination).absolutePath();
    // Cleaned absolute forms are compared, so "/home/u/./Docs/" matches "/home/u/Docs". Only a
    // file directly in the documents folder counts, not one in a subfolder.
    if (QDir::cleanPath(folder) == QDir::cleanPath(QFileInfo(documentsFolder).absoluteFilePath()))
        QDir().mkpath(folder);
}

QString BrowseForFolder(Prompts& prompts, const QString& title, const QString& initialFolder) {
    FileRequest request;
    request.title = title;
    request.folder = initialFolder;
    const QString chosen = prompts.chooseFolder(request);
    return chosen.isEmpty() ? QString() : withoutTrailingSlash(TrimAtNull(chosen));
}

namespace {

// Writes a complete copy next to the target and renames it into place, so the
// target is either the old file or the whole new one.
bool copyReplacing(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) return false;
    char buffer[1 << 16];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        // Any return before commit() leaves the target as it was, because QSaveFile then discards
        // its temporary file.
        if (n < 0) return false;
        if (n == 0) break;
        if (out.write(buffer, n) != n) return false;
    }
    if (!out.commit()) return false;
    // The data is already in place here, so a failure to carry over the permissions does not
    // change the result.
    QFile::setPermissions(target, in.permissions());
    return true;
}

}  // namespace

bool ShellFileOperation(const QString& source, const QString& destination, int operation, int) {
    if (operation != FileOperation::Copy && operation != FileOperation::Move) return false;
    const QFileInfo from(source);
    if (!from.isFile() || destination.isEmpty()) return false;
    const QString target = QFileInfo(destination).isDir()
                               ? JoinPath(destination, from.fileName())
                               : destination;
    // Catches a file sent to its own folder: "/a/x.mdb" into "/a" gives the target "/a/x.mdb", the
    // source itself.
    if (QFileInfo(target).absoluteFilePath() == from.absoluteFilePath()) return false;
    // The result needs no check: if the folder could not be made, the rename or the copy fails and
    // false is returned.
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (operation == FileOperation::Move) {
        // rename(2) replaces an existing target in one step.
        if (std::rename(QFile::encodeName(source).constData(),
                        QFile::encodeName(target).constData()) == 0)
            return true;
        // Another file system: copy, then remove the source only once the copy is whole.
        return copyReplacing(source, target) && QFile::remove(source);
    }
    return copyReplacing(source, target);
}

}  // namespace app
