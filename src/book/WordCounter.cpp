#include "book/WordCounter.h"

#include "book/IdeographicSpace.h"
#include "platform/CodePage.h"

namespace vellumar {

// One pass a character at a time, without branches on the text: mixed Chinese and English
// would keep a branch predictor guessing wrong. The full-width space is the code page's (A1 A1
// in GBK, A1 40 in Big5) as one character, never a trail byte followed by a lead byte.
std::int64_t CountWordsIn(std::string_view bytes) {
    const CodePage& page = CodePage::Running();
    const std::string& wideSpace = IdeographicSpace();
    // A code page without one compares against bytes no lead byte can be followed by.
    const unsigned char space0 = wideSpace.empty() ? 0 : static_cast<unsigned char>(wideSpace[0]);
    const unsigned char space1 = wideSpace.empty() ? 0 : static_cast<unsigned char>(wideSpace[1]);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t spaces = 0;
    std::size_t characters = 0;
    std::size_t pos = 0;
    while (pos + 1 < size) {
        const unsigned char byte = data[pos];
        const bool wide = page.IsLeadByte(byte);
        const bool space = wide ? (byte == space0 && data[pos + 1] == space1) : byte == ' ';
        spaces += space ? 1 : 0;
        ++characters;
        pos += wide ? 2 : 1;
    }
    if (pos < size) {  // a last byte on its own, a stray lead byte included
        spaces += data[pos] == ' ' ? 1 : 0;
        ++characters;
    }
    return static_cast<std::int64_t>(characters - spaces);
}

}  // namespace vellumar
