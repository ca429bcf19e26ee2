/*
 * Tests how FileListState loads a book from disk, through a type-code converter or out of an
 * archive, as reported by LoadedLength and LoadedText. LoadedLength is the byte count on success
 * and 0 for an empty file. A failure gives a negative code, which the tests check as -1, -2, -3
 * and FileLoader::kTooLarge. LoadedText may be longer than the count, so Load cuts it to
 * LoadedLength bytes. ScriptedDialogs records messages and prompts and gives scripted answers, so
 * the tests can check what the user would have been told or asked. temp is the folder the
 * FileListState unpacks into.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <new>
#include <string>

#include "ArchiveFixture.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "browser/ArchiveBrowser.h"
#include "browser/FileListState.h"

namespace vellumar {
namespace {

using testing::TempDir;
using testing::WriteZip;

class FileLoaderTest : public ::testing::Test {
protected:
    // A limit of 0 reads the whole file, and a positive limit caps the bytes read. force makes an
    // archive member be extracted again. A zero or negative length yields an empty string.
    std::string Load(const std::string& path, std::int64_t limit = 0, bool force = false) {
        list.LoadFile(QString::fromStdString(path), limit, force);
        const std::int64_t length = list.LoadedLength();
        return length > 0 ? list.LoadedText().substr(0, static_cast<std::size_t>(length))
                          : std::string();
    }
    std::string At(const std::string& relative) const { return (dir.Path() / relative).string(); }

    TempDir dir;
    TempDir temp;
    testing::ScriptedDialogs dialogs;
    // This is declared after temp, so temp's path exists when the FileListState is built from it.
    FileListState list{temp.Path().string()};
};

TEST_F(FileLoaderTest, TextFilesAreReadUpToTheLimit) {
    dir.Write("a.txt", "abcdefghij");
    struct Case {
        std::int64_t limit;
        const char* text;
    };
    // A limit of 0 reads all 10 bytes, 4 reads "abcd", and 100 reads the whole file with a length
    // of 10, not 100.
    for (const Case& c : {Case{0, "abcdefghij"}, Case{4, "abcd"}, Case{100, "abcdefghij"}}) {
        SCOPED_TRACE(c.limit);
        EXPECT_EQ(Load(At("a.txt"), c.limit), c.text);
        EXPECT_EQ(list.LoadedLength(), static_cast<std::int64_t>(std::strlen(c.text)));
    }
}

TEST_F(FileLoaderTest, NamedPipesAreRefusedWithoutWaitingForAWriter) {
    // A named pipe with no writer blocks a reader that opens it normally, so this test would hang
    // rather than fail if the loader opened it like a file. Both the plain text path (TXT) and the
    // converter path (HTM) return -2.
    ASSERT_EQ(::mkfifo(At("pipe.txt").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(At("pipe.htm").c_str(), 0600), 0);
    list.SetTypeCodeLookup(
        [](const std::string& name) { return name.ends_with(".htm") ? "HTM" : "TXT"; });
    EXPECT_EQ(Load(At("pipe.txt")), "");
    EXPECT_EQ(list.LoadedLength(), -2);
    Load(At("pipe.htm"));
    EXPECT_EQ(list.LoadedLength(), -2);
}

// A failed load must not look like an empty book: the reader would lose the text on screen.
TEST_F(FileLoaderTest, AnEmptyFileLoadsAsNothingAndAFailureAsANegativeCount) {
    dir.Write("empty.txt", "");
    Load(At("empty.txt"));
    // An empty file gives 0, while a missing one gives a negative count, so callers can tell the
    // two apart.
    EXPECT_EQ(list.LoadedLength(), 0);
    Load(At("missing.txt"));
    EXPECT_LT(list.LoadedLength(), 0);
}

TEST_F(FileLoaderTest, TypeCodesDecideHowAFileIsRead) {
    dir.Write("a.xyz", "unknown type");
    dir.Write("a.doc", "word file");
    dir.Write("page.htm", "<p>Hello</p>");
    // The .htm code is returned in lower case so the test can show it is upper-cased before use.
    // a.xyz gets an empty code, which yields -3, and DOC has no plug-in, which yields -1.
    list.SetTypeCodeLookup([](const std::string& name) -> std::string {
        if (name.ends_with(".doc")) {
            return "DOC";
        }
        return name.ends_with(".htm") ? "htm" : (name.ends_with(".txt") ? "TXT" : "");
    });
    struct Case {
        const char* what;
        std::string path;
        std::int64_t length;
    };
    const Case cases[] = {
        {"no row for the extension", At("a.xyz"), -3},
        {"plug-in missing", At("a.doc"), -1},
        {"converted, code upper-cased", At("page.htm"), 7},
        {"converter cannot open the file", At("gone.htm"), -2},
        {"text file missing", At("gone.txt"), -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.path);
        EXPECT_EQ(list.LoadedLength(), c.length);
    }
    // The password is set first so the test can see which failures clear it.
    list.Archives().SetArchivePassword("kept");
    // The converter turns "<p>Hello</p>" into "Hello\r\n", which is the 7 bytes expected for
    // page.htm above.
    EXPECT_EQ(Load(At("page.htm")), "Hello\r\n");
    Load(At("gone.htm"));
    // Only a text file that cannot be opened forgets the archive password.
    EXPECT_EQ(list.Archives().ArchivePassword(), "kept");
    // The missing text file clears the remembered password to "", while the missing converted file
    // left it alone.
    Load(At("gone.txt"));
    EXPECT_EQ(list.Archives().ArchivePassword(), "");
}

TEST_F(FileLoaderTest, MembersAreExtractedOnceAndReadLikeDiskFiles) {
    // A '|' separates the archive path from the member path. The directory is set to the archive
    // first, so its members can be resolved.
    WriteZip(At("a.zip"), {{"sub/y.txt", "inner text"}, {"page.html", "<h1>Title</h1>"}});
    list.SetDirectory(QString::fromStdString(At("a.zip") + "|"));
    EXPECT_EQ(Load(At("a.zip") + "|sub/y.txt", 5), "inner");
    EXPECT_EQ(Load(At("a.zip") + "|sub/y.txt"), "inner text");
    // After a 5-byte preview and one whole read, the count is 1. The forced load then raises it to
    // 2, so force always extracts afresh.
    EXPECT_EQ(list.Archives().ExtractionCount(), 1);
    EXPECT_EQ(Load(At("a.zip") + "|sub/y.txt", 0, true), "inner text");
    EXPECT_EQ(list.Archives().ExtractionCount(), 2);
    EXPECT_EQ(Load(At("a.zip") + "|page.html"), "Title\r\n");
    // A missing member gives -2 and shows no message, as the empty message list confirms.
    EXPECT_EQ(Load(At("a.zip") + "|sub/none.txt"), "");
    EXPECT_EQ(list.LoadedLength(), -2);
    EXPECT_TRUE(dialogs.messages.empty());
}

// A large book is read on from its head by whoever prepares it; whatever cannot be read in
// parts (a converted document, an archive member) is read whole, with nothing left to read.
TEST_F(FileLoaderTest, AHeadLeavesTheRestOfAPlainFileToBeReadOn) {
    std::string book;
    // The book grows past 100000 bytes of "line N\r\n" text, far more than the 4096-byte head.
    for (int i = 0; book.size() < 100000; ++i) {
        book += "line " + std::to_string(i) + "\r\n";
    }
    dir.Write("book.txt", book);
    dir.Write("page.htm", "<p>Hello</p>");
    WriteZip(At("a.zip"), {{"y.txt", book}});
    list.SetTypeCodeLookup([](const std::string& name) -> std::string {
        return name.ends_with(".htm") ? "HTM" : "TXT";
    });

    // The head is exactly 4096 bytes. TakeRest hands over once a reader that fills a buffer and
    // returns the number of bytes read, ending with 0. A second call gets nothing.
    list.LoadFileHead(QString::fromStdString(At("book.txt")), 4096, false);
    ASSERT_EQ(list.LoadedLength(), 4096);
    std::string read = list.TakeLoadedText();
    auto rest = list.TakeRest();
    ASSERT_TRUE(rest);
    EXPECT_FALSE(list.TakeRest()) << "handed over once";
    // The odd block size makes reads end in the middle of lines. Head plus rest must still equal
    // the book byte for byte.
    char block[777];
    while (const std::size_t got = rest(block, sizeof block)) {
        read.append(block, got);
    }
    // Comparing with EXPECT_TRUE prints only the size on failure, not two texts of 100 KB.
    EXPECT_TRUE(read == book) << read.size() << " bytes";

    struct Case {
        const char* what;
        std::string path;
        std::string text;
    };
    const Case whole[] = {
        {"a file no longer than its head", At("book.txt"), book},
        {"a converted document", At("page.htm"), "Hello\r\n"},
        {"an archive member", At("a.zip") + "|y.txt", book},
    };
    list.SetDirectory(QString::fromStdString(At("a.zip") + "|"));
    for (const Case& c : whole) {
        SCOPED_TRACE(c.what);
        // A 1 MiB head exceeds every file here, so each is read whole and no rest is offered.
        list.LoadFileHead(QString::fromStdString(c.path), std::int64_t{1} << 20, false);
        ASSERT_GT(list.LoadedLength(), 0);
        EXPECT_TRUE(list.LoadedText().substr(0, static_cast<std::size_t>(list.LoadedLength())) ==
                    c.text);
        EXPECT_FALSE(list.TakeRest());
    }
    // A missing file gives -2 and offers no rest either.
    list.LoadFileHead(QString::fromStdString(At("gone.txt")), 4096, false);
    EXPECT_EQ(list.LoadedLength(), -2);
    EXPECT_FALSE(list.TakeRest());
}

TEST_F(FileLoaderTest, APreviewOfAHugeMemberUnpacksNothingToDisk) {
    // The member is 10 MiB of zeros. With the limits set on the next line, a whole read is refused
    // while a 4096-byte preview is allowed.
    WriteZip(At("bomb.zip"), {{"zeros.txt", std::string(10 << 20, '0')}});
    list.Archives().SetLimits({1 << 20, 1 << 30, {}});
    list.SetDirectory(QString::fromStdString(At("bomb.zip") + "|"));
    // The preview streams the first 4096 bytes straight from the archive, so the extraction count
    // stays 0 and no file appears in temp.
    EXPECT_EQ(Load(At("bomb.zip") + "|zeros.txt", 4096), std::string(4096, '0'));
    EXPECT_EQ(list.Archives().ExtractionCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "zeros.txt"));
    EXPECT_TRUE(dialogs.messages.empty());

    // Reading it whole is refused, with a message rather than a blank page.
    EXPECT_EQ(Load(At("bomb.zip") + "|zeros.txt"), "");
    EXPECT_EQ(list.LoadedLength(), -2);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].text.find("Cannot unpack zeros.txt"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "zeros.txt"));
}

TEST_F(FileLoaderTest, ADecryptedCopyIsRemovedOnceRead) {
    // The zip is encrypted with "right". The scripted answer supplies that password at the first
    // prompt, and the decrypted copy is gone from both temp and the Register once read.
    WriteZip(At("locked.zip"), {{"secret.txt", "hidden words"}}, "right");
    list.SetDirectory(QString::fromStdString(At("locked.zip") + "|"));
    dialogs.textAnswers = {std::string("right")};
    EXPECT_EQ(Load(At("locked.zip") + "|secret.txt"), "hidden words");
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "secret.txt"));
    EXPECT_EQ(list.Archives().Register().Find("secret.txt"), nullptr);
    // The remembered password opens it again, and again nothing stays behind.
    EXPECT_EQ(Load(At("locked.zip") + "|secret.txt"), "hidden words");
    EXPECT_EQ(Load(At("locked.zip") + "|secret.txt", 6), "hidden");
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "secret.txt"));
    // Both later loads, whole and 6-byte preview, use the remembered password, so only one prompt
    // was ever shown.
    EXPECT_EQ(dialogs.prompts.size(), 1u);
}

TEST_F(FileLoaderTest, ABarInADiskFileNameIsPartOfTheName) {
    dir.Write("a|b.txt", "bar in the name");
    dir.Write("c.zip|d.txt", "not inside an archive");
    // With no archive directory set, both names load as plain disk files, bar included.
    EXPECT_EQ(Load(At("a|b.txt")), "bar in the name");
    EXPECT_EQ(Load(At("c.zip|d.txt")), "not inside an archive");
    WriteZip(At("e.zip"), {{"f|g.txt", "bar in a member"}});
    list.SetDirectory(QString::fromStdString(At("e.zip") + "|"));
    // Inside e.zip, the bar after the archive path separates the member, and the member's own bar
    // stays part of its name.
    EXPECT_EQ(Load(At("e.zip") + "|f|g.txt"), "bar in a member");
}

TEST_F(FileLoaderTest, ABookThatCannotFitInMemoryIsRefusedWithAMessage) {
    dir.Write("book.txt", std::string(2000, 'x'));
    // The 1000-byte budget is below the 2000-byte book. Whole and head reads alike give kTooLarge,
    // empty text, no rest and exactly one message.
    list.SetMemoryBudget([] { return std::int64_t{1000}; });
    struct Case {
        const char* what;
        bool head;
    };
    for (const Case& c : {Case{"read whole", false}, Case{"read from its head on", true}}) {
        SCOPED_TRACE(c.what);
        dialogs.messages.clear();
        if (c.head) {
            list.LoadFileHead(QString::fromStdString(At("book.txt")), 100, false);
            EXPECT_FALSE(list.TakeRest());
        } else {
            Load(At("book.txt"));
        }
        EXPECT_EQ(list.LoadedLength(), FileLoader::kTooLarge);
        EXPECT_TRUE(list.LoadedText().empty());
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_NE(
            dialogs.messages[0].text.find("book.txt is too large to open: it needs about 1 MB"),
            std::string::npos)
            << dialogs.messages[0].text;
    }
    // A preview reads only its first bytes, which fit.
    dialogs.messages.clear();
    // A 10-byte preview fits the budget, so it loads with no message.
    EXPECT_EQ(Load(At("book.txt"), 10), std::string(10, 'x'));
    EXPECT_TRUE(dialogs.messages.empty());

    // Memory that runs out while the book is read ends the load, not the program.
    list.SetMemoryBudget([]() -> std::int64_t { throw std::bad_alloc(); });
    for (const Case& c : {Case{"read whole", false}, Case{"read from its head on", true}}) {
        SCOPED_TRACE(c.what);
        dialogs.messages.clear();
        if (c.head) {
            list.LoadFileHead(QString::fromStdString(At("book.txt")), 100, false);
        } else {
            Load(At("book.txt"));
        }
        EXPECT_EQ(list.LoadedLength(), FileLoader::kTooLarge);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_NE(dialogs.messages[0].text.find("Not enough memory to open"), std::string::npos);
    }
}

}  // namespace
}  // namespace vellumar
