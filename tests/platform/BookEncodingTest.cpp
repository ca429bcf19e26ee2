#include <gtest/gtest.h>

#include <string>

#include "IconvText.h"
#include "platform/BookEncoding.h"

namespace vellumar {
namespace {

using test::IconvText;

// Lines of the same short book in every script the forms below can hold, CR LF ended.
const std::string kChinese = "\xE4\xB8\xAD\xE5\x9B\xBD\xE4\xBA\xBA\r\nabc\r\n";  // 中国人
const std::string kWorld =
    "Lo\xC3\xAF"
    "c \xD0\x96 \xE4\xB8\xAD \xF0\x9F\x98\x80\r\n";  // Loïc Ж 中 😀

struct FormCase {
    BookEncoding encoding;
    const char* iconvName;
    std::string text;  // UTF-8
    std::string mark;
};

class BookEncodingRoundTrip : public ::testing::TestWithParam<FormCase> {};

// A file made by iconv reads as the text, and the text writes back as the very same bytes.
TEST_P(BookEncodingRoundTrip, ReadsAndWritesBackByteForByte) {
    const FormCase& c = GetParam();
    std::string file = c.mark + IconvText(c.text, c.iconvName);
    ASSERT_GT(file.size(), c.mark.size());
    std::string held = DecodeBook(file, c.encoding);
    const CodePage& page = HeldCodePage(c.encoding);
    EXPECT_EQ(page.ToUtf8(held), c.text);
    EXPECT_EQ(EncodeBook(held, c.encoding), file);
}

INSTANTIATE_TEST_SUITE_P(
    EveryForm, BookEncodingRoundTrip,
    ::testing::Values(FormCase{BookEncoding::Gbk, "GBK", kChinese, ""},
                      FormCase{BookEncoding::Big5, "BIG5", kChinese.substr(0, 3) + "\r\n", ""},
                      FormCase{BookEncoding::Gb18030, "GB18030", kWorld, ""},
                      FormCase{BookEncoding::Utf8, "UTF-8", kWorld, ""},
                      FormCase{BookEncoding::Utf8Bom, "UTF-8", kWorld, "\xEF\xBB\xBF"},
                      FormCase{BookEncoding::Utf16Le, "UTF-16LE", kWorld, "\xFF\xFE"},
                      FormCase{BookEncoding::Utf16Be, "UTF-16BE", kWorld, "\xFE\xFF"},
                      FormCase{BookEncoding::Windows1252, "CP1252",
                               "Lo\xC3\xAF"
                               "c\r\n",
                               ""}),
    [](const auto& testInfo) {
        std::string name;
        for (char c : std::string(BookEncodingName(testInfo.param.encoding))) {
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

TEST(BookEncodingTest, MalformedInputIsReplacedNotLost) {
    // A lone high surrogate, then "a"; an odd byte at the end.
    EXPECT_EQ(DecodeBook(std::string("\x00\xD8\x61\x00\x62", 5), BookEncoding::Utf16Le),
              "\xEF\xBF\xBD"
              "a\xEF\xBF\xBD");
    // Bytes of a UTF-8 book that are not UTF-8 are kept as they are, so saving loses nothing.
    const std::string odd =
        "a\xFF\xFE"
        "b";
    EXPECT_EQ(EncodeBook(DecodeBook(odd, BookEncoding::Utf8), BookEncoding::Utf8), odd);
}

TEST(BookEncodingTest, NamesReadBackAndHoldTheirPages) {
    for (BookEncoding encoding : AllBookEncodings()) {
        EXPECT_EQ(BookEncodingFromName(BookEncodingName(encoding)), encoding);
    }
    EXPECT_EQ(BookEncodingFromName("utf8"), BookEncoding::Utf8);
    EXPECT_EQ(BookEncodingFromName("utf-16le"), BookEncoding::Utf16Le);
    EXPECT_EQ(BookEncodingFromName("cp936"), BookEncoding::Gbk);
    EXPECT_EQ(BookEncodingFromName("latin-9"), std::nullopt);
    EXPECT_EQ(HeldCodePage(BookEncoding::Gb18030).Number(), CodePage::kUtf8);
    EXPECT_EQ(HeldCodePage(BookEncoding::Big5).Number(), 950);
    EXPECT_EQ(PlainEncodingOf(*CodePage::ForNumber(1252)), BookEncoding::Windows1252);
}

}  // namespace
}  // namespace vellumar
