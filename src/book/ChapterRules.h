#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "book/HeadingEncoding.h"

namespace vellumar {

/// A chapter heading of a book.
struct Chapter {
    /// Book offset of the heading line's first byte.
    std::int64_t offset = 0;
    /// The heading line without the blanks around it, in UTF-8.
    std::string title;

    bool operator==(const Chapter&) const = default;
};

class ChapterRules;

/// The rules, or why the reader's own rule could not be used.
struct ChapterRulesResult {
    std::shared_ptr<const ChapterRules> rules;
    std::string error;
};

/// Tells chapter headings among a book's lines.
///
/// A heading is a short line of its own: "第十二章 风起" (第, a number in Arabic, full-width,
/// Chinese or financial numerals, then 章, 回, 节, 卷, 集, 部, 篇 or 话), a named one ("序章",
/// "楔子", "尾声", "番外二" ...), an English one ("Chapter 12", "CHAPTER XII: The End",
/// "Part Two", "Prologue"), or a line the reader's own regular expression finds. A line that
/// merely starts with such words and goes on as a sentence ("第三章写得好。", "Chapter 3 was
/// long.") is not one.
///
/// Immutable once built, so one set is shared by a scan thread and the window.
class ChapterRules {
public:
    /// Longest heading, in characters, once the blanks around it are dropped.
    static constexpr std::size_t kMaxHeadingChars = 50;

    /// The built-in rules for books in `encoding`, plus `userRule` (an ECMAScript regular
    /// expression searched in the UTF-8 form of a short line; empty for none).
    static ChapterRulesResult Build(std::shared_ptr<const HeadingEncoding> encoding,
                                    const std::string& userRule = {});

    /// The title when `line` (in the book's encoding, without its line break) is a heading.
    std::optional<std::string> HeadingTitle(std::string_view line) const;

    /// Calls `found` for every heading of `text` split into lines as a book's lines are (at
    /// CR LF, CR or LF), with book offsets counted from `firstOffset` (each line plus CR LF).
    /// Returns the offset just past the last line.
    std::int64_t ScanText(std::string_view text, std::int64_t firstOffset,
                          const std::function<void(Chapter)>& found) const;

    ChapterRules(std::shared_ptr<const HeadingEncoding> encoding,
                 std::optional<std::regex> userRule);

private:
    std::optional<std::string> MatchBuiltIn(std::u32string_view line) const;
    bool MayStartHeading(std::string_view trimmed) const;
    std::string_view TrimNative(std::string_view line) const;

    std::shared_ptr<const HeadingEncoding> encoding_;
    std::optional<std::regex> userRule_;
    // The keywords, in the book's encoding, with which a built-in heading begins, and their
    // first bytes.
    std::vector<std::string> starts_;
    std::array<bool, 256> startBytes_{};
    std::string wideSpace_;
};

}  // namespace vellumar
