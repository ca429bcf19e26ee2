/*
 * Converts the UTF-8 literal once per thread and running page, again only when the page number
 * changes; any result but two bytes is emptied.
 */
#include "book/IdeographicSpace.h"

#include "platform/CodePage.h"

namespace vellumar {

const std::string& IdeographicSpace() {
    static thread_local int cachedFor = 0;
    static thread_local std::string bytes;
    const CodePage& page = CodePage::Running();
    if (cachedFor != page.Number()) {
        cachedFor = page.Number();
        bytes = page.IsDoubleByte() ? page.FromUtf8("\xE3\x80\x80") : std::string();
        if (bytes.size() != 2) {
            bytes.clear();
        }
    }
    return bytes;
}

}  // namespace vellumar
