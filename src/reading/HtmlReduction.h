#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vellumar {

/// The text of an HTML page's lines, for reading a page that was loaded as plain text: tags
/// go, block ends and "<br>" break lines, scripts and styles are dropped and the common
/// character entities are read. Bytes other than ASCII pass unchanged.
std::vector<std::string> ReduceHtml(const std::vector<std::string>& lines);

}  // namespace vellumar
