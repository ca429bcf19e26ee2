#pragma once

#include <string>

#include "platform/CodePage.h"

namespace vellumar {

/// The page's ideographic (full-width) space (two bytes on a double-byte page, three on UTF-8),
/// or empty when it has none. The word count and speed reading both skip it, so they must agree
/// on its bytes.
const std::string& IdeographicSpace(const CodePage& page);

}  // namespace vellumar
