#pragma once

#include <QFont>
#include <QFontMetrics>

#include "platform/TextMetrics.h"

namespace vellumar {

/// Measures running-code-page bytes with a Qt font.
class QtTextMetrics final : public ITextMetrics {
public:
    explicit QtTextMetrics(const QFont& font);
    int TextWidth(std::string_view bytes) const override;
    int LineHeight() const override;

private:
    QFontMetrics metrics_;
};

/// Bytes of the running code page as a QString.
QString FromCodePage(std::string_view bytes);
/// A QString as bytes of the running code page.
std::string ToCodePage(const QString& text);

}  // namespace vellumar
