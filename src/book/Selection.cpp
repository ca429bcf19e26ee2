/*
 * Tracks a drag selection on the visible screen and answers text queries over the screen's display
 * lines. Press sets the anchor, Move follows the pointer in `current_`, and Release freezes the
 * ordered pair into `start_`/`end_`; Ordered reads the live pair while dragging and the stored
 * pair otherwise. Positions are 1-based byte positions within a display line, and the end is
 * exclusive. The text queries step character by character with the code page and ask Covers about
 * each character's first byte.
 */
#include "book/Selection.h"

#include <algorithm>

#include "platform/CodePage.h"

namespace vellumar {
namespace {

std::string JoinLines(std::span<const std::string> lines, std::size_t from, std::size_t to) {
    std::string joined;
    for (std::size_t i = from; i < to && i < lines.size(); ++i) {
        joined += lines[i];
    }
    return joined;
}

}  // namespace

bool Selection::Press(bool leftButton, std::optional<ScreenPosition> hit) {
    bool redraw = false;
    // Only the left button hides a shown selection, but a hit from any button moves the anchor.
    if (leftButton && visible_) {
        visible_ = false;
        redraw = true;
    }
    if (hit) {
        anchor_ = *hit;
    }
    if (leftButton) {
        // A press beside the text starts no drag, so a later move cannot select from an anchor
        // left over from an earlier press.
        selecting_ = hit.has_value();
        justPressed_ = selecting_;
        if (hit) {
            current_ = *hit;
        }
    }
    return redraw;
}

Selection::MoveOutcome Selection::Move(bool leftButtonHeld, std::optional<ScreenPosition> hit) {
    MoveOutcome outcome;
    if (!leftButtonHeld || !selecting_ || !hit) {
        return outcome;
    }
    // The first move that stays on the pressed character is swallowed; once the pointer leaves it,
    // `justPressed_` stays cleared for the rest of the drag.
    if (justPressed_ && *hit == anchor_) {
        outcome.swallowed = true;
        return outcome;
    }
    justPressed_ = false;
    const bool moved = !(current_ == *hit);
    current_ = *hit;
    if (!(current_ == anchor_)) {
        // Repaint when the extent changed or a selection is first shown.
        outcome.redraw = moved || !visible_;
        visible_ = true;
    } else {
        // Back on the anchor the selection is empty: repaint so no stale highlight remains.
        outcome.redraw = moved && visible_;
    }
    return outcome;
}

void Selection::Release() {
    // The drag's last extent stays the selection even when no render came between the last move
    // and the release.
    if (selecting_) {
        OrderForRender();
    }
    selecting_ = false;
}

bool Selection::SetVisible(bool visible) {
    if (visible == visible_) {
        return false;
    }
    visible_ = visible;
    return true;
}

void Selection::Forget() {
    visible_ = false;
    selecting_ = false;
    justPressed_ = false;
    // A line of -1 means no selection; Covers and SelStartKey test for it.
    start_.line = -1;
    end_.line = -1;
}

void Selection::OrderForRender() {
    Range range = Ordered();
    start_ = range.start;
    end_ = range.end;
}

Selection::Range Selection::Ordered() const {
    if (!selecting_) {
        return {start_, end_};
    }
    // The ends are swapped when the pointer is before the anchor, so start never follows end.
    if (current_ < anchor_) {
        return {current_, anchor_};
    }
    return {anchor_, current_};
}

bool Selection::Covers(int line, int pos, int lineLength) const {
    if (!visible_) {
        return false;
    }
    const Range range = Ordered();
    if (range.start.line < 0 || line < range.start.line || line > range.end.line) {
        return false;
    }
    const int from = line == range.start.line ? range.start.pos : 1;
    const int to = line == range.end.line ? range.end.pos : lineLength + 1;
    return from <= pos && pos < to;
}

std::string Selection::SelText(std::span<const std::string> displayLines) const {
    std::string text;
    if (!visible_) {
        return text;
    }
    const Range range = Ordered();
    const CodePage& page = *page_;
    for (int line = range.start.line < 0 ? 0 : range.start.line;
         line <= range.end.line && line < static_cast<int>(displayLines.size()); ++line) {
        const std::string& bytes = displayLines[static_cast<std::size_t>(line)];
        const int length = static_cast<int>(bytes.size());
        // Stepping by CharLength keeps multibyte characters whole; each one is judged by its first
        // byte's 1-based position, at+1.
        for (std::size_t at = 0; at < bytes.size();) {
            std::size_t charLength = page.CharLength(bytes, at);
            if (Covers(line, static_cast<int>(at) + 1, length)) {
                text.append(bytes, at, charLength);
            }
            at += charLength;
        }
    }
    return text;
}

bool Selection::InEffect(std::span<const std::string> displayLines) const {
    return visible_ && !SelText(displayLines).empty();
}

std::string Selection::GetSelText(std::span<const std::string> displayLines) const {
    std::string selected = SelText(displayLines);
    if (!selected.empty()) {
        return selected;
    }
    // With nothing selected, the result is the whole screen, each display line in order.
    return JoinLines(displayLines, 0, displayLines.size());
}

std::int64_t Selection::SelStartKey(std::int64_t screenStart,
                                    std::span<const std::string> displayLines) const {
    const Range range = Ordered();
    if (!visible_ || range.start.line < 0) {
        return -1;
    }
    std::int64_t key = screenStart + range.start.pos;
    for (int line = 0; line < range.start.line && line < static_cast<int>(displayLines.size());
         ++line) {
        key += static_cast<std::int64_t>(displayLines[static_cast<std::size_t>(line)].size());
    }
    return key;
}

std::int64_t Selection::SelLength(std::span<const std::string> displayLines) const {
    if (!visible_) {
        return -1;
    }
    // This counts bytes, not characters.
    return static_cast<std::int64_t>(SelText(displayLines).size());
}

std::string Selection::ReplaceSelection(std::span<const std::string> displayLines,
                                        std::string_view text) const {
    // With no selection in effect, `text` replaces the whole screen.
    if (!InEffect(displayLines)) {
        return std::string(text);
    }
    const Range range = Ordered();
    const auto startLine = static_cast<std::size_t>(range.start.line);
    const std::string& first = displayLines[startLine];
    const auto cutFrom =
        std::min(static_cast<std::size_t>(std::max(range.start.pos - 1, 0)), first.size());
    // An end beyond the screen's lines (the screen got shorter) means the end of the screen.
    auto endLine = static_cast<std::size_t>(range.end.line);
    std::size_t keepFrom = static_cast<std::size_t>(std::max(range.end.pos - 1, 0));
    if (endLine >= displayLines.size()) {
        // InEffect found selected text, so `displayLines` is not empty and this index is valid.
        endLine = displayLines.size() - 1;
        keepFrom = displayLines[endLine].size();
    }
    const std::string& last = displayLines[endLine];
    keepFrom = std::min(keepFrom, last.size());

    // The screen is rebuilt from the lines before the start, the head of the first line, `text`,
    // the tail of the last line, and the lines after it.
    std::string screen = JoinLines(displayLines, 0, startLine);
    screen.append(first, 0, cutFrom);
    screen += text;
    screen.append(last, keepFrom);
    screen += JoinLines(displayLines, endLine + 1, displayLines.size());
    return screen;
}

}  // namespace vellumar
