/*
 * Parses and formats mark-pen entry lines "key=colour?length?tag". ParseMarkEntry splits at the
 * first "=", reads the key before it and splits the value at every "?"; the key and the length
 * must be decimal, while the colour may fail to parse. The offset helpers derive byte positions
 * from the one-based key with saturating arithmetic, so extreme keys or lengths clamp at the int64
 * limits.
 */
#include "book/MarkEntry.h"

#include <charconv>
#include <limits>
#include <vector>

namespace vellumar {
namespace {

// Only a non-empty string that from_chars reads to its end gives a value, so "", "12x" or a number
// beyond int64 give nothing; a leading "-" is accepted.
std::optional<std::int64_t> ParseDecimal(std::string_view text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    // An overflowing sum can only lie past the limit on b's side, so the sign of b picks the
    // limit.
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<std::int64_t>::max()
                     : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

// The value's fields: every "?" is a line break.
std::vector<std::string_view> SplitValue(std::string_view value) {
    std::vector<std::string_view> fields;
    std::size_t begin = 0;
    for (;;) {
        std::size_t end = value.find('?', begin);
        // With no "?" left, npos as the count takes the rest; "0?5?" gives "0", "5" and an empty
        // third field.
        fields.push_back(value.substr(begin, end == std::string_view::npos ? end : end - begin));
        if (end == std::string_view::npos) {
            return fields;
        }
        begin = end + 1;
    }
}

}  // namespace

std::int64_t MarkEntry::FirstOffset() const {
    // The key is the offset plus one, so key 11 is offset 10.
    return SaturatingAdd(key, -1);
}

std::int64_t MarkEntry::LastKey() const {
    // Key 11 with length 5 gives last key 15 and last offset 14.
    return SaturatingAdd(SaturatingAdd(key, length), -1);
}

std::int64_t MarkEntry::LastOffset() const {
    return SaturatingAdd(LastKey(), -1);
}

std::optional<MarkEntry> ParseMarkEntry(std::string_view entry) {
    std::size_t equals = entry.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    std::vector<std::string_view> fields = SplitValue(entry.substr(equals + 1));
    std::optional<std::int64_t> key = ParseDecimal(entry.substr(0, equals));
    // The length is the second field, so a value without "?" rejects the entry; fields[0] always
    // exists because SplitValue pushes at least one field.
    std::optional<std::int64_t> length = fields.size() > 1 ? ParseDecimal(fields[1]) : std::nullopt;
    if (!key || !length) {
        return std::nullopt;
    }
    return MarkEntry{*key, *length, ParseDecimal(fields[0])};
}

// The tag comes last, so any "?" in it only adds fields that ParseMarkEntry never reads.
std::string FormatMarkEntry(std::int64_t key, int colour, std::int64_t length,
                            std::string_view tag) {
    std::string entry =
        std::to_string(key) + "=" + std::to_string(colour) + "?" + std::to_string(length) + "?";
    entry += tag;
    return entry;
}

}  // namespace vellumar
