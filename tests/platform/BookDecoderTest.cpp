#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "IconvText.h"
#include "platform/BookDecoder.h"
#include "platform/BookEncoding.h"

namespace vellumar {
namespace {

using test::IconvText;

// Line breaks, a surrogate pair, two-, three- and four-byte characters and a GB18030 four-byte
// form, so that every kind of cut falls somewhere.
const std::string kText =
    "Lo\xC3\xAF"
    "c\r\n\xD0\x96 \xE4\xB8\xAD\xE5\x9B\xBD \xF0\x9F\x98\x80 \xE2\x82\xAC\r\n\xE3\x90\x80\r\nend";

struct SplitCase {
    BookEncoding encoding;
    std::string file;
};

std::vector<SplitCase> SplitCases() {
    return {
        {BookEncoding::Utf16Le, "\xFF\xFE" + IconvText(kText, "UTF-16LE")},
        {BookEncoding::Utf16Be, "\xFE\xFF" + IconvText(kText, "UTF-16BE")},
        {BookEncoding::Utf16Le, IconvText(kText, "UTF-16LE") + std::string("\x00\xD8", 2)},
        // A lone low half, a high half before "a", and an odd byte at the end.
        {BookEncoding::Utf16Le, std::string("\x00\xDCx\x00\x00\xD8"
                                            "a\x00z",
                                            9)},
        {BookEncoding::Gb18030, IconvText(kText, "GB18030")},
        {BookEncoding::Gb18030, IconvText(kText, "GB18030") + "\x81\x30"},  // cut at the end
        {BookEncoding::Utf8Bom, "\xEF\xBB\xBF" + kText},
        {BookEncoding::Gbk, IconvText("\xE4\xB8\xAD\xE5\x9B\xBD\r\nabc", "GBK")},
    };
}

std::string InPieces(const std::string& file, BookEncoding encoding, std::size_t first,
                     std::size_t size) {
    BookDecoder decoder(encoding);
    std::string out;
    std::size_t at = std::min(first, file.size());
    decoder.Decode(std::string_view(file).substr(0, at), false, out);
    for (; at < file.size(); at += size) {
        decoder.Decode(std::string_view(file).substr(at, size), false, out);
    }
    decoder.Decode({}, true, out);
    return out;
}

// However a file is cut into pieces, the pieces decode to the text of the whole file, marks
// dropped and malformed units replaced exactly once.
TEST(BookDecoderTest, AnyCutGivesTheWholeFilesText) {
    for (const SplitCase& c : SplitCases()) {
        ASSERT_FALSE(c.file.empty());
        const std::string whole = DecodeBook(c.file, c.encoding);
        for (std::size_t first = 0; first <= c.file.size(); ++first) {
            EXPECT_EQ(InPieces(c.file, c.encoding, first, c.file.size()), whole)
                << BookEncodingName(c.encoding) << " cut at " << first;
        }
        EXPECT_EQ(InPieces(c.file, c.encoding, 1, 1), whole) << BookEncodingName(c.encoding);
        EXPECT_EQ(InPieces(c.file, c.encoding, 3, 3), whole) << BookEncodingName(c.encoding);
    }
}

// The whole-file conversion the hand-written UTF-16 decoder replaced, unit for unit.
std::string ByIconv(const std::string& file, const char* from) {
    iconv_t cd = iconv_open("UTF-8", from);
    std::string out(file.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(file.data());
    std::size_t inLeft = file.size();
    char* to = out.data();
    std::size_t toLeft = out.size();
    while (inLeft > 0 && iconv(cd, &in, &inLeft, &to, &toLeft) == static_cast<std::size_t>(-1)) {
        const std::size_t skip = errno == EINVAL ? inLeft : 2;
        std::memcpy(to, "\xEF\xBF\xBD", 3);
        to += 3;
        toLeft -= 3;
        in += skip;
        inLeft -= skip;
    }
    iconv_close(cd);
    out.resize(out.size() - toLeft);
    return out;
}

// Random units, surrogates and all, mostly from the ranges where the cases part: ASCII, two
// and three bytes, both halves of pairs.
TEST(BookDecoderTest, Utf16ReadsAsTheSystemConverterReadsIt) {
    std::mt19937 random(14);
    const std::uint16_t edges[] = {0x0041, 0x007F, 0x0080, 0x07FF, 0x0800, 0x4E2D,
                                   0xD7FF, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xE000,
                                   0xFEFF, 0xFFFD, 0xFFFF, 0x000A, 0x000D, 0x0000};
    for (int round = 0; round < 200; ++round) {
        std::string le;
        std::string be;
        const int units = static_cast<int>(random() % 64);
        for (int i = 0; i < units; ++i) {
            const std::uint16_t unit = random() % 3 == 0 ? static_cast<std::uint16_t>(random())
                                                         : edges[random() % std::size(edges)];
            le += static_cast<char>(unit & 0xFF);
            le += static_cast<char>(unit >> 8);
            be += static_cast<char>(unit >> 8);
            be += static_cast<char>(unit & 0xFF);
        }
        if (random() % 4 == 0) {
            le += 'x';
            be += 'x';
        }
        // Behind a mark, which is dropped, so that a unit FEFF at the start is read as text.
        EXPECT_EQ(DecodeBook("\xFF\xFE" + le, BookEncoding::Utf16Le), ByIconv(le, "UTF-16LE"))
            << round;
        EXPECT_EQ(DecodeBook("\xFE\xFF" + be, BookEncoding::Utf16Be), ByIconv(be, "UTF-16BE"))
            << round;
    }
}

}  // namespace
}  // namespace vellumar
