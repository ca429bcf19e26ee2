#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/CodePage.h"

namespace vellumar {

/// The form a book file is stored in. The text is held in memory in the code page
/// `HeldCodePage` gives; the forms Unicode has several spellings of are held as UTF-8.
enum class BookEncoding {
    Gbk,
    Big5,
    Gb18030,  ///< GBK with the four-byte forms; held as UTF-8
    Utf8,
    Utf8Bom,  ///< UTF-8 that begins with a byte-order mark; held without it
    Utf16Le,  ///< held as UTF-8; written back with its mark
    Utf16Be,
    Windows1252,
};

/// Every form, in the order a menu lists them.
std::span<const BookEncoding> AllBookEncodings();

/// The name printed and stored: "GBK", "Big5", "GB18030", "UTF-8", "UTF-8-BOM", "UTF-16LE",
/// "UTF-16BE" or "windows-1252".
const char* BookEncodingName(BookEncoding encoding);
/// The form a name stands for, ignoring case and the dashes of the names above ("utf8",
/// "cp936" and "cp950" are taken too); nothing when it is not one of ours.
std::optional<BookEncoding> BookEncodingFromName(std::string_view name);

/// The code page of the text once read.
const CodePage& HeldCodePage(BookEncoding encoding);
/// The form of text stored in `page` as it is (the running code page's books).
BookEncoding PlainEncodingOf(const CodePage& page);

/// The text a file of this form holds, in `HeldCodePage`: the mark dropped, UTF-16 and GB18030
/// turned into UTF-8 (a unit or sequence that is not a character becomes U+FFFD).
std::string DecodeBook(std::string_view fileBytes, BookEncoding encoding);
/// The file bytes for text held in `HeldCodePage`: the inverse of `DecodeBook` for every text it
/// produced, marks included. A character the form cannot store becomes "?".
std::string EncodeBook(std::string_view text, BookEncoding encoding);

/// The byte-order mark a form begins with; empty for the forms without one.
std::string_view ByteOrderMark(BookEncoding encoding);

}  // namespace vellumar
