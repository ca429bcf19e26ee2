#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vellumar::tools {

/// The raw material of a generated book, taken from the sample book of poems (GBK, CR LF).
struct BookSample {
    /// One paragraph per poem: its verses run together.
    std::vector<std::string> poems;
    /// Every verse of every poem, one line each.
    std::vector<std::string> verses;
    /// Poem titles, used as short lines of their own.
    std::vector<std::string> titles;
    /// English sentences from the sample's introduction.
    std::vector<std::string> sentences;
};

/// Reads the sample book at `path`; on failure `error` says why and the sample is empty.
BookSample ReadBookSample(const std::string& path, std::string& error);

/// Produces the lines (without line breaks) of a book of at least `bytes` book bytes (every line
/// counted with its CR LF): chapters of GBK paragraphs indented by two full-width spaces, mixed
/// with English paragraphs, titles and blank lines, as a Chinese novel saved as text looks.
/// The same sample and size always give the same book.
void GenerateBook(const BookSample& sample, std::int64_t bytes,
                  const std::function<void(std::string_view line)>& take);

/// Produces the lines of a book of at least `bytes` book bytes made of verses only, one short
/// line each, as a collection of poems saved as text looks. The same sample and size always give
/// the same book.
void GeneratePoetryBook(const BookSample& sample, std::int64_t bytes,
                        const std::function<void(std::string_view line)>& take);

}  // namespace vellumar::tools
