/*
 * Builds GB2312 test text: PoemCharacters gathers double-byte characters from a poem file, falling
 * back to generated ones when fewer than 10000 bytes result, and GbBookText cuts them into 70-byte
 * lines, repeating the source until the size is reached.
 */
#include "BenchText.h"

#include <fstream>
#include <sstream>

#include "platform/CodePage.h"

namespace vellumar::bench {
namespace {

// The poems without their colour escapes and line structure, as GB2312 bytes.
std::string PoemCharacters() {
    std::ifstream in("/usr/share/games/fortunes/tang300", std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    std::string utf8 = content.str();
    std::string plain;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // An escape run is dropped through its closing 'm'; the for loop's own increment then
        // skips the 'm'.
        if (utf8[i] == '\x1B') {
            while (i < utf8.size() && utf8[i] != 'm') {
                ++i;
            }
        } else if (utf8[i] != '\n' && utf8[i] != '\r' && utf8[i] != '%' && utf8[i] != ' ') {
            plain += utf8[i];
        }
    }
    const std::string converted = CodePage::ForNumber(936)->FromUtf8(plain);
    std::string gb;  // double-byte characters only, so that every 70 bytes are 35 characters
    // A byte of 0x81 or more leads a two-byte character and is copied with its trail; single-byte
    // characters are dropped.
    for (std::size_t i = 0; i + 1 < converted.size(); ++i) {
        if (static_cast<unsigned char>(converted[i]) >= 0x81) {
            gb.append(converted, i, 2);
            ++i;
        }
    }
    if (gb.size() >= 10000) {
        return gb;
    }
    std::string generated;  // common characters of GB2312 level 1, in order
    // 40 lead rows of 89 trail bytes each: 3560 characters, 7120 bytes.
    for (unsigned lead = 0xB0; lead <= 0xD7; ++lead) {
        for (unsigned trail = 0xA1; trail <= 0xF9; ++trail) {
            generated += static_cast<char>(lead);
            generated += static_cast<char>(trail);
        }
    }
    return generated;
}

}  // namespace

std::string GbBookText(std::size_t bytes) {
    const std::string source = PoemCharacters();
    std::string text;
    text.reserve(bytes + 128);
    std::size_t from = 0;
    int lineInParagraph = 0;
    while (text.size() < bytes) {
        constexpr std::size_t kLineBytes = 70;
        // from stays even, as the source and line lengths both are, so no character is split; a
        // source tail under 70 bytes is skipped.
        if (from + kLineBytes > source.size()) {
            from = 0;
        }
        text.append(source, from, kLineBytes);
        from += kLineBytes;
        text += "\r\n";
        if (++lineInParagraph == 8) {
            text += "\r\n";
            lineInParagraph = 0;
        }
    }
    return text;
}

}  // namespace vellumar::bench
