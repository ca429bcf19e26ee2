/*
 * Checks that edits made to a book's shown, reflowed lines can be written back into the original
 * file bytes, changing only what was edited. Each test prepares a file into a ShapedBook, either
 * inline or on a background thread in chunks. The book records the chunks and the cut flag that
 * preparation reports as its shape. Edits go through ShapedBook::Edit, which changes the lines and
 * records the change in EditSpans. Splice then passes the file, the shape, the spans and a view of
 * the shown lines to SpliceEdits and returns the new bytes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "IconvText.h"
#include "platform/BookEncoding.h"
#include "platform/CodePage.h"
#include "platform/ManualDispatcher.h"
#include "textconv/EditSpans.h"
#include "textconv/ProcTextThread.h"
#include "textconv/SourceSplice.h"
#include "textconv/TextLines.h"
#include "textconv/TextPreparation.h"

namespace vellumar {
namespace {

using Lines = std::vector<std::string>;

// A book as the preparation fills it, keeping the shape it is told.
class ShapedBook final : public PreparedBook {
public:
    explicit ShapedBook(bool threaded) : threaded_(threaded) {}
    bool Threaded() const override { return threaded_; }
    std::int64_t StartOffset() const override { return 1; }
    void SetLoading(bool) override {}
    // The shape and `whole` are reset along with the lines, so a new preparation starts with no
    // chunks left from the last one, and `whole` is set only by its own last chunk.
    void ClearLines() override {
        lines.clear();
        shape = {};
        whole = false;
    }
    void AppendLines(Lines more) override { lines.insert(lines.end(), more.begin(), more.end()); }
    // Replacing all the lines empties the shape, because the chunks noted before describe lines
    // that are no longer there.
    void ReplaceLines(Lines all) override {
        lines = std::move(all);
        shape = {};
    }
    void TextChanged() override {}
    // Chunks are kept in the order they are reported, and `whole` turns true only when the chunk
    // reported is the last one; Prepare checks this at its end.
    void NoteChunk(SourceChunk chunk, bool cutLong, bool last) override {
        shape.cutLong = cutLong;
        shape.chunks.push_back(chunk);
        whole = last;
    }

    /// Replaces `removed` lines from `first` by `added`, as an edit of the screen does.
    void Edit(std::size_t first, std::size_t removed, const Lines& added) {
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(first),
                    lines.begin() + static_cast<std::ptrdiff_t>(first + removed));
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(first), added.begin(),
                     added.end());
        // SpliceEdits is given this span record, not the lines alone, to find which shown lines
        // changed and how many lines they replaced.
        edits.Add(first, removed, added.size());
    }

    Lines lines;
    SourceShape shape;
    EditSpans edits;
    bool whole = false;

private:
    bool threaded_;
};

class VectorLines final : public ShownLines {
public:
    // Keeps a reference, not a copy, so the vector must outlive this view; Splice uses it only
    // within the one call.
    explicit VectorLines(const Lines& lines) : lines_(lines) {}
    std::size_t Size() const override { return lines_.size(); }
    std::string Line(std::size_t index) const override { return lines_[index]; }

private:
    const Lines& lines_;
};

// Reads `file` as the loader does (decoded, reflowed) into a book, threaded for a large text so
// that it comes in chunks.
std::unique_ptr<ShapedBook> Prepare(const std::string& file, BookEncoding encoding) {
    const std::string text = DecodeBook(file, encoding);
    auto prep = std::make_shared<TextPreparation>();
    prep->SetReflow(true);
    prep->SetEncoding(HeldCodePage(encoding));
    // A text above the inline limit goes to the background thread, which hands it over in chunks
    // that are each reflowed on their own.
    const bool threaded = text.size() > TextPreparation::kInlineLimit;
    auto book = std::make_unique<ShapedBook>(threaded);
    if (threaded) {
        ManualDispatcher ui;
        TProcTextThread::Start(prep, true, *book, text, ui);
        // The dispatcher stands in for the UI thread: RunUntil runs posted calls until the run
        // stops, then RunPending delivers what it posted last, so every chunk has reached the book
        // before `whole` is checked.
        EXPECT_TRUE(ui.RunUntil([&] { return !prep->PrepRunning(); }));
        ui.RunPending();
    } else {
        prep->PrepareText(true, text, *book);
    }
    EXPECT_TRUE(book->whole);
    return book;
}

std::string Splice(const std::string& file, BookEncoding encoding, const ShapedBook& book) {
    const VectorLines shown(book.lines);
    SpliceResult result = SpliceEdits(file, encoding, book.shape, book.edits.Spans(), shown);
    // A non-empty error means the splice was refused; the tests that expect a refusal call
    // SpliceEdits directly instead.
    EXPECT_EQ(result.error, "");
    return result.bytes;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // Only the first occurrence is replaced, and the test fails if `from` is absent.
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

// Paragraphs hard-wrapped at about 60 bytes with `end` line ends, a tab here and there, and
// runs of blank lines between them: reflow joins and drops a great deal of it.
std::string Wrapped(int paragraphs, const std::string& end) {
    // Each paragraph is six wrapped lines and a short closing line, followed by two blank lines,
    // so reflow joins the paragraph and drops most of the blank run.
    std::string text = "A Title" + end + end;
    for (int p = 0; p < paragraphs; ++p) {
        for (int l = 0; l < 6; ++l) {
            text += "para" + std::to_string(p) + " line" + std::to_string(l) +
                    " the\tquick brown fox jumps over the lazy dog again" + end;
        }
        text += "para" + std::to_string(p) + " ends here." + end + end + end;
    }
    return text;
}

// Returns the first line that holds the needle; if no line holds it, the failure is recorded and 0
// is returned.
std::size_t LineHolding(const Lines& lines, const std::string& needle) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(needle) != std::string::npos) {
            return i;
        }
    }
    ADD_FAILURE() << needle;
    return 0;
}

TEST(EditSpansTest, EditsMergeWhenTheyTouchAndShiftTheRunsAfterThem) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::size_t>> adds;   // first, removed, added
        std::vector<std::vector<std::size_t>> spans;  // first, count, oldCount
    };
    const std::vector<Case> cases = {
        {"one", {{5, 2, 3}}, {{5, 3, 2}}},
        {"apart, later first", {{20, 1, 1}, {5, 2, 4}}, {{5, 4, 2}, {22, 1, 1}}},
        {"inside an earlier run", {{5, 2, 4}, {6, 1, 0}}, {{5, 3, 2}}},
        {"bordering", {{5, 2, 2}, {7, 1, 3}}, {{5, 5, 3}}},
        {"covering two runs", {{2, 1, 2}, {8, 1, 1}, {1, 9, 1}}, {{1, 1, 8}}},
    };
    for (const Case& c : cases) {
        EditSpans spans;
        for (const auto& add : c.adds) {
            spans.Add(add[0], add[1], add[2]);
        }
        std::vector<std::vector<std::size_t>> got;
        for (const EditSpan& span : spans.Spans()) {
            got.push_back({span.first, span.count, span.oldCount});
        }
        EXPECT_EQ(got, c.spans) << c.name;
    }
}

TEST(SourceSpliceTest, AWordEditedInAReflowedBookChangesOnlyThatWord) {
    for (const std::string end : {"\n", "\r\n"}) {
        // Large enough to come in several chunks, each reflowed on its own.
        const std::string file = Wrapped(400, end);
        auto book = Prepare(file, BookEncoding::Gbk);
        ASSERT_GT(book->shape.chunks.size(), 1u);
        // 400 paragraphs of seven file lines plus their blank lines would be far more than 1500
        // lines, so this count shows they were joined.
        ASSERT_LT(book->lines.size(), 1500u);  // the paragraphs were joined
        const std::size_t line = LineHolding(book->lines, "para321 line3");
        book->Edit(line, 1, {Replaced(book->lines[line], "para321 line3 the", "para321 line3 A")});
        // The tab after the word stays in the file, because only the changed bytes are replaced.
        EXPECT_EQ(Splice(file, BookEncoding::Gbk, *book),
                  Replaced(file, "para321 line3 the\tquick", "para321 line3 A\tquick"));
    }
}

TEST(SourceSpliceTest, EditsAcrossTheJoinsOfAParagraph) {
    const std::string file = Wrapped(3, "\n");
    struct Case {
        const char* name;
        std::string from;  // in the shown line
        std::string to;
        std::string expected;  // the file afterwards
    };
    // Reflow shows the file's line break inside a paragraph as a space; editing across that space
    // edits across the "\n", and deleting the space deletes the break. An inserted "\r\n" is
    // written with the file's own "\n" line end.
    const std::vector<Case> cases = {
        {"words on both sides of a join", "again para1 line3", "AGAIN para1 LINE3",
         Replaced(file, "again\npara1 line3", "AGAIN\npara1 LINE3")},
        {"the shown space removed", "again para1 line3", "againpara1 line3",
         Replaced(file, "again\npara1 line3", "againpara1 line3")},
        {"a line break put in", "fox jumps", "fox\r\njumps",
         Replaced(file, "para1 line0 the\tquick brown fox jumps",
                  "para1 line0 the\tquick brown fox\njumps")},
        {"a whole joined line replaced", "", "", ""},
    };
    for (const Case& c : cases) {
        auto book = Prepare(file, BookEncoding::Gbk);
        const std::size_t line = LineHolding(book->lines, "para1 line0");
        if (c.from.empty()) {
            // The paragraph is one shown line; replacing it replaces its file lines, and only
            // those.
            book->Edit(line, 1, {"new"});
            const std::size_t start = file.find("para1 line0");
            // The end is the line end after the paragraph's last line, so the blank lines that
            // follow stay in the file.
            const std::size_t stop = file.find("\n", file.find("para1 ends here."));
            EXPECT_EQ(Splice(file, BookEncoding::Gbk, *book),
                      file.substr(0, start) + "new" + file.substr(stop))
                << c.name;
            continue;
        }
        // SplitLines turns an inserted break into two shown lines, as an edit of the screen would
        // give.
        book->Edit(line, 1, SplitLines(Replaced(book->lines[line], c.from, c.to)));
        EXPECT_EQ(Splice(file, BookEncoding::Gbk, *book), c.expected) << c.name;
    }
}

TEST(SourceSpliceTest, ChineseLinesJoinedWithoutASpaceKeepTheirBreak) {
    // With GBK as the running page, these lines are read as double-byte text, which reflow joins
    // with nothing in between.
    CodePage::SetRunning(936);
    // Each file line is 70 bytes of GBK: full lines that reflow joins with nothing between.
    std::string utf8;
    for (int i = 0; i < 4; ++i) {
        utf8 += "床前明月光疑是地上霜举头望明月低头思故乡白日依山尽黄河入海流欲穷千里目\r\n";
    }
    utf8 += "完\r\n";
    const std::string file = test::IconvText(utf8, "GBK");
    ASSERT_FALSE(file.empty());
    // The seam is the end of the first file line, its CRLF and the start of the second, which
    // appear in the shown line as "千里目床前".
    const std::string seam = test::IconvText("千里目\r\n床前", "GBK");
    struct Case {
        const char* name;
        std::string to;  // replaces "千里目床前" as shown
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"one character each side", "千里眼床后",
         Replaced(file, seam, test::IconvText("千里眼\r\n床后", "GBK"))},
        {"the whole seam replaced", "一二",
         Replaced(file, seam, test::IconvText("一二\r\n", "GBK"))},
    };
    for (const Case& c : cases) {
        auto book = Prepare(file, BookEncoding::Gbk);
        ASSERT_EQ(book->lines.size(), 2u);  // four lines joined, then the last one
        book->Edit(0, 1,
                   {Replaced(book->lines[0], test::IconvText("千里目床前", "GBK"),
                             test::IconvText(c.to, "GBK"))});
        EXPECT_EQ(Splice(file, BookEncoding::Gbk, *book), c.expected) << c.name;
    }
}

// A line of more than 1023 bytes is shown as its pieces joined with nothing between them; an
// edit across the place it was cut changes only what it changed.
TEST(SourceSpliceTest, AnEditAcrossTheCutOfALongLine) {
    std::string words;
    while (words.size() < 2500) {
        words += "the letter had already gone ";
    }
    const std::string file = "Title\n" + words + "\n" + Wrapped(2, "\n");
    auto book = Prepare(file, BookEncoding::Gbk);
    ASSERT_EQ(book->lines[1] + book->lines[2], words);
    // The word the first cut fell in, and the ones around it.
    const std::string around = words.substr(1010, 26);
    book->Edit(1, 1, {Replaced(book->lines[1], around, "[edited]")});
    EXPECT_EQ(Splice(file, BookEncoding::Gbk, *book), Replaced(file, around, "[edited]"));
}

TEST(SourceSpliceTest, AUtf16BookKeepsEveryLineItsEditDoesNotReach) {
    const std::string utf8 = Wrapped(3, "\r\n");
    // The FF FE mark comes first, then UTF-16LE; the result must keep the mark, and every line the
    // edit does not touch must keep its exact UTF-16 bytes.
    const std::string file = "\xFF\xFE" + test::IconvText(utf8, "UTF-16LE");
    auto book = Prepare(file, BookEncoding::Utf16Le);
    const std::size_t line = LineHolding(book->lines, "para2 line1");
    book->Edit(line, 1, {Replaced(book->lines[line], "para2 line1 the", "para2 line1 ein")});
    EXPECT_EQ(Splice(file, BookEncoding::Utf16Le, *book),
              "\xFF\xFE" + test::IconvText(Replaced(utf8, "para2 line1 the", "para2 line1 ein"),
                                           "UTF-16LE"));
}

TEST(SourceSpliceTest, AFileThatChangedOutsideTheEditIsRefused) {
    const std::string file = Wrapped(3, "\n");
    auto book = Prepare(file, BookEncoding::Gbk);
    book->Edit(0, 1, {"A Heading"});
    const std::string changed = Replaced(file, "para2 line4", "para2 LINE4");
    const VectorLines shown(book->lines);
    // The file differs from the prepared text outside the edited title, so the splice is refused
    // with an error and no bytes.
    SpliceResult result =
        SpliceEdits(changed, BookEncoding::Gbk, book->shape, book->edits.Spans(), shown);
    EXPECT_NE(result.error, "");
    EXPECT_EQ(result.bytes, "");
    // Nor is the text of a book another preparation made.
    book->shape.chunks.front().reflowed = false;
    EXPECT_NE(SpliceEdits(file, BookEncoding::Gbk, book->shape, book->edits.Spans(), shown).error,
              "");
}

}  // namespace
}  // namespace vellumar
