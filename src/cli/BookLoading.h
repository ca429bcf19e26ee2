#pragma once

#include <string>

namespace vellumar {
class BookLines;
}

namespace vellumar::cli {

/// Fills `lines` with a book's lines as the reader gets them: read by the file list's loader
/// (plain text, or through a converter plug-in) and prepared by the text preparation
/// (`reflow` as with `autosort` on), so that book offsets are the reader's. Needs a
/// QCoreApplication. Returns an error message starting with `command`, empty on success.
std::string LoadBookLines(const std::string& command, const std::string& path, bool reflow,
                          BookLines& lines);

}  // namespace vellumar::cli
