#pragma once

#include <functional>
#include <optional>
#include <string>

#include "browser/FileLoader.h"
#include "platform/BookEncoding.h"
#include "platform/CodePage.h"

namespace vellumar {
class BookLines;
}

namespace vellumar::cli {

/// How the tool finds a file's type code: the built-in file types for its name, and for a name
/// they have no row for "TXT" when the file is text, as the explorer reads it.
TypeCodeLookup ToolTypeCodes();

/// The error message of `command` when the file list's loader read nothing from `path` and
/// gave `length` (negative) for it.
std::string LoadFailure(const std::string& command, const std::string& path, std::int64_t length);

/// Fills `lines` with a book's lines as the reader gets them: read by the file list's loader
/// (plain text, or through a converter plug-in) and prepared by the text preparation
/// (`reflow` as with `autosort` on), so that book offsets are the reader's. The file is read in
/// `encoding` when given, else in the form detection finds; `page` receives the code page the
/// lines are in (UTF-8 for the Unicode forms). Needs a QCoreApplication. Returns an error
/// message starting with `command`, empty on success.
///
/// `ready`, when given, is called with the code page as soon as the form is known and before the
/// first line arrives, so that what it starts can work on `lines` while they are loaded.
std::string LoadBookLines(const std::string& command, const std::string& path, bool reflow,
                          std::optional<BookEncoding> encoding, BookLines& lines,
                          const CodePage*& page,
                          const std::function<void(const CodePage&)>& ready = {});

}  // namespace vellumar::cli
