#pragma once

#include <string_view>

#include "platform/CodePage.h"
#include "platform/TextMetrics.h"

namespace vellumar::testing {

/// Deterministic widths: every single-byte character is `narrow` pixels, every double-byte
/// character `wide` pixels.
class FixedMetrics final : public ITextMetrics {
public:
    FixedMetrics(int narrow, int wide, int lineHeight = 16)
        : narrow_(narrow), wide_(wide), lineHeight_(lineHeight) {}

    int TextWidth(std::string_view bytes) const override {
        const CodePage& page = CodePage::Running();
        int width = 0;
        for (std::size_t pos = 0; pos < bytes.size();) {
            std::size_t length = page.CharLength(bytes, pos);
            width += length == 2 ? wide_ : narrow_;
            pos += length;
        }
        return width;
    }
    int LineHeight() const override { return lineHeight_; }

private:
    int narrow_;
    int wide_;
    int lineHeight_;
};

}  // namespace vellumar::testing
