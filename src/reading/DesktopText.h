#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace vellumar {

class CodePage;

/// Book bytes held in `page` as the desktop's text (clipboard, dialogs): each book keeps its own
/// encoding, so the running code page is not the one to read them with.
QString DesktopText(std::string_view bytes, const CodePage& page);
/// The desktop's `text` as bytes of a book held in `page`; nothing when the page cannot hold
/// one of its characters (a search for it would otherwise look for "?").
std::optional<std::string> BookBytes(const QString& text, const CodePage& page);
/// The page a text taken from the desktop is held in as a book of its own: the running page
/// when it holds every character, else UTF-8, so nothing becomes "?".
const CodePage& PageForDesktopText(const QString& text);

}  // namespace vellumar
