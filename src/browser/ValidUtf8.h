#pragma once

#include <string_view>

namespace vellumar {

/// True when `text` is well-formed UTF-8 (no overlong forms, nothing above U+10FFFF). Names and
/// documents that are not are taken to be in a code page.
bool IsValidUtf8(std::string_view text);

}  // namespace vellumar
