#include "book/DoubleByteWidths.h"

#include <string>
#include <utility>

#include "book/CodePointWidths.h"
#include "platform/CodePage.h"

namespace vellumar {

DoubleByteWidths::DoubleByteWidths(std::shared_ptr<const CodePointWidths> font,
                                   const CodePage& page)
    : font_(std::move(font)), page_(page) {
    for (auto& width : widths_) {
        width.store(-1, std::memory_order_relaxed);
    }
}

// Two threads meeting the same new pair both measure it and store the same width.
int DoubleByteWidths::MeasureOnce(unsigned char lead, unsigned char trail) const {
    const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    const int width = font_->TextWidth(page_.ToUtf8({pair, 2}));
    widths_[Index(lead, trail)].store(width, std::memory_order_release);
    return width;
}

}  // namespace vellumar
