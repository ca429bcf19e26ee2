#pragma once

#include <cstdint>
#include <string>

#include "app/FontRecord.h"

namespace vellumar {

/// The page appearance kept in a "face" section of the settings file. The defaults are the
/// built-in scheme.
struct AppearanceScheme {
    /// Longer names are cut to this many bytes, at a character boundary.
    static constexpr std::size_t kMaxTextLength = 255;

    std::string facename = "Default";
    std::int32_t linecolor = 0;
    std::int32_t papercolor = 11206655;
    bool showlines = true;
    std::int32_t linespace = 10;
    bool showpagecnt = true;
    bool showtitle = true;
    /// Stored form of the text font; the usable font is held beside the scheme.
    std::string bookfont = FontToString(DefaultTextFont());
    /// Stored form of the page header font.
    std::string titlefont = FontToString(DefaultTextFont());
    std::int32_t margintop = 45;
    std::int32_t marginleft = 30;
    std::int32_t marginright = 30;
    std::int32_t marginbottom = 30;

    bool operator==(const AppearanceScheme&) const = default;
};

/// The scheme in effect with its two fonts in usable form.
struct Appearance {
    AppearanceScheme scheme;
    FontRecord textFont = DefaultTextFont();
    FontRecord titleFont = DefaultTextFont();
};

}  // namespace vellumar
