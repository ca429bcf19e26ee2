#include "book/IdeographicSpace.h"

namespace vellumar {

const std::string& IdeographicSpace(const CodePage& page) {
    static thread_local int cachedFor = 0;
    static thread_local std::string bytes;
    if (cachedFor != page.Number()) {
        cachedFor = page.Number();
        bytes = page.IsSingleByte() ? std::string() : page.FromUtf8("\xE3\x80\x80");
        if (page.CharLength(bytes, 0) != bytes.size() || bytes.size() < 2) {
            bytes.clear();  // the page lacks it ("?")
        }
    }
    return bytes;
}

}  // namespace vellumar
