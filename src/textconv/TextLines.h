#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CodePage.h"

namespace vellumar {

/// Longest line a prepared book holds; longer lines are cut.
inline constexpr std::size_t kMaxLineBytes = 1023;

/// Lines end at CR LF, CR or LF; a zero byte ends the text; a break at the very end adds no
/// empty line.
std::vector<std::string> SplitLines(std::string_view text);

/// Every line followed by CR LF.
std::string JoinLines(const std::vector<std::string>& lines);

/// Bytes of the text the lines stand for: each line plus two for its CR LF.
std::size_t JoinedLength(const std::vector<std::string>& lines);

/// Replaces every byte below 32 except CR and LF (tabs and zero bytes too) by a space.
void CleanControlBytes(char* bytes, std::size_t count);

/// Cuts `line` into pieces of at most 1023 bytes and appends them to `out`; a piece ends one
/// byte early rather than split a double-byte character of the running code page.
void AppendCutLine(std::string line, std::vector<std::string>& out,
                   const CodePage& page = CodePage::Running());

}  // namespace vellumar
