#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/BookEncoding.h"
#include "textconv/EditSpans.h"
#include "textconv/SourceShape.h"

namespace vellumar {

/// A book's lines as they are now, read one at a time.
class ShownLines {
public:
    virtual ~ShownLines() = default;
    virtual std::size_t Size() const = 0;
    virtual std::string Line(std::size_t index) const = 0;
};

/// The bytes a file gets when a book's edits are carried into it, or why they cannot be.
struct SpliceResult {
    std::string bytes;
    /// Empty when `bytes` hold the file.
    std::string error;
};

/// Carries the edited runs `edits` of a book shown as `lines` into `file`, the bytes of the file
/// the book was read from in `encoding` and prepared in `shape`. Every byte the edits did not
/// change stays as it is (of a UTF-16 or GB18030 file: every line they did not reach); the
/// changed text goes in in the file's encoding and with the file's own line ends. A line break
/// the preparation hid (a joined paragraph) stays unless the edit removed the space or break
/// shown for it. Fails when the file's text, prepared again, is not the book outside the edits.
SpliceResult SpliceEdits(std::string_view file, BookEncoding encoding, const SourceShape& shape,
                         const std::vector<EditSpan>& edits, const ShownLines& lines);

}  // namespace vellumar
