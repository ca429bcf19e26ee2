#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "collections/BookmarkList.h"
#include "collections/CardRecord.h"
#include "collections/CollectionTree.h"

namespace vellumar {

class BookLines;

/// What the notes of one book are gathered from.
struct BookNotes {
    /// The book's full path, bytes.
    std::string bookPath;
    /// The book's source lines, for the marked text; nullptr lists the marks without it.
    const BookLines* lines = nullptr;
    /// Turns the book's bytes into UTF-8.
    std::function<std::string(std::string_view)> toUtf8;
    /// The book's mark entries, "key=colour?length?tag".
    std::vector<std::string> markEntries;
    /// Every bookmark; those of this book are taken.
    std::vector<Bookmark> bookmarks;
    /// The card tree's root; cards whose title is the book's title are taken.
    const TreeNode* cards = nullptr;
};

/// The title a book's cards carry: the book's file name without its extension, as the page
/// header shows it.
std::string BookTitleOf(std::string_view bookPath);

/// Book offsets from `first` to `last`, both included.
struct OffsetRange {
    std::int64_t first = 0;
    std::int64_t last = 0;
};

/// The bytes of the book text (every line followed by CR LF) in each range, found in one pass
/// over the lines; empty for a range that is empty or does not lie wholly inside the text.
std::vector<std::string> TextsBetween(const BookLines& lines,
                                      const std::vector<OffsetRange>& ranges);

/// The book's marks in text order with the text they mark, its bookmarks and its cards, as
/// one Markdown document.
std::string FormatNotesMarkdown(const BookNotes& notes);

}  // namespace vellumar
