#pragma once

#include <string>
#include <vector>

namespace vellumar::cli {

/// convert --opencc CONFIG IN OUT [--encoding NAME]: the phrase conversion between simplified
/// and traditional Chinese. `args` start with "--opencc".
int RunOpenccConvert(const std::vector<std::string>& args);

}  // namespace vellumar::cli
