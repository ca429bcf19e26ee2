#include "book/WordCounter.h"

#include "platform/CodePage.h"

namespace vellumar {

std::int64_t CountWordsIn(std::string_view bytes) {
    const CodePage& page = CodePage::Running();
    std::int64_t count = 0;
    for (std::size_t pos = 0; pos < bytes.size();) {
        std::size_t length = page.CharLength(bytes, pos);
        bool space = length == 1 ? bytes[pos] == ' ' : bytes.substr(pos, 2) == "\xA1\xA1";
        if (!space) {
            ++count;
        }
        pos += length;
    }
    return count;
}

}  // namespace vellumar
