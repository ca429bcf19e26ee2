/*
 * Colour arithmetic for painting a page: mark pens, their mixing with the paper by bitwise AND,
 * tenth shades of the paper, and ten-step ramps for smoothed glyphs.
 */
#include "book/BookColors.h"

#include <algorithm>

namespace vellumar {
namespace {

constexpr Color kMarkPens[] = {0x00FFFF, 0xFFE0C0, 0xC0C0FF};

// For example, background 255, text 0 and k 4 give 255 + (-1020 / 9) = 255 - 113 = 142; k 9 gives
// the text channel exactly.
std::uint8_t RampStep(int background, int text, int k) {
    // Signed and truncating towards zero, as the steps are defined.
    return static_cast<std::uint8_t>(background + (text - background) * k / 9);
}

}  // namespace

Color MarkPenColor(int colourIndex) {
    if (colourIndex < 0 || colourIndex > 2) {
        return 0xFFFFFF;  // an unknown pen leaves the background as it is
    }
    return kMarkPens[colourIndex];
}

Color MixColor(Color a, Color b) {
    auto channel = [](int x, int y) { return std::clamp(x & y, 0, 255); };
    return MakeColor(channel(RedOf(a), RedOf(b)), channel(GreenOf(a), GreenOf(b)),
                     channel(BlueOf(a), BlueOf(b)));
}

Color ShadeColor(Color c) {
    return MakeColor(RedOf(c) / 10, GreenOf(c) / 10, BlueOf(c) / 10);
}

Color ShadeTimes(Color c, int m) {
    Color tenth = ShadeColor(c);
    // The tenth is truncated before multiplying, so ShadeTimes(c, 10) can be below c: a channel of
    // 255 gives 25 * 10 = 250.
    return MakeColor(RedOf(tenth) * m, GreenOf(tenth) * m, BlueOf(tenth) * m);
}

Ramp Ramp::Between(Color background, Color text) {
    Ramp ramp;
    for (int k = 0; k < 10; ++k) {
        ramp.red[k] = RampStep(RedOf(background), RedOf(text), k);
        ramp.green[k] = RampStep(GreenOf(background), GreenOf(text), k);
        ramp.blue[k] = RampStep(BlueOf(background), BlueOf(text), k);
    }
    return ramp;
}

Color Ramp::At(int k) const {
    return MakeColor(red[k], green[k], blue[k]);
}

}  // namespace vellumar
