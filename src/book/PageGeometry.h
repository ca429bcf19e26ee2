#pragma once

namespace vellumar {

/// Where the columns and text lines of a screen lie, from the control's size and the book's
/// margins, line height and spacing. Shared by the render, hit testing and the reading cursor.
struct PageGeometry {
    int width = 0;   ///< control width W
    int height = 0;  ///< control height H
    int lineHeight = 0;
    int lineSpace = 0;
    int pageShows = 1;
    int marginLeft = 0;
    int marginRight = 0;
    int marginTop = 0;
    int marginBottom = 0;

    /// Pages drawn on one screen: 1 or 2.
    int Pages() const;
    /// Distance from one text line's top to the next.
    int Pitch() const;
    /// Width C of one text column.
    int ColumnWidth() const;
    /// Text lines N on one page; 0 when the pitch is not positive.
    int LinesPerPage() const;
    /// Left edge of the text column of page 0 (left or only) or 1 (right).
    int ColumnLeft(int page) const;
    /// Top of text line k of a page.
    int LineTop(int k) const;
    /// x of the binding in two-page view.
    int Centre() const { return width / 2; }
};

}  // namespace vellumar
