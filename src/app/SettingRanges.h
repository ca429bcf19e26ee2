#pragma once

#include <cstdint>

#include "app/AppearanceScheme.h"
#include "app/FontRecord.h"
#include "app/GeneralSettings.h"

namespace vellumar {

/// The values a numeric setting may take once read from the settings file. A file edited by
/// hand, written by a newer or broken program or damaged on disk may hold any 32-bit number;
/// one out of range must not crash or stall every later start, so each is brought to the
/// nearest bound where it is read.
struct IntRange {
    std::int32_t min = 0;
    std::int32_t max = 0;

    std::int32_t Clamp(std::int32_t value) const;
};

namespace setting_ranges {

/// Window positions: far enough for any arrangement of screens; the start-up then moves a
/// window that lies off every screen back onto one.
inline constexpr IntRange kWindowPosition{-32768, 32767};
/// Window sizes, before they are fitted to the screen.
inline constexpr IntRange kWindowSize{100, 32767};
/// Characters per minute of the speed reading.
inline constexpr IntRange kSpeedTime{1, 60000};
/// Cover mode, line mode, none.
inline constexpr IntRange kSpeedMode{0, 2};
/// Scheme numbers; a number without a section loads the built-in scheme.
inline constexpr IntRange kFace{0, 2147483647};
/// Pixels between text lines, as the options dialog offers them.
inline constexpr IntRange kLineSpace{1, 100};
/// Page margins in pixels, as the options dialog offers them.
inline constexpr IntRange kMargin{1, 100};
/// The pixel height of a font (either sign): at the bound a window of the default size still
/// shows a line of text, and the characters smoothed at three times that height take a
/// scratch bitmap of a few megabytes.
inline constexpr IntRange kFontHeight{4, 256};

}  // namespace setting_ranges

/// Brings every number of section "general" into its range.
void ClampGeneral(GeneralSettings& general);
/// Brings every number of a scheme into its range; its font strings are checked when a font is
/// made of them.
void ClampScheme(AppearanceScheme& scheme);
/// A font height in range with its sign kept (character or cell height); 0, which asks for no
/// particular size, becomes the default text font's height.
std::int32_t ClampFontHeight(std::int32_t height);

}  // namespace vellumar
