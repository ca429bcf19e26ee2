#pragma once

#include <cstddef>
#include <string_view>

#include "platform/BookEncoding.h"
#include "platform/CodePage.h"

namespace vellumar {

/// Bytes at the start of a file that decide a mark and UTF-16, and bytes from the first byte
/// outside ASCII that decide the rest: detection reads no more than this beyond the ASCII.
inline constexpr std::size_t kDetectionWindow = 256 * 1024;

/// The form a book file is most likely stored in, decided in a fixed order on `bytes` (the whole
/// file, or as much of its start as was read):
///  1. a byte-order mark (UTF-8, UTF-16LE, UTF-16BE);
///  2. UTF-16 without a mark: zero bytes on one side of the byte pairs only, and the pairs
///     then read as text;
///  3. no byte outside ASCII at all: the running code page's form;
///  4. well-formed UTF-8 with a character of more than one byte, from the first byte outside
///     ASCII on (a character cut by the end of what was read does not count against it);
///  5. a four-byte form of GB18030, which neither GBK nor Big5 can hold;
///  6. double-byte text: GBK or Big5 by the GB2312/Big5 guess;
///  7. else the running code page's form.
BookEncoding DetectEncoding(std::string_view bytes, const CodePage& running);

/// Bytes at the start of a file that decide whether it is text.
inline constexpr std::size_t kTextSniffBytes = 64 * 1024;

/// Whether `head` (the start of a file, or all of it) is text in one of the forms above rather
/// than a program, a picture or an archive: a byte-order mark or UTF-16; otherwise hardly any
/// control or zero byte (one in a hundred) besides tab, line breaks, form feed and escape. An
/// empty head is text (an empty book).
bool LooksLikeText(std::string_view head);

}  // namespace vellumar
