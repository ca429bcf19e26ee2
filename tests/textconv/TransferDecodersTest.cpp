#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "textconv/StoredBase64.h"
#include "textconv/TransferDecoders.h"

namespace vellumar {
namespace {

struct LineCase {
    std::string in;
    std::string out;
};

TEST(TransferDecodersTest, Base64LinesDecodeEachOnItsOwn) {
    const std::vector<LineCase> cases = {
        {"QUJD", "ABC"},       {"QUI=", "AB"},     {"QQ==", "A"}, {"", ""},
        {"QU JD", "ABC"},      {"QUJDRA", "ABCD"},  // 4k+2 characters: 3k+1 bytes
        {"QUJDREU", "ABCDE"},                       // 4k+3: 3k+2
        {"QUJDR", "ABC"},                           // 4k+1: 3k
        {"QU\xB0JD\t", "ABC"},                      // high bytes and tabs skipped
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeBase64Line(c.in), c.out) << c.in;
    }
    // Plain English is not recognised as such: it decodes to whatever its letters spell.
    EXPECT_EQ(DecodeBase64Line("Hello world").size(), 7u);
}

TEST(TransferDecodersTest, QuotedPrintableLines) {
    const std::vector<LineCase> cases = {
        {"=41=42", "AB"},
        {"=4", "=4"},
        {"=4a", "=4a"},
        {"=B0 =A1", "\xB0\xA1"},                 // space after an odd count of escapes dropped
        {"=B0=A1 =B0=A1", "\xB0\xA1 \xB0\xA1"},  // kept after an even count
        {"=D6=D0=", "\xD6\xD0="},
        {"=41=x", "Ax"},  // stray "=" dropped while the toggle is set
        {"a=", "a="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeQuotedPrintableLine(c.in), c.out) << c.in;
    }
}

TEST(TransferDecodersTest, HzLines) {
    const std::vector<LineCase> cases = {
        {"~{<:Ky~}", "\xBC\xBA\xCB\xF9"},
        {"a~}b~{c", "a~}b~{c"},
        {"~{ab", "~{ab"},
        {"x~{<:~}y~{Ky~}z", "x\xBC\xBAy\xCB\xF9z"},
        {"~{\xB0!~}", "\xA1"},  // high bytes inside a stretch are dropped
        {"~~{~}{a~}", "\xE1"},  // an empty stretch brings a new "~{" together
        {"~{~{~}", "\xFE\xFB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeHzLine(c.in), c.out) << c.in;
    }
}

// The HZ rule as written: replace the first stretch, then search again from the start.
std::string ReferenceHz(std::string r) {
    for (;;) {
        const std::size_t p = r.find("~{");
        const std::size_t q = r.find("~}");
        if (p == std::string::npos || q == std::string::npos || q < p) {
            return r;
        }
        std::string replacement;
        for (std::size_t i = p + 2; i < q; ++i) {
            if (static_cast<unsigned char>(r[i]) < 0x80) {
                replacement += static_cast<char>(r[i] | 0x80);
            }
        }
        r.replace(p, q + 2 - p, replacement);
    }
}

TEST(TransferDecodersTest, HzAgreesWithTheRuleOnRandomLines) {
    const std::string alphabet = "~~~{}a\xB0";
    std::mt19937 random(99);
    for (int round = 0; round < 3000; ++round) {
        std::string line;
        for (auto n = random() % 24; n > 0; --n) {
            line += alphabet[random() % alphabet.size()];
        }
        ASSERT_EQ(DecodeHzLine(line), ReferenceHz(line)) << line;
    }
}

TEST(TransferDecodersTest, QuotedPrintableCarriesASplitLeadByteToTheNextLine) {
    std::vector<std::string> lines = {"=D6=", "=D0abc", "=B0"};
    DecodeText(lines, {.quotedPrintable = true});
    // The lead byte left at the end of the text is dropped.
    EXPECT_EQ(lines, (std::vector<std::string>{"",
                                               "\xD6\xD0"
                                               "abc",
                                               ""}));

    // Two lead bytes form a whole character: nothing dangles.
    lines = {"=D6=D0", "x"};
    DecodeText(lines, {.quotedPrintable = true});
    EXPECT_EQ(lines, (std::vector<std::string>{"\xD6\xD0", "x"}));
}

TEST(TransferDecodersTest, DecodeTextRunsBase64ThenQuotedPrintableThenHz) {
    // "PUQ2PUQw" is Base64 of "=D6=D0"; "fns8Okt5fn0=" of "~{<:Ky~}".
    std::vector<std::string> lines = {"PUQ2PUQw", "fns8Okt5fn0="};
    DecodeText(lines, {.base64 = true, .quotedPrintable = true, .hz = true});
    EXPECT_EQ(lines, (std::vector<std::string>{"\xD6\xD0", "\xBC\xBA\xCB\xF9"}));

    lines = {"QUJD"};
    DecodeText(lines, {});
    EXPECT_EQ(lines, (std::vector<std::string>{"QUJD"}));
}

TEST(TransferDecodersTest, StoredBase64) {
    EXPECT_EQ(EncodeStoredBase64("abc"), "YWJj");
    EXPECT_EQ(EncodeStoredBase64("ab"), "YWI=");
    EXPECT_EQ(EncodeStoredBase64("a"), "YQ==");
    EXPECT_EQ(EncodeStoredBase64(""), "");
    EXPECT_EQ(DecodeStoredBase64("YWI"), "ab");
    EXPECT_EQ(DecodeStoredBase64("YW\r\nJj"), "abc");
    EXPECT_EQ(DecodeStoredBase64("Y"), "");
    EXPECT_EQ(DecodeStoredBase64(""), "");

    std::mt19937 random(7);
    for (int length = 0; length < 40; ++length) {
        std::string bytes;
        for (int i = 0; i < length; ++i) {
            bytes.push_back(static_cast<char>(random() & 0xFF));
        }
        const std::string encoded = EncodeStoredBase64(bytes);
        EXPECT_EQ(encoded.size(), (bytes.size() + 2) / 3 * 4);
        EXPECT_EQ(DecodeStoredBase64(encoded), bytes);
    }
}

}  // namespace
}  // namespace vellumar
