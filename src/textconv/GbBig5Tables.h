#pragma once

#include <array>
#include <cstdint>

namespace vellumar {

/// Entry of a cell whose character the other set lacks: two ASCII spaces.
inline constexpr std::uint16_t kNoCounterpart = 0x2020;

/// GB2312 rows 0xA1..0xF7, cells 0xA1..0xFE; each entry a Big5 code, lead byte high.
inline constexpr std::size_t kGbToBig5Entries = 87 * 94;
/// Big5 rows 0xA1..0xFE, cells 0x40..0x7E then 0xA1..0xFE; each entry a GB2312 code.
inline constexpr std::size_t kBig5ToGbEntries = 94 * 157;

extern const std::array<std::uint16_t, kGbToBig5Entries> kGbToBig5Table;
extern const std::array<std::uint16_t, kBig5ToGbEntries> kBig5ToGbTable;

}  // namespace vellumar
