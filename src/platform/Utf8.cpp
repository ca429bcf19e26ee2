/*
 * Validates and decodes strict UTF-8. Each lead byte's rule gives a sequence length and the range
 * allowed for the second byte, and MatchingBytes counts how far the following bytes agree with it.
 * Utf8CharLength and Utf8CodePoint treat a bad sequence as a single byte, and RepairUtf8 turns
 * such bytes into the replacement character. CheckUtf8 scans a whole text and tells a cut-short
 * last sequence apart from bad bytes. IsWideCodePoint answers from a bitmap for the Basic
 * Multilingual Plane and a binary search above it.
 */
#include "platform/Utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/WideRanges.h"

namespace vellumar {
namespace {

unsigned char ByteAt(std::string_view s, std::size_t pos) {
    return static_cast<unsigned char>(s[pos]);
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The second byte's range depends on the first: that is where overlong forms, surrogates and
// code points past U+10FFFF are refused.
struct LeadRule {
    std::size_t length;
    unsigned char secondLow;
    unsigned char secondHigh;
};

LeadRule RuleFor(unsigned char lead) {
    if (lead < 0x80) {
        return {1, 0, 0};
    }
    // Bytes 0x80–0xBF are continuation bytes, and 0xC0 and 0xC1 can only start overlong forms, so
    // none of them can lead.
    if (lead < 0xC2) {
        return {0, 0, 0};
    }
    if (lead < 0xE0) {
        return {2, 0x80, 0xBF};
    }
    if (lead < 0xF0) {
        // E0 must be followed by A0 or more to refuse overlong forms, and ED by 9F or less to
        // refuse the surrogates D800–DFFF.
        return {3, static_cast<unsigned char>(lead == 0xE0 ? 0xA0 : 0x80),
                static_cast<unsigned char>(lead == 0xED ? 0x9F : 0xBF)};
    }
    if (lead < 0xF5) {
        // F0 must be followed by 90 or more to refuse overlong forms, and F4 by 8F or less so
        // nothing goes past U+10FFFF.
        return {4, static_cast<unsigned char>(lead == 0xF0 ? 0x90 : 0x80),
                static_cast<unsigned char>(lead == 0xF4 ? 0x8F : 0xBF)};
    }
    // F5 and above would encode past U+10FFFF.
    return {0, 0, 0};
}

// How many bytes from pos agree with the rule of the lead byte at pos (stopping at the end).
std::size_t MatchingBytes(std::string_view s, std::size_t pos, const LeadRule& rule) {
    if (rule.length <= 1) {
        return rule.length;
    }
    std::size_t matched = 1;
    // A lead byte at the very end matches only itself, which CheckUtf8 reads as cut short.
    if (pos + 1 < s.size()) {
        unsigned char second = ByteAt(s, pos + 1);
        if (second < rule.secondLow || second > rule.secondHigh) {
            // A wrong second byte leaves only the lead matching; since a byte follows it,
            // CheckUtf8 calls the text invalid rather than cut short.
            return 1;
        }
        matched = 2;
        while (matched < rule.length && pos + matched < s.size() &&
               IsContinuation(ByteAt(s, pos + matched))) {
            ++matched;
        }
    }
    return matched;
}

// One bit per code point of the Basic Multilingual Plane, built once from the wide runs; the
// planes above are rare enough for a binary search.
class WideBits {
public:
    WideBits() {
        for (const WideRange& range : WideRanges()) {
            // Runs reaching above the BMP are set only up to U+FFFF; the rest is left to the
            // binary search.
            for (char32_t code = range.first; code <= range.last && code < 0x10000; ++code) {
                // For example, U+4E00 is 19968, which sets bit 0 of word 312.
                bits_[code >> 6] |= std::uint64_t{1} << (code & 63);
            }
        }
    }
    bool Test(char32_t code) const { return (bits_[code >> 6] >> (code & 63)) & 1; }

private:
    std::array<std::uint64_t, 0x10000 / 64> bits_{};
};

}  // namespace

std::size_t Utf8CharLength(std::string_view s, std::size_t pos) {
    unsigned char lead = ByteAt(s, pos);
    if (lead < 0x80) {
        return 1;
    }
    LeadRule rule = RuleFor(lead);
    // Anything short of a full match is reported as one byte, so callers always advance.
    return rule.length > 1 && MatchingBytes(s, pos, rule) == rule.length ? rule.length : 1;
}

char32_t Utf8CodePoint(std::string_view s, std::size_t pos) {
    unsigned char lead = ByteAt(s, pos);
    std::size_t length = Utf8CharLength(s, pos);
    if (length == 1) {
        // A lone non-ASCII byte reads as the replacement character.
        return lead < 0x80 ? lead : kReplacementChar;
    }
    // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // For example, C3 A9 gives 3, then (3 << 6) | 0x29 = U+00E9.
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        code = (code << 6) | (ByteAt(s, pos + i) & 0x3F);
    }
    return code;
}

Utf8Check CheckUtf8(std::string_view s) {
    Utf8Check check;
    const std::size_t size = s.size();
    std::size_t pos = 0;
    while (pos < size) {
        // Runs of ASCII, eight bytes at a time.
        while (pos + 8 <= size) {
            std::uint64_t word = 0;
            for (std::size_t i = 0; i < 8; ++i) {
                word |= std::uint64_t{ByteAt(s, pos + i)} << (8 * i);
            }
            // Any byte with its high bit set ends the fast path, and the scan goes on byte by
            // byte.
            if ((word & 0x8080808080808080ULL) != 0) {
                break;
            }
            pos += 8;
        }
        if (pos >= size) {
            break;
        }
        unsigned char lead = ByteAt(s, pos);
        if (lead < 0x80) {
            ++pos;
            continue;
        }
        LeadRule rule = RuleFor(lead);
        // Leads with no rule get 0, which falls through to invalid.
        std::size_t matched = rule.length > 1 ? MatchingBytes(s, pos, rule) : 0;
        if (matched == rule.length && matched > 1) {
            check.multiByte = true;
            pos += matched;
            continue;
        }
        // For example, a text ending in E4 B8 matches 2 bytes up to the end, so cutAtEnd becomes 2
        // and valid is left unchanged.
        if (matched > 0 && pos + matched == size) {
            check.cutAtEnd = matched;
            return check;
        }
        check.valid = false;
        return check;
    }
    return check;
}

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

std::string RepairUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) {
        std::size_t length = Utf8CharLength(s, pos);
        // A length of 1 on a non-ASCII byte means the sequence is invalid.
        if (length == 1 && ByteAt(s, pos) >= 0x80) {
            AppendUtf8(out, kReplacementChar);
        } else {
            out.append(s.substr(pos, length));
        }
        pos += length;
    }
    return out;
}

bool IsWideCodePoint(char32_t code) {
    static const WideBits bits;
    if (code < 0x10000) {
        return bits.Test(code);
    }
    // This relies on WideRanges being sorted by first. upper_bound finds the first range starting
    // after code, and code is wide only if it lies within the range before that one.
    std::span<const WideRange> ranges = WideRanges();
    auto after = std::upper_bound(ranges.begin(), ranges.end(), code,
                                  [](char32_t c, const WideRange& r) { return c < r.first; });
    return after != ranges.begin() && code <= std::prev(after)->last;
}

}  // namespace vellumar
