#pragma once

#include <cstddef>
#include <vector>

namespace vellumar {

/// A run of a book's lines that edits replaced: `count` lines from `first` (in the book as it
/// is now) stand where `oldCount` lines of the text as prepared stood.
struct EditSpan {
    std::size_t first = 0;
    std::size_t count = 0;
    std::size_t oldCount = 0;
};

/// The runs of lines edited since the text was prepared, kept apart and in order, so that
/// saving rewrites only those and checks every other line against the file.
class EditSpans {
public:
    /// `removed` lines from `first` were replaced by `added` lines. Runs that this one touches
    /// or borders are merged with it.
    void Add(std::size_t first, std::size_t removed, std::size_t added);
    void Clear() { spans_.clear(); }
    bool Empty() const { return spans_.empty(); }
    const std::vector<EditSpan>& Spans() const { return spans_; }

private:
    std::vector<EditSpan> spans_;
};

}  // namespace vellumar
