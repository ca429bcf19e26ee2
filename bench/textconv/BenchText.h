#pragma once

#include <cstddef>
#include <string>

namespace vellumar::bench {

/// GB2312 book text of about `bytes` bytes: Tang poems from the fortunes package when it is
/// installed (else generated characters), in lines of about 70 bytes with blank lines between
/// paragraphs.
std::string GbBookText(std::size_t bytes);

}  // namespace vellumar::bench
