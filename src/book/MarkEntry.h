#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vellumar {

/// The numbers of one mark-pen entry, "key=colour?length?tag".
struct MarkEntry {
    /// Book offset of the first marked byte plus one.
    std::int64_t key = 0;
    /// Marked bytes.
    std::int64_t length = 0;
    /// 0 yellow, 1 blue, 2 red; empty when it is not a decimal number.
    std::optional<std::int64_t> colour;

    /// The key of the last marked byte: key + length - 1 (saturated instead of overflowing).
    std::int64_t LastKey() const;
    /// Book offset of the first marked byte.
    std::int64_t FirstOffset() const;
    /// Book offset of the last marked byte.
    std::int64_t LastOffset() const;
};

/// The entry's key and length, or nothing when either is not a decimal integer.
std::optional<MarkEntry> ParseMarkEntry(std::string_view entry);

/// The entry line for a mark of `length` bytes under `key`.
std::string FormatMarkEntry(std::int64_t key, int colour, std::int64_t length,
                            std::string_view tag);

}  // namespace vellumar
