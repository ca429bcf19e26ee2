#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "textconv/TextLines.h"

namespace vellumar {
namespace {

using Lines = std::vector<std::string>;

TEST(TextLinesTest, SplitAtEveryKindOfBreak) {
    EXPECT_EQ(SplitLines("a\r\nb\rc\nd"), (Lines{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines("a\r\n"), (Lines{"a"}));
    EXPECT_EQ(SplitLines("a\n\n"), (Lines{"a", ""}));
    EXPECT_EQ(SplitLines("\r\n\r\n"), (Lines{"", ""}));
    EXPECT_EQ(SplitLines(std::string("ab\0cd", 5)), (Lines{"ab"}));
    EXPECT_EQ(SplitLines(""), Lines{});
    EXPECT_EQ(JoinLines({"a", ""}), "a\r\n\r\n");
}

TEST(TextLinesTest, CleaningTurnsControlBytesIntoSpaces) {
    std::string bytes("a\tb\0c\x1F\r\n\x7F", 9);
    CleanControlBytes(bytes.data(), bytes.size());
    EXPECT_EQ(bytes, "a b c \r\n\x7F");
    // Text is passed over eight bytes at a time: a control byte is found at every place in a
    // word, next to bytes just above it and high bytes alike.
    for (std::size_t at = 0; at < 24; ++at) {
        for (const char control : {'\0', '\x1F', '\t', '\x01'}) {
            std::string text(24, ' ');
            for (std::size_t i = 0; i < text.size(); ++i) {
                text[i] = i % 3 == 0 ? '\xA1' : (i % 3 == 1 ? '!' : '\x80');
            }
            std::string expected = text;
            text[at] = control;
            expected[at] = ' ';
            CleanControlBytes(text.data(), text.size());
            EXPECT_EQ(text, expected) << at << " " << int(control);
        }
    }
}

TEST(TextLinesTest, LongLinesAreCutWithoutSplittingACharacter) {
    Lines out;
    AppendCutLine(std::string(2500, 'a'), out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].size(), 1023u);
    EXPECT_EQ(out[1].size(), 1023u);
    EXPECT_EQ(out[2].size(), 454u);

    // Byte 1023 is the lead byte of a character: the first piece ends before it.
    out.clear();
    std::string line = std::string(1022, 'a') + "\xD6\xD0" + std::string(10, 'b');
    AppendCutLine(line, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], std::string(1022, 'a'));
    EXPECT_EQ(out[1], "\xD6\xD0" + std::string(10, 'b'));

    // A whole line of Chinese: byte 1023 is a lead byte after 511 characters.
    out.clear();
    std::string chinese;
    for (int i = 0; i < 600; ++i) {
        chinese += "\xD6\xD0";
    }
    AppendCutLine(chinese, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].size(), 1022u);
    EXPECT_EQ(out[1].size(), 178u);

    out.clear();
    AppendCutLine(std::string(1023, 'x'), out);
    EXPECT_EQ(out, Lines{std::string(1023, 'x')});
}

TEST(TextLinesTest, ASingleBytePageCutsAtFullLength) {
    ASSERT_TRUE(CodePage::SetRunning(1252));
    Lines out;
    AppendCutLine(std::string(1022, 'a') + "\xD6\xD0", out);
    CodePage::SetRunning(936);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].size(), 1023u);
}

}  // namespace
}  // namespace vellumar
