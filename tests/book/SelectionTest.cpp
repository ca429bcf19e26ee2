/*
 * Tests Selection, which follows a mouse drag through Press, Move and Release over screen
 * positions given as (line, character) pairs. Characters are counted from 1 and the end position
 * is excluded. From the selection it builds the selected bytes, their length, a book key and a
 * replaced screen text. Visibility, redraw flags and an anchor-less press decide when anything
 * counts as selected.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FixedMetrics.h"
#include "book/HitTest.h"
#include "book/Selection.h"

namespace vellumar {
namespace {

const std::vector<std::string> kScreen = {"abcdefgh\r\n", "\xD6\xD0\xCE\xC4xy", "end\r\n"};

// Presses at one position, drags with the button held to the other, and lets go.
Selection Dragged(ScreenPosition from, ScreenPosition to) {
    Selection selection;
    selection.Press(true, from);
    selection.Move(true, to);
    selection.Release();
    return selection;
}

TEST(SelectionTest, PressAndReleaseWithoutMovingSelectsNothing) {
    Selection selection;
    EXPECT_FALSE(selection.Press(true, ScreenPosition{0, 3}));
    EXPECT_TRUE(selection.Move(true, ScreenPosition{0, 3}).swallowed);
    selection.Release();
    selection.OrderForRender();
    EXPECT_FALSE(selection.Visible());
    // With no selection the length is -1, and GetSelText falls back to the whole screen.
    EXPECT_EQ(selection.SelLength(kScreen), -1);
    EXPECT_EQ(selection.GetSelText(kScreen), kScreen[0] + kScreen[1] + kScreen[2]);
}

TEST(SelectionTest, DraggedRangesInReadingOrder) {
    struct Case {
        const char* what;
        ScreenPosition from;
        ScreenPosition to;
        std::string text;
    };
    const Case cases[] = {
        {"positions 3 to 7 select 3 to 6", {0, 3}, {0, 7}, "cdef"},
        {"right to left gives the mirrored selection", {0, 7}, {0, 3}, "cdef"},
        {"past the line's end takes its line break", {0, 7}, {0, 11}, "gh\r\n"},
        {"across lines", {0, 9}, {2, 2}, "\r\n\xD6\xD0\xCE\xC4xye"},
        {"upwards across lines", {2, 2}, {0, 9}, "\r\n\xD6\xD0\xCE\xC4xye"},
        {"a double-byte character whole", {1, 3}, {1, 5}, "\xCE\xC4"},
        {"the end of one line and the start of the next select nothing", {0, 11}, {1, 1}, ""},
    };
    for (const Case& c : cases) {
        Selection selection = Dragged(c.from, c.to);
        EXPECT_EQ(selection.SelText(kScreen), c.text) << c.what;
        selection.OrderForRender();
        // OrderForRender puts the ends in reading order, and the selected text must come out the
        // same.
        EXPECT_EQ(selection.SelText(kScreen), c.text) << c.what << " (after the render)";
    }
}

TEST(SelectionTest, KeyAndLengthNameTheSelectedBytes) {
    // Screen starts at book offset 100: line 0 holds offsets 100..109, line 1 110..115.
    Selection selection = Dragged({1, 3}, {2, 2});
    EXPECT_EQ(selection.SelStartKey(100, kScreen), 100 + 10 + 3);  // first byte 112, plus one
    EXPECT_EQ(selection.SelLength(kScreen), 5);
    EXPECT_TRUE(selection.SetVisible(false));
    EXPECT_EQ(selection.SelStartKey(100, kScreen), -1);
    EXPECT_EQ(selection.SelLength(kScreen), -1);
    EXPECT_EQ(selection.SelText(kScreen), "");
    // A hidden selection keeps its ends; only a text change forgets them.
    EXPECT_EQ(selection.Start(), (ScreenPosition{1, 3}));
    selection.Forget();
    EXPECT_EQ(selection.Start().line, -1);
}

TEST(SelectionTest, ReplaceChangesOnlyTheSelectedBytes) {
    Selection selection = Dragged({0, 3}, {1, 3});
    EXPECT_EQ(selection.ReplaceSelection(kScreen, "XY"), "abXY\xCE\xC4xyend\r\n");
    selection.SetVisible(false);
    EXPECT_EQ(selection.ReplaceSelection(kScreen, "whole"), "whole");
    // Visible but empty is no selection either: the edit dialog showed the whole screen.
    Selection empty = Dragged({0, 11}, {1, 1});
    EXPECT_TRUE(empty.Visible());
    EXPECT_FALSE(empty.InEffect(kScreen));
    EXPECT_EQ(empty.GetSelText(kScreen), kScreen[0] + kScreen[1] + kScreen[2]);
    EXPECT_EQ(empty.ReplaceSelection(kScreen, "whole"), "whole");
}

TEST(SelectionTest, PressesAndMovesDriveVisibilityAndRedraws) {
    Selection selection;
    selection.Press(true, ScreenPosition{0, 2});
    // Move reports whether the picture must be redrawn, and a move that changes nothing reports no
    // redraw.
    EXPECT_TRUE(selection.Move(true, ScreenPosition{0, 5}).redraw);
    EXPECT_TRUE(selection.Visible());
    EXPECT_FALSE(selection.Move(true, ScreenPosition{0, 5}).redraw);  // nothing changed
    // Back on the anchor the picture must lose its highlight.
    EXPECT_TRUE(selection.Move(true, ScreenPosition{0, 2}).redraw);
    EXPECT_EQ(selection.SelText(kScreen), "");
    selection.Release();
    // A move without the button changes nothing.
    EXPECT_FALSE(selection.Move(false, ScreenPosition{2, 1}).redraw);
    // A right press keeps the selection; a left press hides it.
    Selection shown = Dragged({0, 1}, {0, 3});
    EXPECT_FALSE(shown.Press(false, ScreenPosition{1, 1}));
    EXPECT_EQ(shown.SelText(kScreen), "ab");
    // Only the left press hides the selection, and it reports that change by returning true.
    EXPECT_TRUE(shown.Press(true, ScreenPosition{1, 1}));
    EXPECT_FALSE(shown.Visible());
}

TEST(SelectionTest, APressBesideTheTextStartsNoDragFromAnOldAnchor) {
    Selection selection = Dragged({0, 1}, {0, 3});
    // A press that hits no character leaves no anchor, so the drag that follows selects nothing.
    selection.Press(true, std::nullopt);  // in the gap below the last row
    EXPECT_FALSE(selection.Move(true, ScreenPosition{2, 3}).redraw);
    EXPECT_FALSE(selection.Visible());
    EXPECT_EQ(selection.SelLength(kScreen), -1);
}

TEST(SelectionTest, TwoPageDragFromTheLeftPageIntoTheRightPage) {
    PageGeometry g;
    g.width = 800;
    g.height = 100;
    g.lineHeight = 16;
    g.lineSpace = 4;
    g.pageShows = 2;
    // Height 100 minus 40 of margins leaves 60, which holds three 20-pixel rows. The right page's
    // column starts at 400 + 20 = 420.
    g.marginLeft = g.marginRight = g.marginTop = g.marginBottom = 20;  // 3 rows a page
    const std::vector<std::string> screen = {"one\r\n", "two\r\n", "three\r\n", "four\r\n", "five"};
    const testing::FixedMetrics font(8, 16);
    Selection selection;
    // From inside "three" on the left page's last row to inside "four" on the right page.
    selection.Press(true, HitTest(g, screen, font, CodePage::Running(), 20 + 17, 65));
    selection.Move(true, HitTest(g, screen, font, CodePage::Running(), 420 + 17, 25));
    EXPECT_EQ(selection.SelText(screen), "ree\r\nfo");
    EXPECT_EQ(selection.Start(), (ScreenPosition{2, 3}));
    EXPECT_EQ(selection.End(), (ScreenPosition{3, 3}));
}

}  // namespace
}  // namespace vellumar
