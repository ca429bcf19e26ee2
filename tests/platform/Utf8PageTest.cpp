/*
 * Tests the UTF-8 CodePage. Characters run from one to four bytes, and each byte is classed as
 * Single, Lead or Trail; a boundary is any byte that is not Trail. A malformed byte counts as a
 * character on its own and reads as the replacement character. Width follows East Asian Width,
 * with ambiguous characters narrow. ToUtf8 repairs malformed bytes, while CheckUtf8 forgives only
 * a character cut short at the very end. UTF-8 can be looked up by number but never set as the
 * running page.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/Utf8.h"

namespace vellumar {
namespace {

const CodePage& Utf8Page() {
    return CodePage::Utf8();
}

// "a", "é" (2 bytes), "中" (3 bytes), "😀" (4 bytes), "z".
const std::string kMixed = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80z";

TEST(Utf8PageTest, DelimitsCharactersOfOneToFourBytes) {
    const CodePage& page = Utf8Page();
    std::vector<std::size_t> lengths;
    // Each step moves by the length of the character that starts at pos.
    for (std::size_t pos = 0; pos < kMixed.size(); pos += page.CharLength(kMixed, pos)) {
        lengths.push_back(page.CharLength(kMixed, pos));
    }
    EXPECT_EQ(lengths, (std::vector<std::size_t>{1, 2, 3, 4, 1}));
    EXPECT_EQ(page.CountChars(kMixed), 5u);
    const std::vector<CharClass> classes = {CharClass::Single, CharClass::Lead,  CharClass::Trail,
                                            CharClass::Lead,   CharClass::Trail, CharClass::Trail,
                                            CharClass::Lead,   CharClass::Trail, CharClass::Trail,
                                            CharClass::Trail,  CharClass::Single};
    for (std::size_t i = 0; i < kMixed.size(); ++i) {
        EXPECT_EQ(page.ClassOf(kMixed, i), classes[i]) << "byte " << i;
        // A byte starts a character exactly when it is not a Trail byte.
        EXPECT_EQ(page.IsCharBoundary(kMixed, i), classes[i] != CharClass::Trail) << "byte " << i;
    }
}

TEST(Utf8PageTest, AMalformedByteIsACharacterOfItsOwn) {
    const CodePage& page = Utf8Page();
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t firstLength;
    };
    // A literal is split where a letter follows a hex escape; otherwise the letter would be read
    // as part of the escape.
    const Case cases[] = {
        {"stray continuation",
         "\x80"
         "a",
         1},
        {"overlong slash", "\xC0\xAF", 1},
        {"surrogate", "\xED\xA0\x80", 1},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 1},
        {"cut short by the end", "\xE4\xB8", 1},
        {"cut short by ASCII",
         "\xE4"
         "ab",
         1},
        {"GBK bytes", "\xD6\xD0", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(page.CharLength(c.bytes, 0), c.firstLength) << c.what;
        // Only the first byte is decoded, and on its own it stands for kReplacementChar.
        EXPECT_EQ(page.CodePointOf(c.bytes.substr(0, 1)), kReplacementChar) << c.what;
        // Every byte after a malformed first byte is a character start or its own character.
        EXPECT_NE(page.ClassOf(c.bytes, 1), CharClass::Trail) << c.what;
    }
}

TEST(Utf8PageTest, WideFollowsEastAsianWidth) {
    const CodePage& page = Utf8Page();
    struct Case {
        const char* character;
        bool wide;
    };
    const Case cases[] = {
        {"a", false},
        {"\xC3\xA9", false},          // é
        {"\xD0\x96", false},          // Ж
        {"\xE2\x80\x9C", false},      // “ is ambiguous, not wide
        {"\xE4\xB8\xAD", true},       // 中
        {"\xE3\x80\x80", true},       // ideographic space
        {"\xEF\xBC\x8C", true},       // full-width comma (F)
        {"\xEA\xB0\x80", true},       // 가
        {"\xF0\x9F\x98\x80", true},   // 😀
        {"\xF0\xA0\x80\x80", true},   // U+20000, an ideograph of plane 2
        {"\xF0\x9D\x90\x80", false},  // a mathematical letter
    };
    for (const Case& c : cases) {
        // Ambiguous characters such as “ count as narrow, and so does a plane-1 mathematical
        // letter. Plane-2 ideographs and emoji count as wide.
        EXPECT_EQ(page.IsWide(c.character), c.wide) << c.character;
    }
    // Other pages answer the same question: a GBK double-byte character is wide, and a single
    // Windows-1252 byte is not.
    EXPECT_TRUE(CodePage::ForNumber(936)->IsWide("\xD6\xD0"));
    EXPECT_FALSE(CodePage::ForNumber(1252)->IsWide("\xE9"));
}

TEST(Utf8PageTest, ConvertsToAndFromUtf8RepairingMalformedBytes) {
    const CodePage& page = Utf8Page();
    EXPECT_EQ(page.ToUtf8(kMixed), kMixed);
    // The invalid 0xFF becomes the three bytes of U+FFFD, and the bytes around it are kept.
    EXPECT_EQ(page.ToUtf8("a\xFF"
                          "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(page.FromUtf8("Lo\xC3\xAF"
                            "c"),
              "Lo\xC3\xAF"
              "c");
    EXPECT_EQ(page.CodePointOf("\xF0\x9F\x98\x80"), U'\U0001F600');
    EXPECT_EQ(CodePage::ForNumber(936)->CodePointOf("\xD6\xD0"), U'\u4E2D');
}

TEST(Utf8PageTest, CheckUtf8ForgivesOnlyACharacterCutAtTheEnd) {
    // The final two bytes begin a three-byte character. The text is still valid, and cutAtEnd
    // counts the 2 dangling bytes.
    Utf8Check cut = CheckUtf8("abc\xE4\xB8\xAD\xE6\x96");
    EXPECT_TRUE(cut.valid);
    EXPECT_TRUE(cut.multiByte);
    EXPECT_EQ(cut.cutAtEnd, 2u);
    // The same two bytes at the start are not forgiven, because text follows them.
    EXPECT_FALSE(CheckUtf8("\xE6\x96"
                           "abc")
                     .valid);
    // A malformed sequence at the end is not a cut character, so the text is invalid.
    EXPECT_FALSE(CheckUtf8("abcdefghij\xC0\xAF").valid);
    EXPECT_FALSE(CheckUtf8("abcdefgh").multiByte);
}

TEST(Utf8PageTest, NeverBecomesTheRunningPage) {
    // SetRunning refuses UTF-8 and returns false, yet ForNumber still finds the UTF-8 page.
    EXPECT_FALSE(CodePage::SetRunning(CodePage::kUtf8));
    EXPECT_EQ(CodePage::ForNumber(CodePage::kUtf8), &CodePage::Utf8());
    EXPECT_STREQ(CodePage::Utf8().Name(), "UTF-8");
}

}  // namespace
}  // namespace vellumar
