#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

namespace vellumar {

class CodePage;
class CodePointWidths;

/// Advances of the double-byte characters of a GBK or Big5 book in one font, as the page draws
/// them, measured once per pair of bytes when first met.
///
/// A square character is as wide as any other, but a book read in the wrong encoding is made of
/// pairs that are no character of the page (drawn as a replacement mark and the second byte),
/// of symbols narrower than a square and of characters the font lacks (drawn by a fallback font
/// in its own width). The wrap rule adds these widths, so a display line never runs past the
/// column. Shared by the user-interface thread and the division thread: reads of a known width
/// take no lock.
class DoubleByteWidths {
public:
    /// Pairs of `page` (a double-byte page, which must outlive this), measured as their text
    /// through `font`.
    DoubleByteWidths(std::shared_ptr<const CodePointWidths> font, const CodePage& page);
    DoubleByteWidths(const DoubleByteWidths&) = delete;
    DoubleByteWidths& operator=(const DoubleByteWidths&) = delete;

    /// The advance of the character made of `lead` (a lead byte of the page) and `trail`.
    int Width(unsigned char lead, unsigned char trail) const {
        const int known = widths_[Index(lead, trail)].load(std::memory_order_acquire);
        return known >= 0 ? known : MeasureOnce(lead, trail);
    }

    const CodePage& Page() const { return page_; }
    const std::shared_ptr<const CodePointWidths>& Font() const { return font_; }

private:
    /// Lead bytes are 81..FE on every double-byte page: the high bit is theirs.
    static std::size_t Index(unsigned char lead, unsigned char trail) {
        return (static_cast<std::size_t>(lead & 0x7Fu) << 8) | trail;
    }
    int MeasureOnce(unsigned char lead, unsigned char trail) const;

    std::shared_ptr<const CodePointWidths> font_;
    const CodePage& page_;
    /// -1 while not measured.
    mutable std::array<std::atomic<std::int32_t>, 0x8000> widths_;
};

}  // namespace vellumar
