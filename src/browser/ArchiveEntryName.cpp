/*
 * Returns an entry's name as libarchive stored it, else its UTF-8 form, else empty.
 */
#include "browser/ArchiveEntryName.h"

#include <archive_entry.h>

namespace vellumar {

std::string StoredEntryName(archive_entry* entry) {
    if (const char* raw = archive_entry_pathname(entry)) {
        return raw;
    }
    if (const char* utf8 = archive_entry_pathname_utf8(entry)) {
        return utf8;
    }
    return {};
}

}  // namespace vellumar
