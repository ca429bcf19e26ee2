#pragma once

#include <cstdint>

namespace vellumar {

/// One mark-pen span resolved onto the visible screen.
struct TextAttr {
    /// 0 yellow, 1 blue, 2 red.
    int colour = 0;
    /// Display line (0-based) of the first marked byte on the screen.
    int firstLine = 0;
    /// Display line (0-based) of the last marked byte on the screen.
    int lastLine = 0;
    /// 1-based position of the first marked byte in `firstLine`.
    std::int64_t firstChar = 1;
    /// 1-based position one past the last marked byte in `lastLine`.
    std::int64_t endChar = 1;

    bool operator==(const TextAttr&) const = default;
};

}  // namespace vellumar
