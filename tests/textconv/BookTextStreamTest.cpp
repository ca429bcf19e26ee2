#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "IconvText.h"
#include "TempDir.h"
#include "TestBook.h"
#include "platform/ManualDispatcher.h"
#include "textconv/BookDecoding.h"
#include "textconv/ProcTextThread.h"
#include "textconv/TextLines.h"
#include "textconv/TextPreparation.h"

namespace vellumar {
namespace {

using test::IconvText;
using testing::TestBook;

// A file read the way a disk gives it: `head` first, then reads of at most `step` bytes
// (shorter than asked, so that reads end inside characters, units and CR LF pairs).
struct FakeFile {
    std::string bytes;
    std::size_t head;
    std::size_t step;

    std::unique_ptr<BookTextStream> Stream(std::optional<BookEncoding> chosen = std::nullopt) {
        auto at = std::make_shared<std::size_t>(std::min(head, bytes.size()));
        ReadMore more = [this, at](char* into, std::size_t most) {
            const std::size_t got = std::min({most, step, bytes.size() - *at});
            std::copy_n(bytes.data() + *at, got, into);
            *at += got;
            return got;
        };
        return std::make_unique<BookTextStream>(bytes.substr(0, *at), std::move(more), chosen,
                                                *CodePage::ForNumber(936));
    }
};

std::vector<std::string> Pieces(BookTextStream& stream) {
    std::vector<std::string> pieces;
    std::string piece;
    while (stream.Next(piece)) {
        pieces.push_back(piece);
    }
    return pieces;
}

// Lines of mixed scripts with every kind of line break, long enough for several pieces.
std::string MixedText(std::size_t bytes) {
    const std::string lines[] = {
        "\xE4\xB8\xAD\xE5\x9B\xBD\xE4\xBA\xBA \xF0\x9F\x98\x80 Lo\xC3\xAF"
        "c\r\n",
        "plain\n", "cr only\r", "\r\n", "\xE2\x82\xAC\xE2\x82\xAC\r\n"};
    std::string text;
    for (std::size_t i = 0; text.size() < bytes; ++i) {
        text += lines[i % std::size(lines)];
    }
    return text;
}

// The pieces of every form are the whole file's text cut after line breaks, however the reads
// fall; the form found is the one detection finds on the whole file.
TEST(BookTextStreamTest, PiecesEndAtLineBreaksAndMakeUpTheWholeText) {
    const std::string text = MixedText(BookTextStream::kPieceBytes * 4 + 12345);
    const std::string gbkText = "\xE4\xB8\xAD\xE5\x9B\xBD\r\nabc\rdef\n";
    std::string gbk;
    while (gbk.size() < BookTextStream::kPieceBytes * 4 + 100) {
        gbk += IconvText(gbkText, "GBK");
    }
    struct Case {
        const char* name;
        std::string file;
    };
    const Case cases[] = {
        {"UTF-8", text},
        {"UTF-16LE with mark", "\xFF\xFE" + IconvText(text, "UTF-16LE")},
        {"UTF-16BE", IconvText(text, "UTF-16BE")},
        {"GB18030", IconvText(text, "GB18030")},
        {"GBK", gbk},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.file.empty()) << c.name;
        const DecodedBook whole = DecodeBookFile(c.file, std::nullopt, *CodePage::ForNumber(936));
        FakeFile file{c.file, 4097, 999983};
        auto stream = file.Stream();
        EXPECT_EQ(BookEncodingName(stream->Encoding()), BookEncodingName(whole.encoding)) << c.name;
        const std::vector<std::string> pieces = Pieces(*stream);
        ASSERT_GT(pieces.size(), 2u) << c.name;
        std::string joined;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const char end = pieces[i].back();
            if (i + 1 < pieces.size()) {
                EXPECT_TRUE(end == '\n' || end == '\r') << c.name << " piece " << i;
                // A piece never ends between the CR and the LF of one break.
                EXPECT_FALSE(end == '\r' && pieces[i + 1].front() == '\n') << c.name << i;
            }
            joined += pieces[i];
        }
        // Compared whole but not printed: the text is megabytes.
        EXPECT_TRUE(joined == whole.text)
            << c.name << ": " << joined.size() << " bytes, not " << whole.text.size();
    }
}

// Detection reads on past a short head until it has what it looks at: here the first byte
// outside ASCII comes after half a megabyte.
TEST(BookTextStreamTest, DetectionReadsOnAsFarAsItLooks) {
    std::string ascii;
    while (ascii.size() < 512 * 1024) {
        ascii += "a line of plain ASCII text\r\n";
    }
    FakeFile file{ascii + "\xE4\xB8\xAD\xE5\x9B\xBD\r\n" + ascii, 1000, 4096};
    auto stream = file.Stream();
    EXPECT_EQ(stream->Encoding(), BookEncoding::Utf8);
    // What it read ahead does not make the first piece, and so the first screen, wait.
    const std::vector<std::string> pieces = Pieces(*stream);
    ASSERT_FALSE(pieces.empty());
    EXPECT_LE(pieces.front().size(), BookTextStream::kReadBytes);
    std::string joined;
    for (const std::string& piece : pieces) {
        joined += piece;
    }
    EXPECT_TRUE(joined == file.bytes);
    // A choice is taken as it is.
    FakeFile chosen{file.bytes, 1000, 4096};
    EXPECT_EQ(chosen.Stream(BookEncoding::Big5)->Encoding(), BookEncoding::Big5);
    // A file that is only its head, and an empty one.
    FakeFile small{"abc\r\ndef", 100, 10};
    EXPECT_EQ(Pieces(*small.Stream()), std::vector<std::string>{"abc\r\ndef"});
    FakeFile empty{"", 100, 10};
    EXPECT_TRUE(Pieces(*empty.Stream()).empty());
}

// One line longer than a piece comes in one piece, not cut where a read ended.
TEST(BookTextStreamTest, ALineLongerThanAPieceComesWhole) {
    const std::string line(BookTextStream::kPieceBytes + 5000, 'x');
    FakeFile file{line + "\r\nnext\r\n", 100, 65536};
    auto stream = file.Stream();
    const std::vector<std::string> pieces = Pieces(*stream);
    ASSERT_FALSE(pieces.empty());
    EXPECT_TRUE(pieces[0].starts_with(line + "\r\n")) << pieces[0].size() << " bytes";
    std::string joined;
    for (const std::string& piece : pieces) {
        joined += piece;
    }
    EXPECT_TRUE(joined == file.bytes);
}

// A book prepared from its file gives the lines preparing the whole text gives, and keeps no
// copy of its text: a change of decoding reads the file again.
TEST(BookTextStreamTest, APreparedFileBookReadsItsRawTextAgainFromTheFile) {
    testing::TempDir dir;
    std::string text = MixedText(BookTextStream::kPieceBytes + 300000);
    text += std::string(3000, 'y') + "\r\n";  // cut into pieces of 1023 bytes
    text += std::string("a\tb\0c\r\n", 7);    // control bytes cleaned
    const std::string file = IconvText(text, "UTF-16LE");
    const std::string path = dir.Write("book.txt", file).string();

    auto expected = std::make_shared<TextPreparation>();
    expected->SetReflow(false);
    expected->SetEncoding(CodePage::Utf8());
    TestBook wholeBook(false, 1);
    expected->PrepareText(true, DecodeBook(file, BookEncoding::Utf16Le), wholeBook);

    auto prep = std::make_shared<TextPreparation>();
    prep->SetReflow(false);
    prep->SetEncoding(CodePage::Utf8());
    TestBook book(true, 1);
    ManualDispatcher ui;
    FakeFile fake{file, 4096, 100001};
    TProcTextThread::StartStream(prep, book, fake.Stream(), path, ui);
    ASSERT_TRUE(ui.RunUntil([&] { return !prep->PrepRunning(); }, 60000));
    ui.RunPending();
    EXPECT_FALSE(book.offThreadCall);
    EXPECT_FALSE(book.Loading());
    EXPECT_EQ(book.resets, 1);
    const auto lines = book.AllLines();
    const auto wholeLines = wholeBook.AllLines();
    ASSERT_EQ(lines.size(), wholeLines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i], wholeLines[i]) << "line " << i;
    }

    const std::shared_ptr<const std::string> raw = prep->RawText();
    EXPECT_TRUE(*raw == *expected->RawText()) << raw->size() << " bytes";
    EXPECT_EQ(prep->RawText(), raw) << "one text while it is held";

    prep->RedecodeText(ConversionType::None, book);
    expected->RedecodeText(ConversionType::None, wholeBook);
    EXPECT_TRUE(book.AllLines() == wholeBook.AllLines());
}

// A stream stopped half way keeps no raw text, neither its file nor the book before.
TEST(BookTextStreamTest, AStoppedStreamKeepsNoRawText) {
    auto prep = std::make_shared<TextPreparation>();
    TestBook previous(false, 1);
    prep->PrepareText(true, "previous book\r\n", previous);
    testing::TempDir dir;
    const std::string text = MixedText(BookTextStream::kPieceBytes * 3);
    const std::string path = dir.Write("book.txt", text).string();
    TestBook book(true, 1);
    ManualDispatcher ui;
    FakeFile fake{text, 4096, 100001};
    TProcTextThread::StartStream(prep, book, fake.Stream(), path, ui);
    prep->StopPreparation();
    ui.RunPending();
    EXPECT_FALSE(prep->PrepRunning());
    EXPECT_TRUE(prep->RawText()->empty()) << prep->RawText()->size() << " bytes";
}

}  // namespace
}  // namespace vellumar
