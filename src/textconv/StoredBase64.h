#pragma once

#include <string>
#include <string_view>

namespace vellumar {

/// Standard Base64 with "=" padding and no line breaks, for texts kept in data files.
std::string EncodeStoredBase64(std::string_view bytes);

/// Decodes Base64, skipping every character outside the alphabet; a final group of two or
/// three characters gives one or two bytes, a lone character none.
std::string DecodeStoredBase64(std::string_view text);

}  // namespace vellumar
