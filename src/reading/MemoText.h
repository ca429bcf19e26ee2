#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

namespace vellumar {

class CodePage;

/// The edit memo's text for book bytes held in `page`. A byte that does not form a
/// character the code page can show (a stray half of a double-byte character, an unassigned
/// code) is shown as a private-use character standing for that byte, so the memo gives back
/// exactly the bytes it got. Line breaks CR LF become the memo's line feeds.
QString MemoFromBytes(std::string_view bytes, const CodePage& page);
/// The bytes of a memo text: the inverse of `MemoFromBytes`; line feeds become CR LF and a
/// character typed that the code page lacks becomes "?".
std::string BytesFromMemo(const QString& text, const CodePage& page);

/// Removes the one byte after the first `caret` bytes, even half of a double-byte character;
/// nothing when the caret is at the end.
std::string DeleteByteAfter(std::string_view bytes, std::size_t caret);

}  // namespace vellumar
