/*
 * Each kind test compares the entry's kind text with one kind constant.
 */
#include "browser/FileEntry.h"

namespace vellumar {

bool FileEntry::IsDir() const {
    return KindText() == kKindDir;
}

bool FileEntry::IsDrive() const {
    return KindText() == kKindDrive;
}

bool FileEntry::IsFile() const {
    return KindText() == kKindFile;
}

}  // namespace vellumar
