#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace vellumar {

/// Advances of the narrow characters outside ASCII (Latin with marks, Greek, Cyrillic, quotes,
/// ...) of a UTF-8 book in one font, measured once per code point when first asked for; and the
/// font's measure itself, through which the double-byte characters of a GBK or Big5 book are
/// measured (`DoubleByteWidths`).
///
/// The wrap rule of a UTF-8 book takes ASCII from the byte table and wide characters at the wide
/// width; every other character has an advance of its own, which this cache keeps. It is shared
/// by the user-interface thread and the division thread: reads of a known width take no lock.
class CodePointWidths {
public:
    /// Measures the advance of one character given as UTF-8. Called under the cache's lock,
    /// from whichever thread first asks for the character.
    using Measure = std::function<int(std::string_view utf8)>;

    explicit CodePointWidths(Measure measure);
    CodePointWidths(const CodePointWidths&) = delete;
    CodePointWidths& operator=(const CodePointWidths&) = delete;

    /// The advance of `code`.
    int Width(char32_t code) const {
        if (code < kDirect) {
            const int known = direct_[code].load(std::memory_order_acquire);
            if (known >= 0) {
                return known;
            }
        }
        return MeasureOnce(code);
    }
    /// The advance of `utf8` (any text) in the font, measured each time.
    int TextWidth(std::string_view utf8) const;

private:
    static constexpr char32_t kDirect = 0x10000;
    int MeasureOnce(char32_t code) const;

    Measure measure_;
    /// -1 while not measured.
    mutable std::array<std::atomic<std::int32_t>, kDirect> direct_;
    mutable std::mutex mutex_;
    mutable std::unordered_map<char32_t, int> beyond_;
};

}  // namespace vellumar
