/*
 * Builds the drive list from the mounted volumes. Each volume is classified by its file-system
 * type, its device name and the kernel's removable flag, then turned into a FileEntry whose
 * columns hold total and free megabytes, the type text and the root path. The classification and
 * the megabyte texts are also used on their own, and FreeKilobytes and CheckDrive query a single
 * volume by path.
 */
#include "browser/DriveList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStorageInfo>
#include <QStringList>

#include "platform/Dialogs.h"

namespace vellumar {

namespace {

// A device of the form //server/share, or host:path with a colon and no leading slash, counts as
// network even when its type is not in the list.
bool IsNetworkFileSystem(const QString& type, const QString& device) {
    static const QStringList kNetwork = {
        "nfs",   "nfs4",       "cifs",        "smb3",        "smbfs",
        "9p",    "afs",        "ceph",        "ncpfs",       "glusterfs",
        "davfs", "fuse.sshfs", "fuse.davfs2", "fuse.rclone", "fuse.glusterfs"};
    return kNetwork.contains(type) || device.startsWith("//") ||
           (device.contains(u':') && !device.startsWith(u'/'));
}

// The kernel's removable flag of the disk a device node belongs to (a partition asks its disk).
bool IsRemovableDevice(const QString& device) {
    // The canonical path resolves links such as the /dev/disk/by-* names to the real device node.
    const QString node = QFileInfo(device).canonicalFilePath();
    if (!node.startsWith("/dev/")) {
        return false;
    }
    // node.mid(5) drops "/dev/", so /dev/sda1 looks up /sys/class/block/sda1.
    QString sysDir = QFileInfo("/sys/class/block/" + node.mid(5)).canonicalFilePath();
    if (sysDir.isEmpty()) {
        return false;
    }
    // A partition's folder holds a partition file and sits inside its disk's folder; the disk's
    // removable flag is the one read.
    if (QFile::exists(sysDir + "/partition")) {
        sysDir = QFileInfo(sysDir).path();
    }
    QFile flag(sysDir + "/removable");
    // Only a first byte of 1 counts as removable; a flag that cannot be read counts as fixed.
    return flag.open(QIODevice::ReadOnly) && flag.read(1) == "1";
}

bool IsQueried(DriveType type) {
    // Removable and CD-ROM volumes are not asked for their sizes, which then show as 0.
    return type != DriveType::Removable && type != DriveType::CdRom;
}

FileEntry DriveEntry(const QStorageInfo& volume) {
    const DriveType type = DriveTypeOf(volume);
    FileEntry entry;
    const QString root =
        volume.rootPath().endsWith(u'/') ? volume.rootPath() : volume.rootPath() + u'/';
    const QString name = volume.name();
    entry.caption = name.isEmpty() ? root : root + " (" + name + ")";
    entry.icon = EntryIcon::Drive;
    const bool queried = IsQueried(type);
    entry.subItems[FileEntry::Size] = DriveMegabytes(queried ? volume.bytesTotal() : 0);
    entry.subItems[FileEntry::Type] = DriveTypeText(type);
    // The Date column of a drive row holds its free megabytes.
    entry.subItems[FileEntry::Date] = DriveMegabytes(queried ? volume.bytesFree() : 0);
    entry.subItems[FileEntry::FullPath] = root;
    entry.subItems[FileEntry::Kind] = kKindDrive;
    return entry;
}

}  // namespace

QString DriveTypeText(DriveType type) {
    switch (type) {
        case DriveType::NoRootDir:
            return QStringLiteral("Not exist");
        case DriveType::Removable:
            return QStringLiteral("Removable Disk");
        case DriveType::Fixed:
            return QStringLiteral("Fixed Disk");
        case DriveType::Remote:
            return QStringLiteral("Network Disk");
        case DriveType::CdRom:
            return QStringLiteral("CD-ROM Disk");
        case DriveType::RamDisk:
            return QStringLiteral("RAM Disk");
        case DriveType::Unknown:
            break;
    }
    return QStringLiteral("Unknown");
}

DriveType DriveTypeOf(const QString& fileSystemType, const QString& device) {
    const QString type = fileSystemType.toLower();
    // Checked in this order: RAM types first, then network, then optical, then any other /dev
    // device. Anything else, such as proc or overlay, is Unknown.
    if (type == "tmpfs" || type == "ramfs") {
        return DriveType::RamDisk;
    }
    if (IsNetworkFileSystem(type, device)) {
        return DriveType::Remote;
    }
    if (type == "iso9660" || type == "udf" || device.startsWith("/dev/sr") ||
        device.startsWith("/dev/cdrom")) {
        return DriveType::CdRom;
    }
    if (device.startsWith("/dev/")) {
        return IsRemovableDevice(device) ? DriveType::Removable : DriveType::Fixed;
    }
    return DriveType::Unknown;
}

DriveType DriveTypeOf(const QStorageInfo& volume) {
    return DriveTypeOf(QString::fromUtf8(volume.fileSystemType()),
                       QString::fromUtf8(volume.device()));
}

QString DriveMegabytes(std::int64_t bytes) {
    // Rounds to the nearest KiB, then cuts to whole thousands: 1536000000 bytes are 1500000 KiB
    // and show as 1,500 with a comma separator.
    const std::int64_t kib = (bytes + 512) / 1024;
    if (kib < 1) {
        return QStringLiteral("0");
    }
    const QString digits = QString::number(kib / 1000);
    const QString separator =
        QLocale().groupSeparator().isEmpty() ? QStringLiteral(",") : QLocale().groupSeparator();
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A separator goes before each digit that begins a group of three counted from the right.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped += separator;
        }
        grouped += digits[i];
    }
    return grouped;
}

std::vector<FileEntry> ListDrives() {
    std::vector<FileEntry> entries;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // Volumes that are invalid or have an empty root are skipped.
        if (volume.isValid() && !volume.rootPath().isEmpty()) {
            entries.push_back(DriveEntry(volume));
        }
    }
    return entries;
}

std::int64_t FreeKilobytes(const QString& path) {
    const QStorageInfo volume(path);
    // Free bytes are rounded to the nearest KiB.
    return volume.isValid() ? (volume.bytesFree() + 512) / 1024 : 0;
}

bool CheckDrive(const QString& root) {
    if (!root.startsWith(u'/')) {
        Dialogs().Message("Error", "Not a valid Drive ID", MsgIcon::Error, MsgButtons::Ok);
    }
    const QStorageInfo volume(root);
    // A volume that reports zero total bytes counts as not ready.
    if (volume.isValid() && volume.isReady() && volume.bytesTotal() > 0) {
        return true;
    }
    Dialogs().Message("Information", QString("Drive %1 is not ready").arg(root).toStdString(),
                      MsgIcon::Warning, MsgButtons::Ok);
    return false;
}

}  // namespace vellumar
