#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "book/HitTest.h"
#include "platform/CodePage.h"

namespace vellumar {

/// The reader's selection on the visible screen, made by dragging with the left button.
///
/// Positions come from `HitTest`. The text-bearing queries take the screen's display lines (the
/// book's `DisplayLines`, CR LF included where a line ends a paragraph) and work from the current
/// state, so they agree with the picture even before the next render.
class Selection {
public:
    /// What a pointer move asks of the widget.
    struct MoveOutcome {
        /// The move stays on the pressed character: no cursor update and no mouse-move event.
        bool swallowed = false;
        /// The selection's look changed: redraw the picture.
        bool redraw = false;
    };

    /// A button went down; `hit` is `HitTest` at the pointer. Returns true when the picture must
    /// be redrawn (a shown selection was hidden by the left button).
    bool Press(bool leftButton, std::optional<ScreenPosition> hit);
    /// The pointer moved with the left button held or not.
    MoveOutcome Move(bool leftButtonHeld, std::optional<ScreenPosition> hit);
    /// The button went up; the drag's extent becomes the selection.
    void Release();

    /// Shows or hides the selection; true when that changed (then redraw).
    bool SetVisible(bool visible);
    /// After a text change: hidden, and its ends point at no line.
    void Forget();
    /// While dragging, brings the ends of the drag into reading order as the selection; the render
    /// calls this before it draws the text.
    void OrderForRender();

    /// The code page of the display lines the text queries walk (a book's `Encoding`).
    void SetEncoding(const CodePage& page) { page_ = &page; }

    bool Visible() const { return visible_; }
    /// The left button is held after a press on the text.
    bool Selecting() const { return selecting_; }
    ScreenPosition Anchor() const { return anchor_; }
    ScreenPosition Current() const { return current_; }
    /// First selected place, in reading order.
    ScreenPosition Start() const { return Ordered().start; }
    /// Place after the last selected character, in reading order.
    ScreenPosition End() const { return Ordered().end; }

    /// True when the character whose first byte is at `pos` (1-based) of display line `line`,
    /// a line of `lineLength` bytes, is selected and shown.
    bool Covers(int line, int pos, int lineLength) const;
    /// The bytes of the selected characters in order; empty when the selection is hidden.
    std::string SelText(std::span<const std::string> displayLines) const;
    /// A selection is shown and holds at least one character.
    bool InEffect(std::span<const std::string> displayLines) const;
    /// What copy and edit work on: the selected text, or the whole screen when none is selected.
    std::string GetSelText(std::span<const std::string> displayLines) const;
    /// Mark key of the first selected byte (its book offset + 1), given the book offset of the
    /// screen's first byte; -1 when the selection is hidden.
    std::int64_t SelStartKey(std::int64_t screenStart,
                             std::span<const std::string> displayLines) const;
    /// Byte length of the selected text; -1 when the selection is hidden.
    std::int64_t SelLength(std::span<const std::string> displayLines) const;
    /// The screen's new bytes for `ReplacePageText` when `text` replaces the selection: the
    /// screen around the selection with `text` in its place, or `text` alone (replacing the
    /// whole screen) when no selection is in effect.
    std::string ReplaceSelection(std::span<const std::string> displayLines,
                                 std::string_view text) const;

private:
    struct Range {
        ScreenPosition start;
        ScreenPosition end;
    };
    /// The selection as the next render will draw it.
    Range Ordered() const;

    ScreenPosition anchor_;
    ScreenPosition current_;
    ScreenPosition start_;
    ScreenPosition end_;
    bool visible_ = false;
    bool selecting_ = false;
    bool justPressed_ = false;
    const CodePage* page_ = &CodePage::Running();
};

}  // namespace vellumar
