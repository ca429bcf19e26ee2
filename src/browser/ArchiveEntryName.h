#pragma once

#include <string>

struct archive_entry;

namespace vellumar {

/// The stored bytes of an entry's name. Without a charset option libarchive hands names over as
/// stored; only when it has converted them (UTF-8 flag) may the plain form be missing.
std::string StoredEntryName(archive_entry* entry);

}  // namespace vellumar
