#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "browser/FileEntry.h"

class QStorageInfo;

namespace vellumar {

/// Kinds of volume, told apart by the volume's device and file-system type.
enum class DriveType { Unknown, NoRootDir, Removable, Fixed, Remote, CdRom, RamDisk };

/// "Fixed Disk", "Removable Disk", "Network Disk", "CD-ROM Disk", "RAM Disk", "Not exist" or
/// "Unknown".
QString DriveTypeText(DriveType type);
/// The kind of a volume from its file-system type, device and the kernel's removable flag.
DriveType DriveTypeOf(const QString& fileSystemType, const QString& device);
DriveType DriveTypeOf(const QStorageInfo& volume);

/// A byte count as the drive list shows it: whole MB of 1000 KiB, digits grouped with the
/// locale's separator; "0" below one KiB.
QString DriveMegabytes(std::int64_t bytes);

/// The entries of the drive list: one per mounted volume, with its root as the full path.
std::vector<FileEntry> ListDrives();

/// Free KiB of the volume that holds `path`; 0 when it cannot be read.
std::int64_t FreeKilobytes(const QString& path);

/// True when the volume mounted at `root` can report its size; otherwise tells the user
/// "Drive %s is not ready" and answers false. A root that is not an absolute path is reported
/// as "Not a valid Drive ID" first.
bool CheckDrive(const QString& root);

}  // namespace vellumar
