#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "textconv/GbBig5.h"
#include "textconv/GbBig5Tables.h"

namespace vellumar {
namespace {

std::uint16_t GbEntry(unsigned code) {
    return kGbToBig5Table[((code >> 8) - 0xA1) * 94 + ((code & 0xFF) - 0xA1)];
}

std::uint16_t Big5Entry(unsigned code) {
    const unsigned trail = code & 0xFF;
    return kBig5ToGbTable[((code >> 8) - 0xA1) * 157 +
                          (trail <= 0x7E ? trail - 0x40 : trail - 0x62)];
}

std::string Bytes(std::uint16_t code) {
    return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

TEST(GbBig5Test, TellingEntries) {
    struct Entry {
        unsigned source;
        std::uint16_t target;
    };
    const std::vector<Entry> gb = {{0xD6D0, 0xA4A4}, {0xB9FA, 0xB0EA}, {0xB7A2, 0xB56F},
                                   {0xA1A3, 0xA143}, {0xA1B6, 0xA16D}, {0xA1A1, 0x2020}};
    for (const auto& e : gb) {
        EXPECT_EQ(GbEntry(e.source), e.target) << std::hex << e.source;
    }
    const std::vector<Entry> big5 = {{0xB0EA, 0xB9FA}, {0xBE76, 0xB7A2}, {0xB56F, 0xB7A2},
                                     {0xA141, 0xA3AC}, {0xA175, 0xA1B8}, {0xA140, 0x2020}};
    for (const auto& e : big5) {
        EXPECT_EQ(Big5Entry(e.source), e.target) << std::hex << e.source;
    }
}

// Cells that only the fallback rules of the generator reach: a semantic variant, a variant's
// simplified form, a heavy box line, pinyin letters, enclosed numbers and look-alike signs.
TEST(GbBig5Test, FallbackEntries) {
    const std::vector<std::pair<unsigned, std::uint16_t>> gb = {
        {0xCED4, 0xAAD7},  // 卧 -> 臥
        {0xA9A5, 0xA277},  // heavy horizontal -> light horizontal
        {0xA8A1, 0xA2E9},  // a with macron -> full-width a
        {0xA8B5, 0xA2FD},  // u with diaeresis and macron -> full-width u
        {0xA2D9, 0xA2B0},  // circled one -> full-width 1
        {0xA2C5, 0xA2B0},  // parenthesised one
        {0xA2B1, 0xA2B0},  // one with full stop
        {0xA2E5, 0xA440},  // parenthesised ideograph one -> 一
        {0xA1DC, 0xA1D8},  // less-than or equal
        {0xA1AA, 0xA158},  // the dash of Chinese text
    };
    for (const auto& [source, target] : gb) {
        EXPECT_EQ(GbEntry(source), target) << std::hex << source;
    }
    const std::vector<std::pair<unsigned, std::uint16_t>> big5 = {
        {0xBCDB, 0xCCBE},  // 歎 -> 叹 through its standard form 嘆
        {0xB262, 0xBEBB},  // 淨 -> 净
        {0xA277, 0xA9A4},  // light horizontal, the same character
        {0xA158, 0xA1AA},  // the dash
        {0xA1D8, 0xA1DC},  // less-than over equal
    };
    for (const auto& [source, target] : big5) {
        EXPECT_EQ(Big5Entry(source), target) << std::hex << source;
    }
    // A variant that is a word of its own in GB2312 use is not merged into its look-alike.
    EXPECT_NE(Big5Entry(0xA970), 0xC4CCu);  // 妳 is not 奶
}

std::size_t MappedCells(unsigned row, unsigned firstTrail, std::uint16_t (*entry)(unsigned)) {
    std::size_t mapped = 0;
    for (unsigned trail = firstTrail; trail <= 0xFE; ++trail) {
        if (trail > 0x7E && trail < 0xA1) {
            continue;
        }
        mapped += entry(row << 8 | trail) != kNoCounterpart;
    }
    return mapped;
}

TEST(GbBig5Test, RowsWithoutCounterpartsAndCounts) {
    for (unsigned row : {0xA7u, 0xAAu, 0xABu, 0xACu, 0xADu, 0xAEu, 0xAFu}) {
        EXPECT_EQ(MappedCells(row, 0xA1, GbEntry), 0u) << std::hex << row;
    }
    for (unsigned row : {0xC7u, 0xC8u, 0xFAu, 0xFBu, 0xFCu, 0xFDu, 0xFEu}) {
        EXPECT_EQ(MappedCells(row, 0x40, Big5Entry), 0u) << std::hex << row;
    }
    // The counts the generation rules reach from the Unicode data (see the generator).
    std::size_t gbMapped = 0;
    for (auto entry : kGbToBig5Table) {
        gbMapped += entry != kNoCounterpart;
    }
    std::size_t big5Mapped = 0;
    for (auto entry : kBig5ToGbTable) {
        big5Mapped += entry != kNoCounterpart;
    }
    EXPECT_EQ(gbMapped, 6933u);
    EXPECT_EQ(big5Mapped, 7116u);
}

// Every mapped cell must name a real character of the target set, or conversion would write
// bytes no reader can show.
TEST(GbBig5Test, EveryEntryIsACharacterOfTheTargetSet) {
    const CodePage& big5 = *CodePage::ForNumber(950);
    for (std::size_t i = 0; i < kGbToBig5Table.size(); ++i) {
        if (kGbToBig5Table[i] != kNoCounterpart) {
            EXPECT_EQ(big5.ToUtf8(Bytes(kGbToBig5Table[i])).find("\xEF\xBF\xBD"), std::string::npos)
                << i;
        }
    }
    const CodePage& gbk = *CodePage::ForNumber(936);
    for (std::size_t i = 0; i < kBig5ToGbTable.size(); ++i) {
        const std::uint16_t entry = kBig5ToGbTable[i];
        if (entry != kNoCounterpart) {
            EXPECT_TRUE((entry >> 8) >= 0xA1 && (entry >> 8) <= 0xF7 && (entry & 0xFF) >= 0xA1)
                << i;
            EXPECT_EQ(gbk.ToUtf8(Bytes(entry)).find("\xEF\xBF\xBD"), std::string::npos) << i;
        }
    }
}

TEST(GbBig5Test, ConversionWalk) {
    struct Case {
        std::string (*convert)(std::string_view);
        std::string in;
        std::string out;
    };
    const std::vector<Case> cases = {
        {GbToBig5, "\xD6\xD0\xB9\xFA", "\xA4\xA4\xB0\xEA"},
        {Big5ToGb, "\xA4\xA4\xB0\xEA", "\xD6\xD0\xB9\xFA"},
        {GbToBig5, "\xA1\xA3\xD6\xD0", "\xA1\x43\xA4\xA4"},
        {Big5ToGb, "\xBE\x76\xB5\x6F", "\xB7\xA2\xB7\xA2"},
        {GbToBig5, "a\xA1\xA1z", "a  z"},
        {GbToBig5, "\xD6\xD0\xB0", "\xA4\xA4\xB0"},
        {Big5ToGb, "\x81\xA1\xA4\x40", std::string("\x81") + Bytes(Big5Entry(0xA1A4)) + "\x40"},
        {GbToBig5, "line\r\nnext\r\n", "line\r\nnext\r\n"},
        {GbToBig5, "\xF8\x41\xD6", "\xF8\x41\xD6"},  // no GB pair: copied byte by byte
        {GbToBig5, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.convert(c.in), c.out);
    }
}

TEST(GbBig5Test, IsBig5TextAndTheAutomaticConversions) {
    EXPECT_FALSE(IsBig5Text(""));
    EXPECT_FALSE(IsBig5Text("plain ASCII text\r\n"));
    EXPECT_FALSE(IsBig5Text("\xD6\xD0\xB9\xFA\xC8\xCB"));
    EXPECT_TRUE(IsBig5Text("\xA4\x40\xA4\x48\xA6\x62"));  // second bytes in 0x40..0x7E
    // 1.4 x gbBytes is the border: 14 counted bytes against 10 GB bytes is not above it.
    EXPECT_FALSE(IsBig5Text("\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\x81\x40\x81\x40"));
    EXPECT_TRUE(IsBig5Text("\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\x81\x40\x81\x40\x81"));

    ConvertedText ascii = AutoGbToBig5("abc");
    EXPECT_EQ(ascii.text, "abc");
    EXPECT_TRUE(ascii.converted);
    ascii = AutoBig5ToGb("abc");
    EXPECT_EQ(ascii.text, "abc");
    EXPECT_FALSE(ascii.converted);

    const ConvertedText big5 = AutoBig5ToGb("\xB0\xEA\xA4\x40");
    EXPECT_TRUE(big5.converted);
    EXPECT_EQ(big5.text.substr(0, 2), "\xB9\xFA");
    const ConvertedText kept = AutoGbToBig5("\xB0\xEA\xA4\x40");
    EXPECT_FALSE(kept.converted);
    EXPECT_EQ(kept.text, "\xB0\xEA\xA4\x40");
}

// The rules written out plainly, one byte at a time, against which the fast loops are checked.
bool ReferenceIsBig5Text(const std::string& text) {
    double counted = static_cast<double>(text.size());
    double gbBytes = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned byte = static_cast<unsigned char>(text[i]);
        const unsigned next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (byte >= 0xA1 && byte <= 0xF7 && next >= 0xA1 && next <= 0xFE) {
            gbBytes += 2;
            i += 2;
        } else if (byte < 0x80) {
            counted -= 1;
            i += 1;
        } else {
            i += 2;
        }
    }
    return counted > 1.4 * gbBytes;
}

std::string ReferenceGbToBig5(const std::string& text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned byte = static_cast<unsigned char>(text[i]);
        const unsigned next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (byte >= 0xA1 && byte <= 0xF7 && next >= 0xA1 && next <= 0xFE) {
            out += Bytes(GbEntry(byte << 8 | next));
            i += 2;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// Random texts of ASCII runs, GB pairs, runs of double-byte characters and stray high bytes: the
// fast loops agree with the rules and keep the length.
TEST(GbBig5Test, FastLoopsAgreeWithTheRulesOnRandomText) {
    std::mt19937 random(2024);
    for (int round = 0; round < 400; ++round) {
        std::string bytes;
        const std::size_t length = random() % 300;
        while (bytes.size() < length) {
            switch (random() % 5) {
                case 0:
                    bytes.append(random() % 20, static_cast<char>('a' + random() % 26));
                    break;
                case 1:
                    bytes += static_cast<char>(0xA1 + random() % 0x57);
                    bytes += static_cast<char>(0xA1 + random() % 0x5E);
                    break;
                case 2:  // a run of characters with a high first byte and any second byte
                    for (auto k = random() % 24; k > 0; --k) {
                        bytes += static_cast<char>(0x81 + random() % 0x7E);
                        bytes += static_cast<char>(random() & 0xFF);
                    }
                    break;
                default:
                    bytes += static_cast<char>(random() & 0xFF);
                    break;
            }
        }
        ASSERT_EQ(IsBig5Text(bytes), ReferenceIsBig5Text(bytes)) << round;
        ASSERT_EQ(GbToBig5(bytes), ReferenceGbToBig5(bytes)) << round;
        ASSERT_EQ(Big5ToGb(bytes).size(), bytes.size());
    }
}

}  // namespace
}  // namespace vellumar
