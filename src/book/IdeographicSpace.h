#pragma once

#include <string>

namespace vellumar {

/// The running code page's ideographic (full-width) space, or empty when it has none of two
/// bytes. The word count and speed reading both skip it, so they must agree on its bytes.
const std::string& IdeographicSpace();

}  // namespace vellumar
