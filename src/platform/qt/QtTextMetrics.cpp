/*
 * Measures text held in the running code page with the Qt font fixed at construction, converting
 * the bytes to UTF-8 and then to a QString first.
 */
#include "platform/qt/QtTextMetrics.h"

#include "platform/CodePage.h"

namespace vellumar {

QString FromCodePage(std::string_view bytes) {
    return QString::fromStdString(CodePage::Running().ToUtf8(bytes));
}

std::string ToCodePage(const QString& text) {
    return CodePage::Running().FromUtf8(text.toStdString());
}

QtTextMetrics::QtTextMetrics(const QFont& font) : metrics_(font) {}

int QtTextMetrics::TextWidth(std::string_view bytes) const {
    return metrics_.horizontalAdvance(FromCodePage(bytes));
}

int QtTextMetrics::LineHeight() const {
    return metrics_.height();
}

}  // namespace vellumar
