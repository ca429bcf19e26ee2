#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace vellumar {

/// A path as the Trash's info files hold it: every byte outside the unreserved characters and
/// "/" percent-encoded, so a line break, a "%" or a GBK byte comes back as the same byte.
std::string TrashPathEncoded(std::string_view path);
/// The bytes an encoded `Path=` value stands for; a "%" not followed by two hex digits stays.
std::string TrashPathDecoded(std::string_view encoded);
/// The whole info file for an entry deleted from `originalPath` at `when` (local time).
std::string TrashInfoText(std::string_view originalPath, std::time_t when);

/// The home Trash: `$XDG_DATA_HOME/Trash`, or `~/.local/share/Trash` when that is not set to
/// an absolute path. Empty when no home folder is known.
std::string HomeTrashFolder();
/// The top folder of the volume that holds `folder`, links resolved: the last folder on the
/// way up that is on the same device. Empty when `folder` cannot be resolved.
std::string VolumeTop(const std::string& folder);

}  // namespace vellumar
