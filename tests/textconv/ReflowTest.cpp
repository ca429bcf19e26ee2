#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "textconv/Reflow.h"

namespace vellumar {
namespace {

using Lines = std::vector<std::string>;

std::string Full(char c, std::size_t length = 70) {
    return std::string(length, c);
}

TEST(ReflowTest, BlankLines) {
    EXPECT_TRUE(IsBlankLine(""));
    EXPECT_TRUE(IsBlankLine("   "));
    EXPECT_TRUE(IsBlankLine(" \xA1\xA1 \xA1\xA1"));
    EXPECT_FALSE(IsBlankLine(" x "));
    EXPECT_FALSE(IsBlankLine("\xA1"));
    EXPECT_FALSE(IsBlankLine("\xB0\xA1\xA1"));
}

TEST(ReflowTest, HardWrappedParagraphIsJoinedUntilTheLineIsFull) {
    Lines lines(20, Full('a'));
    lines.push_back("end");
    ReflowParagraphs(lines);
    // 70 bytes plus 71 per joined line: the 15th piece makes the line 1064 bytes (>= 1024),
    // so the 16th starts a new one.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), 70u + 14u * 71u);
    EXPECT_EQ(lines[0].substr(68, 4), "aa a");
    EXPECT_EQ(lines[1].size(), 70u + 4u * 71u);
    EXPECT_EQ(lines[2], "end");
}

TEST(ReflowTest, ChineseJoinsWithoutSpaceAndIndentsStartParagraphs) {
    std::string chinese;
    for (int i = 0; i < 30; ++i) {
        chinese += "\xD6\xD0";
    }
    Lines lines = {chinese, chinese, "  indented " + Full('b'), "\xA1\xA1" + Full('c'),
                   "x",     "last"};
    ReflowParagraphs(lines);
    EXPECT_EQ(lines, (Lines{chinese + chinese, "  indented " + Full('b'), "\xA1\xA1" + Full('c'),
                            "x", "last"}));
}

TEST(ReflowTest, ShortLinesAndBlankRuns) {
    Lines lines = {Full('a', 50), Full('b'), Full('c'), "",        "",       "", "Title", "", "",
                   Full('d'),     Full('e'), "ab",      Full('f'), Full('g')};
    ReflowParagraphs(lines);
    EXPECT_EQ(lines, (Lines{Full('a', 50), Full('b') + " " + Full('c'), "", "Title",
                            Full('d') + " " + Full('e'), "ab", Full('f'), Full('g')}));
}

TEST(ReflowTest, TheLastLineIsNeverJoined) {
    Lines lines = {Full('a'), Full('b')};
    ReflowParagraphs(lines);
    EXPECT_EQ(lines.size(), 2u);
    lines = {Full('a'), Full('b'), Full('c')};
    ReflowParagraphs(lines);
    EXPECT_EQ(lines, (Lines{Full('a') + " " + Full('b'), Full('c')}));
}

}  // namespace
}  // namespace vellumar
