#pragma once

#include <cstddef>
#include <vector>

namespace vellumar {

/// One piece of a book's text as its preparation handed it over: how many of the text's lines
/// (after long lines were cut) went into it and whether its paragraphs were joined. Paragraphs
/// never join across two pieces, so saving an edit back into the file needs these.
struct SourceChunk {
    std::size_t rawLines = 0;
    bool reflowed = false;
};

/// How a book's shown lines were made from its file's text.
struct SourceShape {
    /// Lines longer than 1023 bytes were cut into pieces.
    bool cutLong = true;
    /// In order; together they hold every line of the text.
    std::vector<SourceChunk> chunks;
};

}  // namespace vellumar
