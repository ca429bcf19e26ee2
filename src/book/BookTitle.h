#pragma once

#include <string>
#include <string_view>

namespace vellumar {

/// The name a page header shows for a book's title (a UTF-8 path): the part after the last "/", "\"
/// or "|" (an archive's inner path), without its extension. A name whose only dot is its first
/// character (a hidden file) is kept whole.
std::string TitleFromPath(std::string_view title);

}  // namespace vellumar
