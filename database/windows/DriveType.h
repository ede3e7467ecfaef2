#pragma once

#include <QString>

namespace db {

// The kinds of drive a folder can lie on, with the numbers callers compare.
namespace DriveKind {
inline constexpr int Unknown = 0;
inline constexpr int Removable = 2;
inline constexpr int Fixed = 3;
inline constexpr int Remote = 4;
inline constexpr int CDRom = 5;
}  // namespace DriveKind

// The kind of drive that holds the folder (or its nearest existing parent):
// optical media and file systems of optical discs are CD-ROM, devices the
// system marks removable (USB sticks, card readers) are removable, network
// file systems remote, anything else mounted fixed.
int GetDriveType(const QString& folder);

// The removable-device flag of a block device name ("sdb1" looks at "sdb").
bool IsRemovableBlockDevice(const QString& deviceName);

}  // namespace db
