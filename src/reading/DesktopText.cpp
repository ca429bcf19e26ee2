/*
 * Converts between a book's bytes in its own code page and the desktop's Unicode text, going
 * through UTF-8 in both directions. PageForDesktopText uses BookBytes as a test to choose the
 * page.
 */
#include "reading/DesktopText.h"

#include <algorithm>

#include "platform/CodePage.h"

namespace vellumar {

QString DesktopText(std::string_view bytes, const CodePage& page) {
    return QString::fromStdString(page.ToUtf8(bytes));
}

std::optional<std::string> BookBytes(const QString& text, const CodePage& page) {
    const std::string utf8 = text.toStdString();
    std::string bytes = page.FromUtf8(utf8);
    // The page writes "?" for a character it lacks.
    if (std::count(bytes.begin(), bytes.end(), '?') != std::count(utf8.begin(), utf8.end(), '?')) {
        return std::nullopt;
    }
    return bytes;
}

const CodePage& PageForDesktopText(const QString& text) {
    const CodePage& running = CodePage::Running();
    return BookBytes(text, running) ? running : CodePage::Utf8();
}

}  // namespace vellumar
