/*
 * Checks how ChapterRules decides whether one line is a chapter heading and what title it gives,
 * and how ScanText walks a whole text and reports headings with their book offsets. Rules are
 * built from a book's heading encoding plus an optional reader's regular expression. Cases are
 * written in UTF-8 and converted into the book's code page before testing, while expected titles
 * stay in UTF-8, so HeadingTitle must return UTF-8 titles whatever the book's encoding. The same
 * case tables run against GBK, UTF-8 and Big5 rules.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/ChapterRules.h"
#include "platform/CodePage.h"

namespace vellumar {
namespace {

// Builds rules for a code-page book, expects an empty build error and returns the rules. With the
// default empty rule only the built-in patterns apply.
std::shared_ptr<const ChapterRules> RulesFor(const CodePage& page, const std::string& rule = {}) {
    ChapterRulesResult result = ChapterRules::Build(HeadingEncodingOf(page), rule);
    EXPECT_EQ(result.error, "");
    return result.rules;
}

std::shared_ptr<const ChapterRules> Utf8Rules(const std::string& rule = {}) {
    ChapterRulesResult result = ChapterRules::Build(Utf8HeadingEncoding(), rule);
    EXPECT_EQ(result.error, "");
    return result.rules;
}

// Looks up the code page registered under this number and returns it by reference.
const CodePage& Gbk() {
    return *CodePage::ForNumber(936);
}
const CodePage& Big5() {
    return *CodePage::ForNumber(950);
}

struct HeadingCase {
    const char* line;   // UTF-8; turned into the book's encoding by the test
    const char* title;  // nullptr: not a heading
};

// Simplified text, as a GBK book holds it.
const HeadingCase kSimplifiedCases[] = {
    {"第一章", "第一章"},
    {"第十二章 风起云涌", "第十二章 风起云涌"},
    {"　　第两百零三章　归来　", "第两百零三章　归来"},
    {"第壹佰贰拾回 大闹天宫", "第壹佰贰拾回 大闹天宫"},
    {"第12章：开始", "第12章：开始"},
    {"第１２节", "第１２节"},
    {"第 3 卷 北方", "第 3 卷 北方"},
    {"第三集", "第三集"},
    {"第一部 苍穹", "第一部 苍穹"},
    {"第廿篇", "第廿篇"},
    {"第一卷 第三章 雪夜", "第一卷 第三章 雪夜"},
    {"第三章风起", "第三章风起"},
    {"序章", "序章"},
    {"序言：写在前面", "序言：写在前面"},
    {"楔子", "楔子"},
    {"引子 旧梦", "引子 旧梦"},
    {"尾声", "尾声"},
    {"后记", "后记"},
    {"番外", "番外"},
    {"番外一 重逢", "番外一 重逢"},
    {"番外篇", "番外篇"},
    {"番外 2", "番外 2"},
    {"卷三 归途", "卷三 归途"},
    // Not headings.
    {"他翻到第三章，停了下来。", nullptr},
    {"“第三章”写得最好。", nullptr},
    {"第三章写得不错，我很喜欢。", nullptr},
    {"第三章的结尾出人意料", nullptr},
    {"第三个人走了进来", nullptr},
    {"第章", nullptr},
    {"他在1998年读完了第12章", nullptr},
    {"前言不搭后语", nullptr},
    {"卷起袖子", nullptr},
    {"序", nullptr},
    {"", nullptr},
    {"　　", nullptr},
};

// An English keyword must be capitalised as written here, so "chapter 12" is rejected. A trailing
// sentence or a longer word such as "Chapters" or "Party" is rejected too. Outer spaces are
// trimmed from the title.
const HeadingCase kEnglishCases[] = {
    {"Chapter 12", "Chapter 12"},
    {"CHAPTER XII", "CHAPTER XII"},
    {"CHAPTER XII. THE END OF IT", "CHAPTER XII. THE END OF IT"},
    {"Chapter 3: A Long Night", "Chapter 3: A Long Night"},
    {"  Chapter Twenty-One  ", "Chapter Twenty-One"},
    {"Chapter iv", "Chapter iv"},
    {"Part Two", "Part Two"},
    {"PART II", "PART II"},
    {"Book One - The Road", "Book One - The Road"},
    {"Prologue", "Prologue"},
    {"EPILOGUE", "EPILOGUE"},
    {"Chapter I.", "Chapter I."},
    // Not headings.
    {"Chapter 3 was the longest of them all.", nullptr},
    {"Chapters", nullptr},
    {"Chapter", nullptr},
    {"Chapter and verse", nullptr},
    {"Party Two", nullptr},
    {"Part of the plan", nullptr},
    {"Prologue was short.", nullptr},
    {"He read Chapter 12 twice.", nullptr},
    {"chapter 12", nullptr},
};

// Checks each case from begin to end. With page null the UTF-8 line is used as is; otherwise it is
// first converted into that code page.
void ExpectCases(const ChapterRules& rules, const CodePage* page, const HeadingCase* begin,
                 const HeadingCase* end) {
    for (const HeadingCase* c = begin; c != end; ++c) {
        const std::string line = page != nullptr ? page->FromUtf8(c->line) : c->line;
        std::optional<std::string> title = rules.HeadingTitle(line);
        // A null title means the line must not be taken, and the failure message shows the title
        // that was wrongly produced.
        if (c->title == nullptr) {
            EXPECT_FALSE(title) << c->line << " taken as " << title.value_or("");
        } else {
            // A missed heading fails showing "(none)" instead of an empty value.
            EXPECT_EQ(title.value_or("(none)"), c->title) << c->line;
        }
    }
}

TEST(ChapterRules, HeadingsOfAGbkBook) {
    auto rules = RulesFor(Gbk());
    // Both tables run against one GBK rule set, so English headings must also be found in a GBK
    // book.
    ExpectCases(*rules, &Gbk(), std::begin(kSimplifiedCases), std::end(kSimplifiedCases));
    ExpectCases(*rules, &Gbk(), std::begin(kEnglishCases), std::end(kEnglishCases));
}

TEST(ChapterRules, HeadingsOfAUtf8Book) {
    auto rules = Utf8Rules();
    ExpectCases(*rules, nullptr, std::begin(kSimplifiedCases), std::end(kSimplifiedCases));
    ExpectCases(*rules, nullptr, std::begin(kEnglishCases), std::end(kEnglishCases));
}

TEST(ChapterRules, HeadingsOfABig5Book) {
    const HeadingCase traditional[] = {
        {"第十二章 風起雲湧", "第十二章 風起雲湧"},
        {"第貳拾參節", "第貳拾參節"},
        {"第兩百回", "第兩百回"},
        {"尾聲", "尾聲"},
        {"後記", "後記"},
        {"第三章寫得不錯，我很喜歡。", nullptr},
        {"他翻到第三章，停了下來。", nullptr},
    };
    auto rules = RulesFor(Big5());
    ExpectCases(*rules, &Big5(), std::begin(traditional), std::end(traditional));
}

TEST(ChapterRules, ALongLineIsNeverAHeading) {
    auto rules = Utf8Rules();
    std::string line = "第一章 ";
    for (int i = 0; i < 60; ++i) {
        line += "长";
    }
    // A valid heading followed by 60 more characters makes the line too long, and it is rejected.
    EXPECT_FALSE(rules->HeadingTitle(line));
}

TEST(ChapterRules, TheReadersOwnRuleFindsMoreHeadings) {
    auto plain = RulesFor(Gbk());
    // The reader's rule is an anchored expression added to the built-in patterns. It matches the
    // bracketed line, which the plain rules miss, while "第一章" still matches and brackets inside a
    // sentence do not.
    auto own = RulesFor(Gbk(), "^【.+】$");
    const std::string line = Gbk().FromUtf8("【风雪夜归人】");
    EXPECT_FALSE(plain->HeadingTitle(line));
    EXPECT_EQ(own->HeadingTitle(line).value_or(""), "【风雪夜归人】");
    EXPECT_EQ(own->HeadingTitle(Gbk().FromUtf8("第一章")).value_or(""), "第一章");
    EXPECT_FALSE(own->HeadingTitle(Gbk().FromUtf8("他说【不】。")));
}

TEST(ChapterRules, AnInvalidRuleIsReported) {
    // An unbalanced expression yields no rules and an error message that quotes the rule text.
    ChapterRulesResult result = ChapterRules::Build(Utf8HeadingEncoding(), "([unclosed");
    EXPECT_EQ(result.rules, nullptr);
    EXPECT_NE(result.error.find("([unclosed"), std::string::npos) << result.error;
}

TEST(ChapterRules, ScanCountsBookOffsetsOverEveryKindOfLineBreak) {
    auto rules = Utf8Rules();
    // Each line counts its bytes plus two, whatever break the file used.
    const std::string text = "Intro\nChapter 1\r\ntext\rChapter 2\n\nChapter 3";
    std::vector<Chapter> found;
    // The second argument is the offset the text starts at, and each heading found is handed to
    // the callback as a Chapter.
    const std::int64_t end = rules->ScanText(text, 1, [&](Chapter c) { found.push_back(c); });
    // Starting at 1, "Intro" takes 5+2, so Chapter 1 is at 8. Then 11 and 6 put Chapter 2 at 25,
    // and 11 plus the empty line's 2 put Chapter 3 at 38.
    const std::vector<Chapter> expected = {{1 + 7, "Chapter 1"},
                                           {1 + 7 + 11 + 6, "Chapter 2"},
                                           {1 + 7 + 11 + 6 + 11 + 2, "Chapter 3"}};
    EXPECT_EQ(found, expected);
    // The last line has no break yet still adds 11, so ScanText returns 49, the offset past the
    // text.
    EXPECT_EQ(end, 1 + 7 + 11 + 6 + 11 + 2 + 11);
}

TEST(ChapterRules, ABookWithoutHeadingsHasNoChapters) {
    auto rules = RulesFor(Gbk());
    std::string text;
    for (int i = 0; i < 200; ++i) {
        text += Gbk().FromUtf8("　　他走进第三章所说的那间屋子，屋里没有人。\r\n\r\n");
    }
    int count = 0;
    // 200 lines that mention a chapter inside a sentence, each followed by an empty line, must
    // give no chapters.
    rules->ScanText(text, 1, [&](const Chapter&) { ++count; });
    EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace vellumar
