/*
 * Keeps the book's chapters sorted by strictly increasing offset and answers position queries by
 * binary search. IndexAt underlies TitleAt, NextStart and PreviousStart.
 */
#include "book/ChapterList.h"

#include <algorithm>

namespace vellumar {

void ChapterList::Clear() {
    chapters_.clear();
}

void ChapterList::Append(const std::vector<Chapter>& found) {
    for (const Chapter& chapter : found) {
        // Only an offset past the last one held is kept, so a duplicate or earlier chapter is
        // dropped and the vector stays sorted for upper_bound.
        if (chapters_.empty() || chapter.offset > chapters_.back().offset) {
            chapters_.push_back(chapter);
        }
    }
}

std::optional<std::size_t> ChapterList::IndexAt(std::int64_t offset) const {
    // upper_bound finds the first chapter starting after `offset`, and the one before it holds
    // `offset`. With starts 10 and 50, offset 50 gives index 1, 49 gives 0 and 9 gives nothing.
    auto after = std::upper_bound(
        chapters_.begin(), chapters_.end(), offset,
        [](std::int64_t value, const Chapter& chapter) { return value < chapter.offset; });
    if (after == chapters_.begin()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(after - chapters_.begin()) - 1;
}

std::string ChapterList::TitleAt(std::int64_t offset) const {
    std::optional<std::size_t> index = IndexAt(offset);
    return index ? chapters_[*index].title : std::string();
}

std::optional<std::int64_t> ChapterList::NextStart(std::int64_t offset) const {
    std::optional<std::size_t> index = IndexAt(offset);
    // With no chapter holding `offset` the next one is index 0, the first chapter.
    const std::size_t next = index ? *index + 1 : 0;
    if (next >= chapters_.size()) {
        return std::nullopt;
    }
    return chapters_[next].offset;
}

std::optional<std::int64_t> ChapterList::PreviousStart(std::int64_t offset) const {
    std::optional<std::size_t> index = IndexAt(offset);
    if (!index || *index == 0) {
        return std::nullopt;
    }
    return chapters_[*index - 1].offset;
}

}  // namespace vellumar
