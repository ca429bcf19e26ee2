/*
 * Checks that FormatCardRecord writes five backtick-separated fields, with title, author and both
 * texts in stored Base64 and the date as eight digits. It also checks that ParseCardRecord reads
 * back what was written, and reads damaged records field by field, using the given date wherever
 * the stored one is no real date.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "collections/CardRecord.h"
#include "textconv/StoredBase64.h"

namespace vellumar {
namespace {

constexpr CardDate kToday{2026, 12, 12};

TEST(CardRecord, RoundTripsTextsThatHoldTheSeparators) {
    CardRecord card{"ti`tle?", "作者", {2024, 2, 29}, "line one\nline `two`\n", "memo?\nend"};
    std::string data = FormatCardRecord(card);
    // The encoding keeps the texts' backticks, ? marks and breaks out of the data, leaving only
    // the four separators.
    EXPECT_EQ(std::count(data.begin(), data.end(), '`'), 4);
    EXPECT_EQ(data.find('?'), std::string::npos);
    EXPECT_EQ(data.find('\n'), std::string::npos);
    EXPECT_EQ(ParseCardRecord(data, kToday), card);
}

// Found by fuzzing: a CR that ends no line, a CR before a line break, and a title ending in a
// line break changed each time the card was saved and read again.
TEST(CardRecord, ReadsBackEveryTextItWrote) {
    const CardRecord cards[] = {
        {"title\n", "author\r", kToday, "a\rb\r", "memo\r\rx\n"},
        {"\n", "\r\n", kToday, "\r", "\n\n"},
        {"", "", kToday, "x\r\ny\r\r\n", "\r\n"},
        {"a\r\nb", "\r\r\n", kToday, "c", ""},  // a damaged file's title or author
    };
    for (const CardRecord& card : cards) {
        const CardRecord read = ParseCardRecord(FormatCardRecord(card), kToday);
        // Writing and reading a card a second time must give the same result as the first read.
        EXPECT_EQ(ParseCardRecord(FormatCardRecord(read), kToday), read) << card.content;
        EXPECT_EQ(read, card) << card.content;
    }
}

TEST(CardRecord, StoresContentLinesWithCrLf) {
    std::string data = FormatCardRecord({"", "", kToday, "a\nb", ""});
    // Content lines are stored with CRLF and a final break, while empty fields stay empty.
    EXPECT_EQ(data, "``20261212`" + EncodeStoredBase64("a\r\nb\r\n") + "`");
}

TEST(CardRecord, ReadsDamagedRecordsAsFarAsTheyGo) {
    const std::string a = EncodeStoredBase64("A");
    const std::string c = EncodeStoredBase64("C\r\n");
    struct Case {
        std::string data;
        CardRecord expected;
    } cases[] = {
        {"", {"", "", kToday, "", ""}},
        {a, {"", "", kToday, "", ""}},
        {a + "`" + a, {"A", "A", kToday, "", ""}},
        {a + "``20230230`" + c, {"A", "", kToday, "C", ""}},
        {a + "``2023011`" + c, {"A", "", kToday, "C", ""}},
        {a + "``2023x101`" + c, {"A", "", kToday, "C", ""}},
        {a + "``00000101`" + c, {"A", "", kToday, "C", ""}},  // there is no year 0
        {a + "``00991231`" + c, {"A", "", kToday, "C", ""}},
        {a + "``01000101`" + c, {"A", "", {100, 1, 1}, "C", ""}},
        {a + "``15000229`" + c, {"A", "", kToday, "C", ""}},
        {a + "``20230101`" + c + "`" + c, {"A", "", {2023, 1, 1}, "C", "C"}},
        {a + "``20230101`" + c + "`" + c + "`extra", {"A", "", {2023, 1, 1}, "C", ""}},
        {"`" + EncodeStoredBase64("\xCA\xE9"), {"", "书", kToday, "", ""}},
    };
    // A lone field reads as nothing. Dates fall back for a wrong day, length or digit, a year
    // below 100, or 29 February 1500, which is no leap year. Content loses its trailing CRLF, and
    // a sixth field empties the memo.
    for (const Case& test : cases) {
        EXPECT_EQ(ParseCardRecord(test.data, kToday), test.expected) << test.data;
    }
}

}  // namespace
}  // namespace vellumar
