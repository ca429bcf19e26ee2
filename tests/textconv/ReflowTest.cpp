#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CodePage.h"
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

TEST(ReflowTest, AUtf8BookBreaksIntoTheParagraphsItsGbkCopyDoes) {
    const CodePage& gbk = *CodePage::ForNumber(936);
    const CodePage& utf8 = CodePage::Utf8();
    // A title, an indented paragraph wrapped at 30 characters whose last line has 18 (36 bytes
    // in GBK, 54 in UTF-8), and a blank line of full-width spaces before the next one.
    const Lines text = {"第一章　春天",
                        "　　春眠不觉晓，处处闻啼鸟。夜来风雨声，花落知多少。床前明",
                        "月光，疑是地上霜。举头望明月，低头思故乡。白日依山尽。黄河",
                        "入海流。欲穷千里目，更上一层楼。",
                        "　　",
                        "　　第二段开始了，这一行足够长，长到可以和下一行接起来。",
                        "第二段的第二行。",
                        "完"};
    Lines inGbk;
    for (const std::string& line : text) {
        inGbk.push_back(gbk.FromUtf8(line));
    }
    Lines inUtf8 = text;
    ReflowParagraphs(inGbk, gbk);
    ReflowParagraphs(inUtf8, utf8);
    Lines back;
    for (const std::string& line : inGbk) {
        back.push_back(gbk.ToUtf8(line));
    }
    EXPECT_EQ(inUtf8, back);
    EXPECT_EQ(inUtf8.size(), 5u);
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
