#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "book/ChapterRules.h"

namespace vellumar {

/// The contents of the open book as the contents panel shows them: the chapters in book order,
/// filled batch by batch while the book is scanned, and which one holds a reading position.
class ChapterList {
public:
    void Clear();
    /// Adds a batch found after the ones already held; a chapter out of order is dropped.
    void Append(const std::vector<Chapter>& found);

    bool Empty() const { return chapters_.empty(); }
    std::size_t Size() const { return chapters_.size(); }
    const std::vector<Chapter>& Chapters() const { return chapters_; }

    /// The chapter holding book offset `offset`: the last one that starts at or before it;
    /// nothing before the first heading.
    std::optional<std::size_t> IndexAt(std::int64_t offset) const;
    /// The title of the chapter holding `offset`, empty before the first heading.
    std::string TitleAt(std::int64_t offset) const;
    /// Where the chapter after the one holding `offset` starts (the first chapter when
    /// `offset` lies before it); nothing after the last.
    std::optional<std::int64_t> NextStart(std::int64_t offset) const;
    /// Where the chapter before the one holding `offset` starts; nothing in the first chapter
    /// or before it.
    std::optional<std::int64_t> PreviousStart(std::int64_t offset) const;

private:
    std::vector<Chapter> chapters_;
};

}  // namespace vellumar
