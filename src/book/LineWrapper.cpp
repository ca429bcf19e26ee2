#include "book/LineWrapper.h"

#include <algorithm>

#include "book/BookText.h"
#include "book/IdeographicSpace.h"
#include "book/WordCounter.h"
#include "platform/CodePage.h"

namespace vellumar {
namespace {

bool IsAsciiLetter(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

}  // namespace

LineWrapper::LineWrapper(const std::array<int, 256>& charWidths, int wideCharWidth, int wrapWidth)
    : wrapWidth_(wrapWidth) {
    const CodePage& page = CodePage::Running();
    const std::string& wideSpace = IdeographicSpace();
    wideSpace_ = wideSpace.empty() ? 0u
                                   : (unsigned{static_cast<unsigned char>(wideSpace[0])} << 8) |
                                         static_cast<unsigned char>(wideSpace[1]);
    int firstLead = -1;
    int lastLead = -1;
    for (int byte = 0; byte < 256; ++byte) {
        auto index = static_cast<std::size_t>(byte);
        const bool lead = page.IsLeadByte(static_cast<unsigned char>(byte));
        if (lead) {
            firstLead = firstLead < 0 ? byte : firstLead;
            lastLead = byte;
        }
        advance_[index] = lead ? wideCharWidth : charWidths[index];
    }
    if (firstLead >= 0) {
        firstLead_ = static_cast<unsigned>(firstLead);
        leadSpan_ = static_cast<unsigned>(lastLead - firstLead + 1);
    }
    int widthOfW = charWidths[static_cast<unsigned char>('W')];
    // A font without "W" measures it 0: guessing from 1 pixel would overshoot the column by far,
    // so the grow step alone finds the line end then.
    if (widthOfW > 0 && wrapWidth > 0) {
        guess_ = static_cast<std::size_t>(wrapWidth / widthOfW);
    }
}

std::int64_t LineWrapper::Measure(std::string_view bytes) const {
    std::int64_t width = 0;
    for (std::size_t pos = 0; pos < bytes.size();) {
        auto byte = static_cast<unsigned char>(bytes[pos]);
        width += advance_[byte];
        pos += IsLead(byte) ? 2 : 1;  // a lone lead byte at the end still counts wide
    }
    return width;
}

// The rule measures growing prefixes: n bytes are kept while the first n + 1 measure less than
// the column. A prefix's width is that of the characters beginning in it, so one walk over the
// characters finds the first prefix (of at least guess + 1 bytes) that reaches the column.
// Meanwhile it remembers the last byte that is not a one-byte ASCII letter: the word rule backs
// up to just after it.
//
// When counting words it also counts the characters and spaces it walks, and takes back those
// of the bytes that move on to the next display line.
template <bool kCountWords>
WrapResult LineWrapper::Scan(std::string_view rest, std::int64_t& words) const {
    const std::size_t size = rest.size();
    if (guess_ >= size) {
        if constexpr (kCountWords) {
            words += CountWordsIn(rest);
        }
        return {static_cast<std::int64_t>(size), true};  // the first guess reaches the line's end
    }
    const std::size_t minimum = guess_ + 1;  // the shortest prefix the rule measures
    std::int64_t width = 0;
    std::ptrdiff_t lastNonLetter = -1;
    std::int64_t characters = 0;
    std::int64_t spaces = 0;
    for (std::size_t pos = 0; pos < size;) {
        auto byte = static_cast<unsigned char>(rest[pos]);
        const std::size_t length = IsLead(byte) && pos + 1 < size ? 2 : 1;
        width += advance_[byte];
        bool space = false;
        if constexpr (kCountWords) {
            // Without branches: an ASCII space pairs with itself, a full-width space is the
            // code page's pair of bytes.
            const unsigned last = static_cast<unsigned char>(rest[pos + length - 1]);
            const unsigned pair = (unsigned{byte} << 8) | last;
            space = (pair == 0x2020) | ((pair == wideSpace_) & (length == 2));
            spaces += space;
            ++characters;
        }
        if (pos + length >= minimum && width >= wrapWidth_) {
            // The first prefix that reaches the column ends inside this character.
            const std::size_t n = std::max(minimum, pos + 1) - 1;
            std::size_t k = n;
            if (length == 1 && IsAsciiLetter(byte)) {
                // Byte n starts a word that would be cut: move the word to the next line,
                // unless it fills the line from its start.
                k = static_cast<std::size_t>(lastNonLetter + 1);
                if (k == 0) {
                    k = n;
                }
            } else if (length == 2 && n == pos + 1 && k > 1) {
                --k;  // the line would end on this character's lead byte
            }
            // At least one whole character, however narrow the column.
            const std::size_t first =
                IsLead(static_cast<unsigned char>(rest[0])) && size > 1 ? 2 : 1;
            k = std::max(k, first);
            if constexpr (kCountWords) {
                if (k <= pos) {
                    // This character and the letters before it from k on (one byte each, none
                    // a space) move to the next display line.
                    characters -= 1 + static_cast<std::int64_t>(pos - k);
                    spaces -= space ? 1 : 0;
                }
                words += characters - spaces;
            }
            return {static_cast<std::int64_t>(k), k >= size};
        }
        lastNonLetter = length == 2 || !IsAsciiLetter(byte)
                            ? static_cast<std::ptrdiff_t>(pos + length - 1)
                            : lastNonLetter;
        pos += length;
    }
    if constexpr (kCountWords) {
        words += characters - spaces;
    }
    return {static_cast<std::int64_t>(size), true};
}

WrapResult LineWrapper::Wrap(std::string_view line, std::size_t start) const {
    std::int64_t unused = 0;
    return Scan<false>(line.substr(start), unused);
}

WrapResult LineWrapper::WrapCounting(std::string_view line, std::size_t start,
                                     std::int64_t& words) const {
    return Scan<true>(line.substr(start), words);
}

}  // namespace vellumar
