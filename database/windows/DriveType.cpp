/*
 * Tells what kind of drive holds a folder, from the mounted file system and the kernel's entries
 * under /sys/block. GetDriveType tests the kinds in a fixed order and returns the first that fits,
 * so the order of its tests is part of the result. Nothing is cached: a call asks the system
 * afresh.
 */
#include "database/windows/DriveType.h"

#include "core/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace db {

namespace {
// Climbs one parent at a time: "/media/stick/a/b" gives "/media/stick" if a is missing. The root
// is its own parent, which ends the loop.
QString nearestExisting(QString folder) {
    while (!folder.isEmpty() && !QFileInfo::exists(folder)) {
        const QString parent = QFileInfo(QDir::cleanPath(folder)).path();
        if (parent == folder) break;
        folder = parent;
    }
    return folder.isEmpty() ? QDir::currentPath() : folder;
}

// "sdb1" -> "sdb", "mmcblk0p1" -> "mmcblk0", "nvme0n1p2" -> "nvme0n1".
QString diskOf(const QString& partition) {
    // A whole disk can end in a digit itself: "mmcblk0" is kept here, where the chopping below
    // would leave "mmcblk".
    if (QFile::exists(QStringLiteral("/sys/block/%1").arg(partition))) return partition;
    QString disk = partition;
    while (!disk.isEmpty() && disk.back().isDigit()) disk.chop(1);
    if (disk.endsWith('p') && QFile::exists(QStringLiteral("/sys/block/%1").arg(disk.chopped(1))))
        return disk.chopped(1);
    return disk;
}
}  // namespace

bool IsRemovableBlockDevice(const QString& deviceName) {
    QFile flag(QStringLiteral("/sys/block/%1/removable").arg(diskOf(deviceName)));
    // The flag is followed by a line break, hence the trim. A file that cannot be opened counts as
    // not removable.
    return flag.open(QIODevice::ReadOnly) && flag.readAll().trimmed() == "1";
}

int GetDriveType(const QString& folder) {
    const QStorageInfo storage(nearestExisting(folder));
    if (!storage.isValid()) return DriveKind::Unknown;
    const QString type = QString::fromLatin1(storage.fileSystemType()).toLower();
    const QString device = QFileInfo(QString::fromLocal8Bit(storage.device())).fileName();
    // Optical drives carry the removable flag too, so they are tested before it.
    if (type == QLatin1String("iso9660") || type == QLatin1String("udf") || device.startsWith("sr"))
        return DriveKind::CDRom;
    if (app::IsNetworkFileSystemType(type)) return DriveKind::Remote;
    if (!device.isEmpty() && IsRemovableBlockDevice(device)) return DriveKind::Removable;
    return DriveKind::Fixed;
}

}  // namespace db
