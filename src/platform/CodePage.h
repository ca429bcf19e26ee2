#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vellumar {

/// What one byte of a string is, judged by scanning from the string's first byte.
enum class CharClass { Single, Lead, Trail };

/// How bytes form characters in a code page.
enum class CodePageKind {
    SingleByte,  ///< every byte is a character (Windows-1252)
    DoubleByte,  ///< a lead byte 81..FE and the byte after it form one wide character
    Utf8,        ///< one to four bytes a character; wide by the character's East Asian Width
};

/// An encoding of text held as bytes: the one place that knows how bytes form characters.
///
/// Every book holds its text as bytes in one of these (GBK, Big5, Windows-1252 or UTF-8), and
/// the program's own texts are in the running one. Everything that needs to know whether a byte
/// starts, ends or is a whole character, or whether a character is wide, asks this object, so a
/// further encoding is added here and nowhere else.
class CodePage {
public:
    /// The number of the UTF-8 page.
    static constexpr int kUtf8 = 65001;

    /// The code page of this process: `VELLUMAR_CODEPAGE` (936, 950, 1252) when set, 950 under a
    /// zh_TW, zh_HK or zh_MO locale, else 936.
    static const CodePage& Running();
    /// Switches the running code page (start-up and tests); numbers other than 936, 950 and 1252
    /// are ignored.
    static bool SetRunning(int number);
    /// The page for a number (936, 950, 1252, 65001), or nullptr when it is not one of ours.
    static const CodePage* ForNumber(int number);
    /// The UTF-8 page.
    static const CodePage& Utf8();

    int Number() const { return number_; }
    /// The name iconv knows this page by.
    const char* IconvName() const { return iconvName_; }
    /// The name shown to the user: "GBK", "Big5", "windows-1252" or "UTF-8".
    const char* Name() const { return name_; }
    CodePageKind Kind() const { return kind_; }
    bool IsDoubleByte() const { return kind_ == CodePageKind::DoubleByte; }
    bool IsUtf8() const { return kind_ == CodePageKind::Utf8; }

    /// A byte that starts a character of more than one byte when it is not itself a trail byte
    /// (on UTF-8: when the bytes after it complete the character).
    bool IsLeadByte(unsigned char byte) const {
        switch (kind_) {
            case CodePageKind::DoubleByte:
                return byte >= 0x81 && byte <= 0xFE;
            case CodePageKind::Utf8:
                return byte >= 0xC2 && byte <= 0xF4;
            case CodePageKind::SingleByte:
                break;
        }
        return false;
    }

    /// The class of s[index], scanning s from its first byte.
    CharClass ClassOf(std::string_view s, std::size_t index) const;
    /// Bytes of the character starting at s[pos]: 2 for a double-byte lead byte followed by
    /// another byte; on UTF-8 the length of a well-formed character; else 1.
    std::size_t CharLength(std::string_view s, std::size_t pos) const;
    /// True when `character` (one character as `CharLength` delimits it) draws wide: a
    /// double-byte character, or on UTF-8 one of East Asian Width W or F.
    bool IsWide(std::string_view character) const;
    /// The character's Unicode code point (U+FFFD where the bytes are not a character).
    char32_t CodePointOf(std::string_view character) const;
    /// True when pos is 0, s.size(), or the position of a byte that starts a character.
    bool IsCharBoundary(std::string_view s, std::size_t pos) const;
    /// The number of characters in s; a double-byte character counts once.
    std::size_t CountChars(std::string_view s) const;

    /// Converts bytes of this page to UTF-8; bytes iconv rejects become U+FFFD.
    std::string ToUtf8(std::string_view bytes) const;
    /// Converts UTF-8 to this page; characters the page lacks become "?".
    std::string FromUtf8(std::string_view utf8) const;

private:
    CodePage(int number, const char* iconvName, const char* name, CodePageKind kind)
        : number_(number), iconvName_(iconvName), name_(name), kind_(kind) {}

    int number_;
    const char* iconvName_;
    const char* name_;
    CodePageKind kind_;
};

/// Picks the page number from the environment as `CodePage::Running` does.
int CodePageFromEnvironment();

}  // namespace vellumar
