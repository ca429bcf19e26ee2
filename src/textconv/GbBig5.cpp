#include "textconv/GbBig5.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

#include "textconv/GbBig5Tables.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vellumar {
namespace {

// Every two-byte combination, indexed by lead byte << 8 | next byte: the target code of a
// recognised pair, or 0 where the two bytes are no pair of the table. Built once from the
// compact tables, so the conversion loop does one lookup per character.
using PairTable = std::array<std::uint16_t, 0x10000>;

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

std::unique_ptr<PairTable> BuildGbPairs() {
    auto pairs = std::make_unique<PairTable>();
    pairs->fill(0);
    for (unsigned lead = 0xA1; lead <= 0xF7; ++lead) {
        for (unsigned trail = 0xA1; trail <= 0xFE; ++trail) {
            (*pairs)[lead << 8 | trail] = kGbToBig5Table[(lead - 0xA1) * 94 + (trail - 0xA1)];
        }
    }
    return pairs;
}

// Big5 leads 0x81..0xA0 form pairs whose index falls before the table; they stay 0 so the lead
// byte is copied alone and the next byte examined afresh.
std::unique_ptr<PairTable> BuildBig5Pairs() {
    auto pairs = std::make_unique<PairTable>();
    pairs->fill(0);
    for (unsigned lead = 0xA1; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail > 0x7E && trail < 0xA1) {
                continue;
            }
            unsigned cell = trail <= 0x7E ? trail - 0x40 : trail - 0x62;
            (*pairs)[lead << 8 | trail] = kBig5ToGbTable[(lead - 0xA1) * 157 + cell];
        }
    }
    return pairs;
}

const PairTable& GbPairs() {
    static const std::unique_ptr<PairTable> pairs = BuildGbPairs();
    return *pairs;
}

const PairTable& Big5Pairs() {
    static const std::unique_ptr<PairTable> pairs = BuildBig5Pairs();
    return *pairs;
}

bool EightAscii(const unsigned char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return (word & kHighBits) == 0;
}

// A pair never changes the length (two bytes in, two out), so the output is written in place
// into a buffer of the input's size.
std::string Convert(std::string_view text, const PairTable& pairs) {
    std::string out(text);
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned byte = in[i];
        if (byte < 0x80) {
            ++i;
            while (i + 8 <= n && EightAscii(in + i)) {
                i += 8;
            }
            continue;
        }
        const unsigned next = i + 1 < n ? in[i + 1] : 0;
        const std::uint16_t entry = pairs[byte << 8 | next];
        if (entry == 0) {
            ++i;
            continue;
        }
        dst[i] = static_cast<unsigned char>(entry >> 8);
        dst[i + 1] = static_cast<unsigned char>(entry & 0xFF);
        i += 2;
    }
    return out;
}

// As 0 or 1, so that the two tests combine without a branch.
unsigned IsGbLead(unsigned byte) {
    return static_cast<unsigned>(byte - 0xA1 <= 0xF7 - 0xA1);
}
unsigned IsGbTrail(unsigned byte) {
    return static_cast<unsigned>(byte - 0xA1 <= 0xFE - 0xA1);
}

}  // namespace

std::string GbToBig5(std::string_view text) {
    return Convert(text, GbPairs());
}

std::string Big5ToGb(std::string_view text) {
    return Convert(text, Big5Pairs());
}

#if defined(__SSE2__)
// GB pairs among the 16 bytes at `at` when every even one of them is a high byte: then each
// even byte starts a character, whatever the odd bytes are (a Big5 trail may be below 0x80).
// Returns -1 when the block does not qualify.
int GbPairsInHighBlock(const unsigned char* at) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    constexpr int kEven = 0x5555;
    if ((_mm_movemask_epi8(bytes) & kEven) != kEven) {
        return -1;
    }
    const __m128i offset = _mm_sub_epi8(bytes, _mm_set1_epi8(static_cast<char>(0xA1)));
    const auto inRange = [&offset](int width) {
        const __m128i limit = _mm_set1_epi8(static_cast<char>(width));
        return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(offset, limit), offset));
    };
    const int leads = inRange(0xF7 - 0xA1);
    const int trails = inRange(0xFE - 0xA1);
    return std::popcount(static_cast<unsigned>(leads & (trails >> 1) & kEven));
}
#endif

// Chinese text is nearly all high bytes: whole blocks of characters are counted at once where
// the processor allows, else a character per step, deciding whether it is a GB pair without a
// branch (Big5 trail bytes are GB trails or not at random); runs of ASCII are skipped eight
// bytes at a time.
bool IsBig5Text(std::string_view text) {
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::int64_t counted = static_cast<std::int64_t>(n);
    std::int64_t gbBytes = 0;
    std::size_t i = 0;
    while (i + 1 < n) {
        const unsigned byte = in[i];
        if (byte >= 0x80) {
#if defined(__SSE2__)
            if (i + 16 <= n) {
                if (const int pairs = GbPairsInHighBlock(in + i); pairs >= 0) {
                    gbBytes += 2 * pairs;
                    i += 16;
                    continue;
                }
            }
#endif
            gbBytes += 2 * (IsGbLead(byte) & IsGbTrail(in[i + 1]));
            i += 2;
            continue;
        }
        --counted;
        ++i;
        while (i + 8 <= n && EightAscii(in + i)) {
            counted -= 8;
            i += 8;
        }
    }
    if (i < n && in[i] < 0x80) {
        --counted;  // a last byte alone: a high one stays counted, an ASCII one does not
    }
    // counted > 1.4 * gbBytes, in whole numbers.
    return 5 * counted > 7 * gbBytes;
}

ConvertedText AutoBig5ToGb(std::string_view text) {
    if (IsBig5Text(text)) {
        return {Big5ToGb(text), true};
    }
    return {std::string(text), false};
}

ConvertedText AutoGbToBig5(std::string_view text) {
    if (IsBig5Text(text)) {
        return {std::string(text), false};
    }
    return {GbToBig5(text), true};
}

}  // namespace vellumar
