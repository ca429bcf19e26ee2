#pragma once

#include <string_view>

#include "platform/CodePage.h"
#include "platform/TextMetrics.h"

namespace vellumar::testing {

/// Deterministic widths: every narrow character is `narrow` pixels, every wide character (as
/// `page` judges it) `wide` pixels.
class FixedMetrics final : public ITextMetrics {
public:
    FixedMetrics(int narrow, int wide, int lineHeight = 16,
                 const CodePage& page = CodePage::Running())
        : narrow_(narrow), wide_(wide), lineHeight_(lineHeight), page_(page) {}

    int TextWidth(std::string_view bytes) const override {
        int width = 0;
        for (std::size_t pos = 0; pos < bytes.size();) {
            std::size_t length = page_.CharLength(bytes, pos);
            width += page_.IsWide(bytes.substr(pos, length)) ? wide_ : narrow_;
            pos += length;
        }
        return width;
    }
    int LineHeight() const override { return lineHeight_; }

private:
    int narrow_;
    int wide_;
    int lineHeight_;
    const CodePage& page_;
};

}  // namespace vellumar::testing
