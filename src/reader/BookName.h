#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/BookEncoding.h"
#include "platform/CodePage.h"

namespace vellumar {

/// A book's file name or path as a reader reads it, in UTF-8.
///
/// File names are bytes, and old books are often named in GBK or Big5. A name that is valid
/// UTF-8 is taken as it is; any other is read the way the book's text is (`bookForm`: GBK, Big5,
/// GB18030 or Windows-1252) and, for a book held in Unicode or of unknown form, in the form
/// detection finds for the name's own bytes, the running code page's when it finds none. Never
/// a byte shown as a replacement mark when the name's own encoding holds it.
std::string BookNameText(std::string_view name, std::optional<BookEncoding> bookForm,
                         const CodePage& running);

}  // namespace vellumar
