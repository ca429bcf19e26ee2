#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CodePage.h"

namespace vellumar {

/// True for a line of nothing but ASCII spaces and full-width spaces (bytes A1 A1).
bool IsBlankLine(std::string_view line);

/// One line of a reflowed text: the input lines [first, first + count) joined.
struct ReflowGroup {
    std::size_t first = 0;
    std::size_t count = 1;
};

/// Which lines `ReflowParagraphs` joins into each line it gives, in order; an input line in no
/// group is a blank line it dropped. Saving an edited book maps its lines back to the file's
/// lines by these groups.
std::vector<ReflowGroup> ReflowGroups(const std::vector<std::string>& lines,
                                      const CodePage& page = CodePage::Running());

/// What `ReflowParagraphs` puts between a line and `next` when it joins them: nothing before a
/// wide character, else one space.
std::string_view JoinSeparator(std::string_view next, const CodePage& page);

/// Joins the lines of hard-wrapped paragraphs: a full line (51 to 1023 bytes) takes the next
/// line unless that is blank, very short or indented; runs of blank lines shrink. The last line
/// is never joined. On a UTF-8 page a line is measured as it would be in a double-byte page and
/// its full-width space is U+3000.
void ReflowParagraphs(std::vector<std::string>& lines, const CodePage& page = CodePage::Running());

}  // namespace vellumar
