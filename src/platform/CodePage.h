#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vellumar {

/// What one byte of a string is, judged by scanning from the string's first byte.
enum class CharClass { Single, Lead, Trail };

/// The running code page: the one place that knows how bytes form characters.
///
/// Book text is kept as bytes in this code page (GBK, Big5 or Windows-1252). Everything that
/// needs to know whether a byte starts, ends or is a whole character asks this object, so a
/// further encoding is added here and nowhere else.
class CodePage {
public:
    /// The code page of this process: `VELLUMAR_CODEPAGE` (936, 950, 1252) when set, 950 under a
    /// zh_TW, zh_HK or zh_MO locale, else 936.
    static const CodePage& Running();
    /// Switches the running code page (start-up and tests); unknown numbers are ignored.
    static bool SetRunning(int number);
    /// The page for a number, or nullptr when the number is not one of ours.
    static const CodePage* ForNumber(int number);

    int Number() const { return number_; }
    /// The name iconv knows this page by.
    const char* IconvName() const { return iconvName_; }
    bool IsDoubleByte() const { return doubleByte_; }

    /// A byte that starts a double-byte character when it is not itself a trail byte.
    bool IsLeadByte(unsigned char byte) const {
        return doubleByte_ && byte >= 0x81 && byte <= 0xFE;
    }

    /// The class of s[index], scanning s from its first byte.
    CharClass ClassOf(std::string_view s, std::size_t index) const;
    /// Bytes of the character starting at s[pos]: 2 for a lead byte followed by another byte,
    /// else 1.
    std::size_t CharLength(std::string_view s, std::size_t pos) const;
    /// True when pos is 0, s.size(), or the position of a byte that starts a character.
    bool IsCharBoundary(std::string_view s, std::size_t pos) const;
    /// The number of characters in s; a double-byte character counts once.
    std::size_t CountChars(std::string_view s) const;

    /// Converts bytes of this page to UTF-8; bytes iconv rejects become U+FFFD.
    std::string ToUtf8(std::string_view bytes) const;
    /// Converts UTF-8 to this page; characters the page lacks become "?".
    std::string FromUtf8(std::string_view utf8) const;

private:
    CodePage(int number, const char* iconvName, bool doubleByte)
        : number_(number), iconvName_(iconvName), doubleByte_(doubleByte) {}

    int number_;
    const char* iconvName_;
    bool doubleByte_;
};

/// Picks the page number from the environment as `CodePage::Running` does.
int CodePageFromEnvironment();

}  // namespace vellumar
