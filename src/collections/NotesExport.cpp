/*
 * Gathers one book's marks, bookmarks and cards into one Markdown document. FormatNotesMarkdown
 * writes a title and the path, then one section each from AppendMarks, AppendBookmarks and
 * AppendCards; each writes "None." when it finds nothing. The marked text comes from TextsBetween,
 * which makes one pass over the book's lines for all marks. Cards come from a recursive walk of
 * the card tree.
 */
#include "collections/NotesExport.h"

#include <algorithm>
#include <optional>

#include "book/BookLines.h"
#include "book/BookTitle.h"
#include "book/MarkEntry.h"
#include "collections/StoredText.h"

namespace vellumar {
namespace {

struct FoundMark {
    MarkEntry entry;
};

// An absent colour reads as -1 and, like any value other than 0, 1 or 2, gets the default name.
const char* ColourName(const std::optional<std::int64_t>& colour) {
    switch (colour.value_or(-1)) {
        case 0:
            return "yellow";
        case 1:
            return "blue";
        case 2:
            return "red";
        default:
            return "unknown colour";
    }
}

// Characters that would start Markdown markup inside running text.
std::string Escaped(std::string_view text) {
    // Each character of the set gets a backslash in front, so a_b becomes a\_b; line breaks pass
    // through unchanged.
    std::string out;
    for (char c : text) {
        if (std::string_view("\\`*_[]<>#|").find(c) != std::string_view::npos) {
            out += '\\';
        }
        out += c;
    }
    return out;
}

// A block quote: every line of `text` (LF, CR LF or CR ends) behind "> ".
std::string Quoted(std::string_view text) {
    std::string out;
    std::string line;
    auto flush = [&] {
        // An empty line still gets a bare ">", so the quote is not split in two.
        out += line.empty() ? ">\n" : "> " + Escaped(line) + "\n";
        line.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            // CR LF counts as one break, not two.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            flush();
        } else {
            line += text[i];
        }
    }
    // Text after the last break is flushed here, and empty text still yields one ">" line. For
    // example, a, LF, b gives two quoted lines, while a, LF gives only one.
    if (!line.empty() || out.empty()) {
        flush();
    }
    return out;
}

// Every node, folder or not, is parsed as a card and kept when its title matches exactly. Labels
// join the ancestor names with " / ", and the walk goes on below matches too.
void CollectCards(const TreeNode& node, const std::string& title, std::string path,
                  std::vector<std::pair<std::string, CardRecord>>& out) {
    for (const auto& child : node.Children()) {
        CardRecord card = ParseCardRecord(child->spec.data, {});
        if (card.title == title) {
            out.emplace_back(path + child->spec.name, card);
        }
        CollectCards(*child, title, path + child->spec.name + " / ", out);
    }
}

void AppendMarks(const BookNotes& notes, std::string& out) {
    std::vector<FoundMark> marks;
    for (const std::string& line : notes.markEntries) {
        if (std::optional<MarkEntry> entry = ParseMarkEntry(line);
            entry && entry->key > 0 && entry->length > 0) {
            marks.push_back({*entry});
        }
    }
    // The sort is stable, so entries with equal keys keep their listed order.
    std::stable_sort(marks.begin(), marks.end(), [](const FoundMark& a, const FoundMark& b) {
        return a.entry.key < b.entry.key;
    });
    out += "## Marks\n\n";
    if (marks.empty()) {
        out += "None.\n\n";
        return;
    }
    std::vector<std::string> texts;
    if (notes.lines != nullptr) {
        std::vector<OffsetRange> ranges;
        for (const FoundMark& mark : marks) {
            ranges.push_back({mark.entry.FirstOffset(), mark.entry.LastOffset()});
        }
        texts = TextsBetween(*notes.lines, ranges);
    }
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const FoundMark& mark = marks[i];
        out += "- " + std::string(ColourName(mark.entry.colour)) + ", offset " +
               std::to_string(mark.entry.FirstOffset()) + ", " + std::to_string(mark.entry.length) +
               " bytes\n\n";
        if (notes.lines != nullptr) {
            // An empty text means the range did not lie inside the book.
            out += texts[i].empty() ? "  (outside the text)\n\n"
                                    : Quoted(notes.toUtf8(texts[i])) + "\n";
        }
    }
}

void AppendBookmarks(const BookNotes& notes, std::string& out) {
    out += "## Bookmarks\n\n";
    bool any = false;
    for (const Bookmark& mark : notes.bookmarks) {
        if (mark.file != notes.bookPath || mark.Empty()) {
            continue;
        }
        any = true;
        out += "- **" + Escaped(mark.name) + "**: offset " + Escaped(mark.position) + " (" +
               Escaped(mark.percent) + ")";
        out += mark.text.empty() ? "\n" : ": " + Escaped(mark.text) + "\n";
    }
    out += any ? "\n" : "None.\n\n";
}

void AppendCards(const BookNotes& notes, std::string& out) {
    out += "## Cards\n\n";
    std::vector<std::pair<std::string, CardRecord>> cards;
    if (notes.cards != nullptr) {
        CollectCards(*notes.cards, BookTitleOf(notes.bookPath), "", cards);
    }
    if (cards.empty()) {
        out += "None.\n\n";
        return;
    }
    for (const auto& [path, card] : cards) {
        out += "### " + Escaped(path) + "\n\n";
        if (!card.author.empty()) {
            out += "Author: " + Escaped(card.author) + "  \n";
        }
        // The date text is shown as its first four, next two and next two characters joined by
        // hyphens.
        out += "Date: " + card.date.Text().substr(0, 4) + "-" + card.date.Text().substr(4, 2) +
               "-" + card.date.Text().substr(6, 2) + "\n\n";
        if (!card.content.empty()) {
            out += Quoted(card.content) + "\n";
        }
        if (!card.memo.empty()) {
            out += "Memo:\n\n" + Quoted(card.memo) + "\n";
        }
    }
}

}  // namespace

std::string BookTitleOf(std::string_view bookPath) {
    return TitleFromPath(DisplayPath(bookPath));
}

// Ranges are visited by first offset through `order`, so each line only tests the next range not
// yet begun. `active` holds the ranges begun and not ended. Offsets count from 1, and each line
// takes two more bytes for its CR LF.
std::vector<std::string> TextsBetween(const BookLines& lines,
                                      const std::vector<OffsetRange>& ranges) {
    std::vector<std::string> texts(ranges.size());
    std::vector<std::size_t> order(ranges.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return ranges[a].first < ranges[b].first; });
    std::size_t next = 0;             // the first range in `order` not begun yet
    std::vector<std::size_t> active;  // ranges begun and not ended
    lines.Read([&](LinesView view) {
        std::int64_t start = 1;  // book offset of the current line's first byte
        std::string withBreak;
        for (std::string_view line : view) {
            // A line abc at start 1 covers offsets 1 to 5, its CR LF included, and gives end 6.
            const std::int64_t end = start + static_cast<std::int64_t>(line.size()) + 2;
            while (next < order.size() && ranges[order[next]].first < end) {
                active.push_back(order[next++]);
            }
            if (!active.empty()) {
                withBreak.assign(line);
                withBreak += "\r\n";
            }
            for (std::size_t index : active) {
                const OffsetRange& range = ranges[index];
                if (range.first < 1 || range.last < range.first) {
                    continue;
                }
                // These are positions in withBreak. For that line and the range 2 to 4, from is 1
                // and to is 4, so b, c and the CR are appended.
                const std::int64_t from = std::max(range.first, start) - start;
                const std::int64_t to = std::min(range.last + 1, end) - start;
                if (to > from) {
                    texts[index].append(withBreak, static_cast<std::size_t>(from),
                                        static_cast<std::size_t>(to - from));
                }
            }
            // A range whose last offset falls before end is complete and stops collecting.
            std::erase_if(active, [&](std::size_t index) { return ranges[index].last < end; });
            // Once every range has begun and ended, the later lines go unread.
            if (active.empty() && next == order.size()) {
                break;
            }
            start = end;
        }
    });
    // A range that runs past the end of the text is not a mark of this text.
    for (std::size_t index : active) {
        texts[index].clear();
    }
    return texts;
}

std::string FormatNotesMarkdown(const BookNotes& notes) {
    std::string out = "# Notes on " + Escaped(BookTitleOf(notes.bookPath)) + "\n\n";
    out += "Book: " + Escaped(DisplayPath(notes.bookPath)) + "\n\n";
    AppendMarks(notes, out);
    AppendBookmarks(notes, out);
    AppendCards(notes, out);
    // Every section ends in a blank line; this trim leaves a single trailing newline.
    while (out.size() > 1 && out.ends_with("\n\n")) {
        out.pop_back();
    }
    return out;
}

}  // namespace vellumar
