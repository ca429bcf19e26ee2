#pragma once

#include <optional>
#include <string>

namespace vellumar::cli {

/// The number of UTF-8 among the code page numbers the tool accepts.
inline constexpr int kUtf8Number = 65001;

/// The code page an --encoding option names: GBK (936), Big5 (950), Windows-1252 (1252) or
/// UTF-8 (kUtf8Number), by name or number and in any case; nothing for another name.
std::optional<int> EncodingNumber(const std::string& name);

}  // namespace vellumar::cli
