// The reading book with real fonts: text read in the wrong encoding ends at its column, since the
// wrap rule measures every character as Qt then draws it.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "platform/BookEncoding.h"
#include "reader/VMBook.h"

namespace vellumar {
namespace {

struct MisreadBook {
    const char* name;
    BookEncoding shownAs;
    std::string line;  ///< the bytes as the book holds them
};

std::string Times(const std::string& piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += piece;
    }
    return text;
}

/// Pixels other than the white paper in columns [left, right) over the text rows of a page.
int InkBetween(const QImage& image, int left, int right, int top, int bottom) {
    int ink = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            ink += image.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
        }
    }
    return ink;
}

TEST(DrawnWidthTest, MisreadTextEndsAtTheColumnInRealFonts) {
    const std::string utf8Chinese = "\xE4\xB8\xAD\xE6\x96\x87\xE4\xB9\xA6\xEF\xBC\x8C";  // 中文书，
    const std::string gbkChinese = "\xD6\xD0\xCE\xC4\xCA\xE9\xA3\xAC";  // 中文书， in GBK
    const MisreadBook books[] = {
        {"UTF-8 Chinese read as GBK", BookEncoding::Gbk, Times(utf8Chinese, 60)},
        {"UTF-8 Chinese read as Big5", BookEncoding::Big5, Times(utf8Chinese, 60)},
        {"Latin-1 read as GBK", BookEncoding::Gbk, Times("caf\xE9. d\xE9j\xE0, \xE9t\xE9 ", 40)},
        {"GBK read as UTF-8", BookEncoding::Utf8, Times(gbkChinese, 60)},
        {"em dashes in Windows-1252", BookEncoding::Windows1252, Times("\x97", 300)},
    };
    for (const MisreadBook& book : books) {
        SCOPED_TRACE(book.name);
        TVMBook view;
        ApplyVMBook2Design(view);
        view.SetShowLines(false);
        view.SetShowMargin(false);
        view.SetShowPageCnt(false);
        view.SetFontSmooth(false);
        view.resize(900, 600);
        view.SetLayoutEnabled(true);
        view.SetBookEncoding(book.shownAs);
        view.SetLines({book.line, book.line});
        view.RenderIfDirty();
        const QImage& image = view.Picture().Image();
        const PageGeometry geometry = view.Geometry();
        ASSERT_EQ(geometry.Pages(), 2);
        const int right = geometry.ColumnLeft(0) + geometry.ColumnWidth();
        const int top = geometry.marginTop;
        const int bottom = geometry.LineTop(geometry.LinesPerPage());
        // The left page's margin up to the binding's shade holds no ink; the column's last
        // stretch does, so the lines were not simply cut short.
        EXPECT_EQ(InkBetween(image, right + 2, geometry.Centre() - 13, top, bottom), 0);
        EXPECT_GT(InkBetween(image, right - 40, right, top, bottom), 0);
    }
}

}  // namespace
}  // namespace vellumar
