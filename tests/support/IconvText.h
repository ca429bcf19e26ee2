#pragma once

#include <string>
#include <string_view>

namespace vellumar::test {

/// `utf8` in the encoding iconv knows as `to` (for example "GBK", "UTF-16LE"), made the way an
/// outside tool makes a fixture; empty when iconv refuses it.
std::string IconvText(std::string_view utf8, const char* to);

}  // namespace vellumar::test
