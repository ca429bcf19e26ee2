#include "book/WordCounter.h"

#include "platform/CodePage.h"

namespace vellumar {

// One pass a character at a time; the full-width space is A1 A1 as one character, never a trail
// byte A1 followed by a lead byte A1.
std::int64_t CountWordsIn(std::string_view bytes) {
    const CodePage& page = CodePage::Running();
    const std::size_t size = bytes.size();
    std::int64_t count = 0;
    for (std::size_t pos = 0; pos < size;) {
        auto byte = static_cast<unsigned char>(bytes[pos]);
        if (pos + 1 < size && page.IsLeadByte(byte)) {
            count += byte == 0xA1 && static_cast<unsigned char>(bytes[pos + 1]) == 0xA1 ? 0 : 1;
            pos += 2;
        } else {
            count += byte == ' ' ? 0 : 1;
            ++pos;
        }
    }
    return count;
}

}  // namespace vellumar
