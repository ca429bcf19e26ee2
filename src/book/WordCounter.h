#pragma once

#include <cstdint>
#include <string_view>

namespace vellumar {

class CodePage;

/// Characters of `page` in `bytes` (which start on a character boundary), not counting ASCII
/// spaces and full-width spaces; a character of several bytes counts one.
std::int64_t CountWordsIn(std::string_view bytes, const CodePage& page);

}  // namespace vellumar
