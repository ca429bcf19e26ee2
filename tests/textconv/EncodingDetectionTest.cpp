#include <gtest/gtest.h>

#include <string>

#include "IconvText.h"
#include "platform/CodePage.h"
#include "textconv/EncodingDetection.h"

namespace vellumar {
namespace {

using test::IconvText;

// 床前明月光，疑是地上霜。 (two lines of a Tang poem)
const std::string kPoem =
    "\xE5\xBA\x8A\xE5\x89\x8D\xE6\x98\x8E\xE6\x9C\x88\xE5\x85\x89\xEF\xBC\x8C\r\n"
    "\xE7\x96\x91\xE6\x98\xAF\xE5\x9C\xB0\xE4\xB8\x8A\xE9\x9C\x9C\xE3\x80\x82\r\n";
// 臺灣的書 (traditional, in Big5)
const std::string kTraditional = "\xE8\x87\xBA\xE7\x81\xA3\xE7\x9A\x84\xE6\x9B\xB8\r\n";
// 隨意春芳歇，王孫自可留。 (traditional): in Big5 two of every three second bytes are below 80.
const std::string kLowTrails =
    "\xE9\x9A\xA8\xE6\x84\x8F\xE6\x98\xA5\xE8\x8A\xB3\xE6\xAD\x87\xEF\xBC\x8C\xE7\x8E\x8B"
    "\xE5\xAD\xAB\xE8\x87\xAA\xE5\x8F\xAF\xE7\x95\x99\xE3\x80\x82\r\n";
// "Loïc à la crêpe": Western text; 𠀀 and 😀 need the four-byte forms of GB18030.
const std::string kWestern =
    "Lo\xC3\xAF"
    "c \xC3\xA0 la cr\xC3\xAA"
    "pe\r\n";
const std::string kFourByte = "\xE4\xB8\xAD\xF0\x9F\x98\x80\xF0\xA0\x80\x80\r\n";

std::string Repeat(const std::string& s, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += s;
    }
    return out;
}

struct DetectCase {
    const char* what;
    std::string bytes;
    int runningPage;
    BookEncoding expected;
};

class DetectEncodingTest : public ::testing::TestWithParam<DetectCase> {};

TEST_P(DetectEncodingTest, FindsTheForm) {
    const DetectCase& c = GetParam();
    ASSERT_FALSE(c.bytes.empty()) << c.what;
    EXPECT_EQ(DetectEncoding(c.bytes, *CodePage::ForNumber(c.runningPage)), c.expected) << c.what;
}

// The same book in each form, with and without a mark, and the cases that trip a guesser.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, DetectEncodingTest,
    ::testing::Values(
        DetectCase{"GBK", IconvText(kPoem, "GBK"), 950, BookEncoding::Gbk},
        DetectCase{"Big5", IconvText(kTraditional, "BIG5"), 936, BookEncoding::Big5},
        DetectCase{"Big5 with mostly low second bytes", IconvText(kLowTrails, "BIG5"), 936,
                   BookEncoding::Big5},
        DetectCase{"GB18030 four-byte", IconvText(kFourByte + kPoem, "GB18030"), 936,
                   BookEncoding::Gb18030},
        DetectCase{"UTF-8", kPoem, 936, BookEncoding::Utf8},
        DetectCase{"UTF-8 with mark", "\xEF\xBB\xBF" + kPoem, 936, BookEncoding::Utf8Bom},
        DetectCase{"UTF-16LE with mark", "\xFF\xFE" + IconvText(kPoem, "UTF-16LE"), 936,
                   BookEncoding::Utf16Le},
        DetectCase{"UTF-16BE with mark", "\xFE\xFF" + IconvText(kPoem, "UTF-16BE"), 936,
                   BookEncoding::Utf16Be},
        DetectCase{"UTF-16LE without mark", IconvText(kPoem, "UTF-16LE"), 936,
                   BookEncoding::Utf16Le},
        DetectCase{"UTF-16BE without mark", IconvText(kWestern + kPoem, "UTF-16BE"), 936,
                   BookEncoding::Utf16Be},
        DetectCase{"windows-1252 under 1252", IconvText(kWestern, "CP1252"), 1252,
                   BookEncoding::Windows1252},
        DetectCase{"windows-1252 under GBK stays the running page", IconvText(kWestern, "CP1252"),
                   936, BookEncoding::Gbk},
        DetectCase{"GBK under 1252", IconvText(kPoem, "GBK"), 1252, BookEncoding::Gbk},
        DetectCase{"ASCII only", "just ASCII\r\n", 950, BookEncoding::Big5},
        DetectCase{"UTF-8 whose first non-ASCII byte is late",
                   Repeat("a line of plain ASCII text\r\n", 20000) + kPoem, 936,
                   BookEncoding::Utf8},
        // 中 in GBK (D6 D0) is no UTF-8, but "补" (B2 B9)... a GBK text may begin with pairs
        // that UTF-8 also allows: C3 A9 is "ц" in GBK and "é" in UTF-8.
        DetectCase{"GBK that is valid UTF-8 for its first bytes",
                   "\xC3\xA9\xC3\xA9\xC3\xA9\r\n" + IconvText(Repeat(kPoem, 10), "GBK"), 936,
                   BookEncoding::Gbk},
        DetectCase{"UTF-8 cut inside a character at the end of the read",
                   (Repeat(kPoem, 100)).substr(0, 1000), 936, BookEncoding::Utf8},
        DetectCase{"UTF-8 with a GBK byte deep inside", kPoem + "\xD6\xD0\r\n", 936,
                   BookEncoding::Gbk},
        DetectCase{"a stray zero byte in ASCII text", std::string("a\tb\0c\nd\re", 9), 936,
                   BookEncoding::Gbk},
        DetectCase{"UTF-16LE on one long line", IconvText(kWestern.substr(0, 16), "UTF-16LE"), 1252,
                   BookEncoding::Utf16Le}),
    [](const auto& testInfo) { return "Case" + std::to_string(testInfo.index); });

TEST(DetectEncodingLimitsTest, DecidesWithinTheWindowAfterTheFirstHighByte) {
    // A UTF-8 book whose first bad byte lies beyond what detection reads is taken as UTF-8.
    std::string book = Repeat(kPoem, static_cast<int>(kDetectionWindow / kPoem.size()) + 2);
    book += "\xD6\xD0";
    EXPECT_EQ(DetectEncoding(book, *CodePage::ForNumber(936)), BookEncoding::Utf8);
}

// A file of no file type is read as a book when it is text: what is text and what is not.
TEST(LooksLikeTextTest, TellsTextFromOtherFiles) {
    const struct {
        const char* what;
        std::string head;
        bool text;
    } cases[] = {
        {"empty", "", true},
        {"ASCII with tabs, form feeds and colour escapes", "a\tb\f\x1B[31mred\x1B[0m\r\n", true},
        {"UTF-8", kPoem, true},
        {"GBK", IconvText(kPoem, "GBK"), true},
        {"UTF-16LE without a mark", IconvText(kWestern, "UTF-16LE"), true},
        {"UTF-16BE with its mark", "\xFE\xFF" + IconvText(kPoem, "UTF-16BE"), true},
        {"one stray control or zero byte in a hundred",
         Repeat("\x01" + std::string(99, 'a') + std::string(1, '\0') + std::string(99, 'a'), 3),
         true},
        {"two in a hundred", Repeat(std::string(48, 'a') + std::string(1, '\0') + "\x02", 4),
         false},
        {"a program",
         std::string("\x7F"
                     "ELF\x02\x01\x01\0\0\0",
                     10) +
             Repeat("\x03\x01", 50),
         false},
        {"a picture", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), false},
        {"control bytes throughout", Repeat("ab\x02\x05\x11", 40), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LooksLikeText(c.head), c.text) << c.what;
    }
}

}  // namespace
}  // namespace vellumar
