#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/CodePage.h"

namespace vellumar {

/// True for a line of nothing but ASCII spaces and full-width spaces (bytes A1 A1).
bool IsBlankLine(std::string_view line);

/// Joins the lines of hard-wrapped paragraphs: a full line (51 to 1023 bytes) takes the next
/// line unless that is blank, very short or indented; runs of blank lines shrink. The last line
/// is never joined. On a UTF-8 page a line is measured as it would be in a double-byte page and
/// its full-width space is U+3000.
void ReflowParagraphs(std::vector<std::string>& lines, const CodePage& page = CodePage::Running());

}  // namespace vellumar
