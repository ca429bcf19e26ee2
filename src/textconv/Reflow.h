#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CodePage.h"

namespace vellumar {

/// True for a line of nothing but ASCII spaces and full-width spaces (U+3000 in `page`: A1 A1
/// in GBK, A1 40 in Big5).
bool IsBlankLine(std::string_view line, const CodePage& page = CodePage::Running());

/// For each line, whether it continues the line before it: it is a later piece of a line longer
/// than 1023 bytes that the preparation cut. Empty, or shorter than the lines, means no such
/// line (beyond its end).
using CutPieces = std::vector<bool>;

/// One line of a reflowed text: the input lines [first, first + count) joined.
struct ReflowGroup {
    std::size_t first = 0;
    std::size_t count = 1;
};

/// Which lines `ReflowParagraphs` joins into each line it gives, in order; an input line in no
/// group is a blank line it dropped. Saving an edited book maps its lines back to the file's
/// lines by these groups.
std::vector<ReflowGroup> ReflowGroups(const std::vector<std::string>& lines,
                                      const CodePage& page = CodePage::Running(),
                                      const CutPieces& pieces = {});

/// What `ReflowParagraphs` puts between a line and `next` when it joins them: nothing before a
/// piece of the same cut line (`continues`) or a wide character, else one space.
std::string_view JoinSeparator(std::string_view next, bool continues, const CodePage& page);

/// Joins the lines of hard-wrapped paragraphs: a full line (51 to 1023 bytes) takes the next
/// line unless that is blank, very short or indented; runs of blank lines shrink. The last line
/// is never joined. The pieces of a cut line (`pieces`) join as one line, and that line ends its
/// paragraph, as the whole line of over 1023 bytes would. On a UTF-8 page a line is measured as
/// it would be in a double-byte page. The full-width space is the page's own (U+3000), so a
/// text breaks into the same paragraphs in every encoding.
void ReflowParagraphs(std::vector<std::string>& lines, const CodePage& page = CodePage::Running(),
                      const CutPieces& pieces = {});

}  // namespace vellumar
