#pragma once

#include <span>

namespace vellumar {

/// A run of code points that draw two columns wide (East Asian Width W or F), both ends included.
struct WideRange {
    char32_t first;
    char32_t last;
};

/// The wide runs in ascending order, merged; generated from Unicode's data.
std::span<const WideRange> WideRanges();

}  // namespace vellumar
