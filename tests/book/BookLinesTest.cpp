/*
 * Checks BookLines, a line list that keeps the byte size of its text, counting a two-byte ending
 * per line. It calls change hooks before and after each change, except in the Silently variants.
 * AllOf copies the lines out through Read's callback, and BookBytesOf computes the expected size
 * independently.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/BookLines.h"

namespace vellumar {
namespace {

using Lines = std::vector<std::string>;

Lines AllOf(const BookLines& lines) {
    Lines all;
    lines.Read([&all](LinesView view) { all.assign(view.begin(), view.end()); });
    return all;
}

// Each line counts its bytes plus 2 for the CRLF that Text adds; for example {"zero", ""} gives
// 4+2 plus 0+2 = 8.
std::int64_t BookBytesOf(const Lines& lines) {
    std::int64_t bytes = 0;
    for (const std::string& line : lines) {
        bytes += static_cast<std::int64_t>(line.size()) + 2;
    }
    return bytes;
}

// Replace clips its range to the list. A start past the end appends, a count running past the end
// removes through the end, and count 0 inserts before first. TextSize must match the recomputed
// size each time.
TEST(BookLines, ReplaceCutsTheRangeToTheListAndKeepsTheTextSize) {
    const Lines book = {"zero", "", "two", "three", ""};
    struct Case {
        std::size_t first;
        std::size_t count;
        Lines with;
        Lines expected;
    };
    const Case cases[] = {
        {0, 1, {"new"}, {"new", "", "two", "three", ""}},
        {1, 2, {"a", "b", "c"}, {"zero", "a", "b", "c", "three", ""}},
        {2, 0, {"inserted"}, {"zero", "", "inserted", "two", "three", ""}},
        {3, 99, {}, {"zero", "", "two"}},
        {5, 0, {"appended"}, {"zero", "", "two", "three", "", "appended"}},
        {99, 1, {"past the end"}, {"zero", "", "two", "three", "", "past the end"}},
        {0, 5, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.first << "+" << c.count);
        BookLines lines;
        lines.AssignSilently(book);
        lines.Replace(c.first, c.count, c.with);
        EXPECT_EQ(AllOf(lines), c.expected);
        EXPECT_EQ(lines.TextSize(), BookBytesOf(c.expected));
    }
}

TEST(BookLines, TextLinesAndRangesReadBackWhatWasStored) {
    BookLines lines;
    // Input lines may end in CRLF, CR or LF. Text writes each line back with CRLF, and a final
    // ending adds no empty line.
    lines.SetText("first\r\n\r\nthird\rfourth\nlast\r\n");
    EXPECT_EQ(AllOf(lines), (Lines{"first", "", "third", "fourth", "last"}));
    EXPECT_EQ(lines.Text(), "first\r\n\r\nthird\r\nfourth\r\nlast\r\n");
    EXPECT_EQ(lines.TextSize(), static_cast<std::int64_t>(lines.Text().size()));
    EXPECT_EQ(lines.Line(2), "third");
    // Line past the end gives an empty string, ReadRange clips its count, and a start past the end
    // yields nothing.
    EXPECT_EQ(lines.Line(5), "");

    Lines range;
    lines.ReadRange(3, 10, [&range](LinesView view) { range.assign(view.begin(), view.end()); });
    EXPECT_EQ(range, (Lines{"fourth", "last"}));
    lines.ReadRange(9, 1, [&range](LinesView view) { range.assign(view.begin(), view.end()); });
    EXPECT_TRUE(range.empty());

    lines.AppendSilently(Lines{"more", ""});
    lines.AppendSilently("end");
    EXPECT_EQ(lines.Size(), 8u);
    EXPECT_EQ(lines.TextSize(), static_cast<std::int64_t>(lines.Text().size()));
    lines.ClearSilently();
    EXPECT_TRUE(lines.Empty());
    EXPECT_EQ(lines.TextSize(), 0);
}

// The hooks read the list themselves, which would dead-lock were they called under its lock.
TEST(BookLines, HooksSeeTheListBeforeAndAfterEachChangeAndSilentChangesCallNone) {
    BookLines lines;
    std::vector<std::size_t> seen;
    lines.SetChangeHooks([&] { seen.push_back(lines.Size()); },
                         [&] { seen.push_back(lines.Size()); });
    lines.Append("one");
    lines.Append(Lines{"two", "three"});
    lines.Replace(0, 1, {});
    lines.Assign({"a"});
    lines.Clear();
    EXPECT_EQ(seen, (std::vector<std::size_t>{0, 1, 1, 3, 3, 2, 2, 1, 1, 0}));

    seen.clear();
    lines.AppendSilently("x");
    lines.AppendSilently(Lines{"y"});
    lines.AssignSilently({"z"});
    lines.ClearSilently();
    EXPECT_TRUE(seen.empty());
}

}  // namespace
}  // namespace vellumar
