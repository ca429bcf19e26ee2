/*
 * Clamps settings read from the file. Each numeric field of the general settings and of a scheme
 * is forced into its range. Font heights are clamped by magnitude, with their sign kept.
 */
#include "app/SettingRanges.h"

#include <algorithm>

namespace vellumar {

std::int32_t IntRange::Clamp(std::int32_t value) const {
    return std::clamp(value, min, max);
}

void ClampGeneral(GeneralSettings& general) {
    using namespace setting_ranges;
    for (std::int32_t* position :
         {&general.mainleft, &general.maintop, &general.bookleft, &general.booktop}) {
        *position = kWindowPosition.Clamp(*position);
    }
    for (std::int32_t* size :
         {&general.mainwidth, &general.mainheight, &general.bookwidth, &general.bookheight}) {
        *size = kWindowSize.Clamp(*size);
    }
    general.SpeedTime = kSpeedTime.Clamp(general.SpeedTime);
    general.SpeedMode = kSpeedMode.Clamp(general.SpeedMode);
    general.face = kFace.Clamp(general.face);
}

void ClampScheme(AppearanceScheme& scheme) {
    using namespace setting_ranges;
    scheme.linespace = kLineSpace.Clamp(scheme.linespace);
    for (std::int32_t* margin :
         {&scheme.margintop, &scheme.marginleft, &scheme.marginright, &scheme.marginbottom}) {
        *margin = kMargin.Clamp(*margin);
    }
}

std::int32_t ClampFontHeight(std::int32_t height) {
    // Example: 0 yields the default text font's height, -1000 becomes -256, and 2 becomes 4.
    if (height == 0) {
        return DefaultTextFont().height;
    }
    // Negated in 64 bits: the most negative 32-bit height has no positive counterpart.
    const std::int64_t magnitude = height < 0 ? -static_cast<std::int64_t>(height) : height;
    // The result lies in 4..256, so neither the narrowing cast nor the negation on the next line
    // can overflow.
    const auto clamped = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        magnitude, setting_ranges::kFontHeight.min, setting_ranges::kFontHeight.max));
    return height < 0 ? -clamped : clamped;
}

}  // namespace vellumar
