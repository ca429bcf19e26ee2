#pragma once

#include <array>
#include <cstdint>

#include "platform/Canvas.h"

namespace vellumar {

/// Colours of the mark pens by colour index: yellow, blue, red.
Color MarkPenColor(int colourIndex);

/// Channel by channel AND of two colours: on white paper a mark shows its own colour, on tinted
/// paper the tint darkens it, and overlapping marks combine.
Color MixColor(Color a, Color b);

/// Each channel divided by 10: one tenth of the paper, the step of the binding's shade.
Color ShadeColor(Color c);

/// The binding shade of strength m: `ShadeColor` times m, channel by channel.
Color ShadeTimes(Color c, int m);

/// Ten steps from the background (0) to the text colour (9) for smoothed glyphs; entry k is what
/// a pixel with k inked samples out of 9 shows.
struct Ramp {
    std::array<std::uint8_t, 10> red{};
    std::array<std::uint8_t, 10> green{};
    std::array<std::uint8_t, 10> blue{};

    static Ramp Between(Color background, Color text);
    Color At(int k) const;
};

}  // namespace vellumar
