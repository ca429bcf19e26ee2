#pragma once

#include <cstdint>
#include <string_view>

namespace vellumar {

/// Characters in `bytes` (which start on a character boundary), not counting ASCII spaces and
/// full-width spaces; a double-byte character counts one.
std::int64_t CountWordsIn(std::string_view bytes);

}  // namespace vellumar
