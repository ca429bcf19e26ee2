/*
 * Checks UTF-8 by the lead byte's range and the 10xxxxxx pattern of each continuation byte.
 */
#include "browser/ValidUtf8.h"

#include <cstddef>

namespace vellumar {

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        // C0 and C1 are never valid leads, and F5 and above are refused by the last branch.
        if (byte >= 0xC2 && byte <= 0xDF) {
            extra = 1;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            extra = 2;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            extra = 3;
        } else if (byte >= 0x80) {
            return false;
        }
        // A sequence running past the end fails: "E2 82" at the end gives extra 2 with 2 bytes
        // left.
        if (extra >= text.size() - i) {
            return extra == 0;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += extra + 1;
    }
    return true;
}

}  // namespace vellumar
