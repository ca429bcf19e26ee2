#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vellumar {

/// The code point a malformed byte stands for when text is decoded.
inline constexpr char32_t kReplacementChar = 0xFFFD;

/// Bytes of the well-formed UTF-8 character starting at s[pos] (1 to 4); 1 for a byte that does
/// not start one (a stray continuation byte, an overlong or surrogate form, a sequence cut short).
std::size_t Utf8CharLength(std::string_view s, std::size_t pos);

/// The code point of the character at s[pos]; `kReplacementChar` for a malformed byte.
char32_t Utf8CodePoint(std::string_view s, std::size_t pos);

/// How much of `s` is well-formed UTF-8.
struct Utf8Check {
    bool valid = true;
    /// A character of more than one byte was seen.
    bool multiByte = false;
    /// Bytes at the end that begin a character the text stops inside (valid only when the text
    /// is the head of something longer).
    std::size_t cutAtEnd = 0;
};

/// Checks `s`, allowing a character cut at its end (reported in `cutAtEnd`).
Utf8Check CheckUtf8(std::string_view s);

/// Appends the UTF-8 form of `code` (a scalar value) to `out`.
void AppendUtf8(std::string& out, char32_t code);

/// `s` with each malformed byte replaced by U+FFFD.
std::string RepairUtf8(std::string_view s);

/// Draws two columns wide: East Asian Width W or F.
bool IsWideCodePoint(char32_t code);

}  // namespace vellumar
