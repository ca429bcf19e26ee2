#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IconvText.h"
#include "platform/BookEncoding.h"
#include "platform/CodePage.h"
#include "textconv/Reflow.h"
#include "textconv/TextLines.h"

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

// Big5 writes the full-width space A1 40, not GBK's A1 A1: its indents and blank lines were taken
// for text, and its paragraphs ran together.
TEST(ReflowTest, ATextBreaksIntoTheSameParagraphsInEveryEncoding) {
    // A title, an indented paragraph wrapped at 30 characters whose last line has 16 (32 bytes
    // in a double-byte page, 48 in UTF-8), a blank line of full-width spaces and a second
    // paragraph. Traditional characters, which GBK and Big5 both hold.
    const Lines text = {"第一章　春天",
                        "　　春眠不覺曉，處處聞啼鳥。夜來風雨聲，花落知多少。床前明",
                        "月光，疑是地上霜。舉頭望明月，低頭思故鄉。白日依山盡。黃河",
                        "入海流。欲窮千里目，更上一層樓。",
                        "　　",
                        "　　第二段開始了，這一行足夠長，長到可以和下一行接起來。",
                        "第二段的第二行。",
                        "完"};
    Lines expected = text;
    ReflowParagraphs(expected, CodePage::Utf8());
    ASSERT_EQ(expected.size(), 5u);
    const struct {
        const char* iconvName;
        BookEncoding encoding;
    } forms[] = {{"GBK", BookEncoding::Gbk},
                 {"BIG5", BookEncoding::Big5},
                 {"GB18030", BookEncoding::Gb18030},
                 {"UTF-8", BookEncoding::Utf8}};
    for (const auto& form : forms) {
        const CodePage& page = HeldCodePage(form.encoding);
        Lines held;
        for (const std::string& line : text) {
            const std::string stored = test::IconvText(line, form.iconvName);
            ASSERT_FALSE(stored.empty()) << form.iconvName;
            held.push_back(DecodeBook(stored, form.encoding));
        }
        ReflowParagraphs(held, page);
        Lines back;
        for (const std::string& line : held) {
            back.push_back(page.ToUtf8(line));
        }
        EXPECT_EQ(back, expected) << form.iconvName;
        EXPECT_TRUE(IsBlankLine(page.FromUtf8("　 　"), page)) << form.iconvName;
    }
}

// A line longer than 1023 bytes is cut into pieces; reflow put a space between them, in the
// middle of whatever word the cut fell in, and ran the last piece into the next paragraph.
TEST(ReflowTest, ThePiecesOfACutLineJoinBackWithoutASpace) {
    std::string words;
    while (words.size() < 2500) {
        words += "the letter had already gone ";
    }
    Lines lines = {"Title"};
    AppendCutLine(words, lines);
    ASSERT_EQ(lines.size(), 4u);
    CutPieces pieces = {false, false, true, true};
    const Lines after = {Full('b'), Full('c'), "end"};
    lines.insert(lines.end(), after.begin(), after.end());

    ReflowParagraphs(lines, CodePage::Running(), pieces);
    // The first two pieces make a line of 2046 bytes, which ends there; the third piece ends
    // the paragraph the file's line was.
    ASSERT_EQ(lines.size(), 5u) << lines[3];
    EXPECT_EQ(lines[0], "Title");
    EXPECT_EQ(lines[1] + lines[2], words);
    EXPECT_EQ(lines[1].size(), 2046u);
    EXPECT_EQ(lines[3], Full('b') + " " + Full('c'));
    EXPECT_EQ(lines[4], "end");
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
