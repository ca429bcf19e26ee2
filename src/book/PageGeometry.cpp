#include "book/PageGeometry.h"

namespace vellumar {

int PageGeometry::Pages() const {
    return pageShows >= 2 ? 2 : 1;
}

int PageGeometry::Pitch() const {
    return lineHeight + lineSpace;
}

int PageGeometry::ColumnWidth() const {
    return width / Pages() - marginLeft - marginRight;
}

int PageGeometry::LinesPerPage() const {
    int pitch = Pitch();
    if (pitch <= 0) {
        return 0;  // a spacing that cancels the line height leaves no room for any line
    }
    int lines = (height - marginTop - marginBottom) / pitch;
    return lines > 0 ? lines : 0;
}

int PageGeometry::ColumnLeft(int page) const {
    return page == 0 ? marginLeft : width / 2 + marginRight;
}

int PageGeometry::LineTop(int k) const {
    return marginTop + k * Pitch();
}

}  // namespace vellumar
