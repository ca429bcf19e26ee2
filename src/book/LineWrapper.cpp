#include "book/LineWrapper.h"

#include <algorithm>

#include "book/BookText.h"
#include "book/CodePointWidths.h"
#include "book/DoubleByteWidths.h"
#include "book/IdeographicSpace.h"
#include "book/WordCounter.h"
#include "platform/CodePage.h"
#include "platform/Utf8.h"

namespace vellumar {
namespace {

bool IsAsciiLetter(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

}  // namespace

LineWrapper::LineWrapper(const std::array<int, 256>& charWidths, int wideCharWidth, int wrapWidth,
                         const CodePage& page, const CodePointWidths* narrow,
                         const DoubleByteWidths* pairs)
    : wrapWidth_(wrapWidth),
      page_(&page),
      utf8_(page.IsUtf8()),
      narrow_(narrow),
      pairs_(page.IsDoubleByte() ? pairs : nullptr),
      wideWidth_(wideCharWidth) {
    const std::string& wideSpace = page.IsDoubleByte() ? IdeographicSpace(page) : std::string();
    wideSpace_ = wideSpace.size() != 2 ? 0u
                                       : (unsigned{static_cast<unsigned char>(wideSpace[0])} << 8) |
                                             static_cast<unsigned char>(wideSpace[1]);
    int firstLead = -1;
    int lastLead = -1;
    for (int byte = 0; byte < 256; ++byte) {
        auto index = static_cast<std::size_t>(byte);
        const bool lead = page.IsDoubleByte() && page.IsLeadByte(static_cast<unsigned char>(byte));
        if (lead) {
            firstLead = firstLead < 0 ? byte : firstLead;
            lastLead = byte;
        }
        advance_[index] = charWidths[index];
    }
    if (firstLead >= 0) {
        firstLead_ = static_cast<unsigned>(firstLead);
        leadSpan_ = static_cast<unsigned>(lastLead - firstLead + 1);
    }
    if (!utf8_ && pairs_ == nullptr) {
        widestByte_ = std::max(*std::max_element(advance_.begin(), advance_.end()),
                               page.IsDoubleByte() ? (wideWidth_ + 1) / 2 : 0);
    }
    int widthOfW = charWidths[static_cast<unsigned char>('W')];
    // A font without "W" measures it 0: guessing from 1 pixel would overshoot the column by far,
    // so the grow step alone finds the line end then.
    if (widthOfW > 0 && wrapWidth > 0) {
        guess_ = static_cast<std::size_t>(wrapWidth / widthOfW);
    }
}

LineWrapper::Utf8Char LineWrapper::Utf8At(std::string_view text, std::size_t pos) const {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {
        return {1, advance_[byte], IsAsciiLetter(byte), false};
    }
    std::size_t length = 0;
    char32_t code = 0;
    // Most of a Chinese book: three bytes led by E1..EC (no overlong or surrogate forms there).
    if (byte >= 0xE1 && byte <= 0xEC && pos + 2 < text.size()) {
        const auto second = static_cast<unsigned char>(text[pos + 1]);
        const auto third = static_cast<unsigned char>(text[pos + 2]);
        if (((second & 0xC0) == 0x80) & ((third & 0xC0) == 0x80)) {
            length = 3;
            code =
                (char32_t{byte & 0x0Fu} << 12) | (char32_t{second & 0x3Fu} << 6) | (third & 0x3Fu);
        }
    }
    if (length == 0) {
        length = Utf8CharLength(text, pos);
        code = Utf8CodePoint(text, pos);
    }
    if ((code >= 0x4E00 && code <= 0x9FFF) || IsWideCodePoint(code)) {
        return {length, wideWidth_, false, true};
    }
    const std::int64_t advance = narrow_ != nullptr ? narrow_->Width(code) : wideWidth_ / 2;
    return {length, advance, length > 1, false};
}

std::int64_t LineWrapper::PairAdvance(unsigned char lead, unsigned char trail) const {
    return pairs_ != nullptr ? pairs_->Width(lead, trail) : wideWidth_;
}

std::int64_t LineWrapper::Measure(std::string_view bytes) const {
    std::int64_t width = 0;
    if (utf8_) {
        for (std::size_t pos = 0; pos < bytes.size();) {
            Utf8Char character = Utf8At(bytes, pos);
            width += character.advance;
            pos += character.length;
        }
        return width;
    }
    for (std::size_t pos = 0; pos < bytes.size();) {
        auto byte = static_cast<unsigned char>(bytes[pos]);
        if (IsLead(byte) && pos + 1 < bytes.size()) {
            width += PairAdvance(byte, static_cast<unsigned char>(bytes[pos + 1]));
            pos += 2;
        } else {
            width += advance_[byte];  // a lead byte at the end is drawn on its own
            ++pos;
        }
    }
    return width;
}

bool LineWrapper::FitsWhole(std::string_view rest) const {
    // Short lines are most of a poem: the tables may answer without a walk.
    if (widestByte_ > 0 && static_cast<std::int64_t>(rest.size()) * widestByte_ <= wrapWidth_) {
        return true;
    }
    return Measure(rest) <= wrapWidth_;
}

// The rule measures growing prefixes: n bytes are kept while the first n + 1 measure less than
// the column. A prefix's width is that of the characters beginning in it, so one walk over the
// characters finds the first prefix (of at least guess + 1 bytes) that reaches the column.
// Meanwhile it remembers the last byte that is not a one-byte ASCII letter: the word rule backs
// up to just after it.
//
// The guess stands even where its bytes reach the column, but never where they would run past
// it: characters wider than "W" for each of their bytes (replacement marks, symbols of a text
// read in the wrong encoding) would otherwise be drawn beyond the page's edge. The line then
// ends before the first character that does not fit.
//
// When counting words it also counts the characters and spaces it walks, and takes back those
// of the bytes that move on to the next display line.
template <bool kCountWords>
WrapResult LineWrapper::Scan(std::string_view rest, std::int64_t& words) const {
    const std::size_t size = rest.size();
    if (guess_ >= size && FitsWhole(rest)) {
        if constexpr (kCountWords) {
            words += CountWordsIn(rest, *page_);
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
        width += length == 2 ? PairAdvance(byte, static_cast<unsigned char>(rest[pos + 1]))
                             : advance_[byte];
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
        const bool past = width > wrapWidth_;
        if (past || (pos + length >= minimum && width >= wrapWidth_)) {
            // The first prefix that reaches the column ends inside this character; one that runs
            // past it, even within the guess, gives the character up.
            const std::size_t n = past ? pos : std::max(minimum, pos + 1) - 1;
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

// The same rule over UTF-8, counting the bytes the rule's guess is about as a double-byte page
// would hold the text: a wide character two, any other one. The same text so wraps alike in
// GBK and in UTF-8. A narrow character outside ASCII belongs to a word as an ASCII letter does.
template <bool kCountWords>
WrapResult LineWrapper::ScanUtf8(std::string_view rest, std::int64_t& words) const {
    const std::size_t size = rest.size();
    if (guess_ >= size && FitsWhole(rest)) {
        if constexpr (kCountWords) {
            words += CountWordsIn(rest, *page_);
        }
        return {static_cast<std::int64_t>(size), true};
    }
    const std::size_t minimum = guess_ + 1;
    std::int64_t width = 0;
    std::ptrdiff_t lastNonLetter = -1;
    std::size_t units = 0;  // of the text before `pos`, counted as on a double-byte page
    for (std::size_t pos = 0; pos < size;) {
        const Utf8Char character = Utf8At(rest, pos);
        const std::size_t length = character.length;
        const std::size_t characterUnits = character.wide ? 2 : 1;
        width += character.advance;
        if (width > wrapWidth_ || (units + characterUnits >= minimum && width >= wrapWidth_)) {
            // The double-byte rule ends the line at this character's start: the prefix that
            // reaches the column ends on its first byte or, for a wide one, on its lead byte.
            std::size_t k = pos;
            if (character.letter && lastNonLetter >= 0) {
                k = static_cast<std::size_t>(lastNonLetter + 1);
            }
            k = std::max(k, Utf8At(rest, 0).length);
            if constexpr (kCountWords) {
                words += CountWordsIn(rest.substr(0, k), *page_);
            }
            return {static_cast<std::int64_t>(k), k >= size};
        }
        lastNonLetter =
            character.letter ? lastNonLetter : static_cast<std::ptrdiff_t>(pos + length - 1);
        pos += length;
        units += characterUnits;
    }
    if constexpr (kCountWords) {
        words += CountWordsIn(rest, *page_);
    }
    return {static_cast<std::int64_t>(size), true};
}

WrapResult LineWrapper::Wrap(std::string_view line, std::size_t start) const {
    std::int64_t unused = 0;
    return utf8_ ? ScanUtf8<false>(line.substr(start), unused)
                 : Scan<false>(line.substr(start), unused);
}

WrapResult LineWrapper::WrapCounting(std::string_view line, std::size_t start,
                                     std::int64_t& words) const {
    return utf8_ ? ScanUtf8<true>(line.substr(start), words)
                 : Scan<true>(line.substr(start), words);
}

}  // namespace vellumar
