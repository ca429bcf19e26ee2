#pragma once

#include <string_view>

namespace vellumar {

/// Measures text in the body font, for the width tables the wrap rule adds up.
class ITextMetrics {
public:
    virtual ~ITextMetrics() = default;
    /// Advance width in pixels of `bytes`, which are in the running code page.
    virtual int TextWidth(std::string_view bytes) const = 0;
    /// Height in pixels of one line of text.
    virtual int LineHeight() const = 0;
};

}  // namespace vellumar
