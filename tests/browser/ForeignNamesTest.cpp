// Books named in GBK or Big5 on a UTF-8 system: their names are not UTF-8, yet they must be
// listed readably and open, in folders and in archives alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ArchiveFixture.h"
#include "FileListCaptions.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "browser/FileListState.h"
#include "platform/qt/PathText.h"

namespace vellumar {
namespace {

using testing::Captions;
using testing::TempDir;
using testing::WriteZip;

// PathText turns name bytes into a QString, and PathBytes must give back every byte unchanged.
// That includes invalid, truncated, over-long and surrogate sequences, and a real character from
// the range used to carry bytes that do not decode.
TEST(PathTextTest, EveryByteOfANameSurvivesTheWayThroughAQString) {
    const std::string cases[] = {
        "/books/plain.txt",
        "/books/\xE4\xB8\xAD\xE6\x96\x87.txt",  // UTF-8
        "/books/\xD6\xD0\xCE\xC4.txt",          // GBK
        "/books/\xA4\xA4\xA4\xE5.txt",          // Big5
        "\xFF\xFE\x80 lone bytes",
        "\xEF\x9E\x80 a valid character in the escape range",
        "\xE4\xB8 cut short",
        "\xC0\x80 over-long, \xED\xA0\x80 surrogate",
        "\xF0\x9F\x93\x96 outside the basic plane",
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(PathBytes(PathText(bytes)), bytes);
    }
    // Valid UTF-8 gives the same QString as fromUtf8, so only bytes that do not decode are carried
    // specially.
    EXPECT_EQ(PathText("/books/\xE4\xB8\xAD.txt"), QString::fromUtf8("/books/\xE4\xB8\xAD.txt"));
    // DisplayName decodes a GBK name for display and leaves a UTF-8 name as it is. The caption
    // shown can therefore differ from the PathText of the same bytes.
    EXPECT_EQ(DisplayName("\xD6\xD0\xCE\xC4.txt"),
              QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87.txt"));
    EXPECT_EQ(DisplayName("\xE4\xB8\xAD.txt"), QString::fromUtf8("\xE4\xB8\xAD.txt"));
}

class ForeignNamesTest : public ::testing::Test {
protected:
    // The folder, the book and the zip member are all created from raw byte names, so nothing is
    // re-encoded on the way to disk.
    void SetUp() override {
        folder = books.Path().string() + "/" + kGbkFolder;
        std::filesystem::create_directories(folder);
        books.Write(std::string(kGbkFolder) + "/" + kGbkBook, "a book named in GBK");
        WriteZip(folder + "/" + kGbkZip, {{std::string(kGbkBook), "a member named in GBK"}});
    }

    // "书", "中文.txt" and "啊.zip" in GBK.
    static constexpr const char* kGbkFolder = "\xCA\xE9";
    static constexpr const char* kGbkBook = "\xD6\xD0\xCE\xC4.txt";
    static constexpr const char* kGbkZip = "\xB0\xA1.zip";
    // This is the caption expected for kGbkBook, used to find the book's row.
    const QString shownBook = QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87.txt");

    // This returns -1 when the caption is not listed.
    int RowOf(const QString& caption) const {
        return static_cast<int>(Captions(list).indexOf(caption));
    }
    // The entry's Path() is loaded, not its caption, because only the path keeps the bytes on
    // disk.
    std::string Load(const FileEntry& entry) {
        list.LoadFile(entry.Path(), 0, false);
        return list.LoadedText().substr(0, static_cast<std::size_t>(list.LoadedLength()));
    }

    TempDir books;
    TempDir temp;
    testing::ScriptedDialogs dialogs;
    FileListState list{temp.Path().string()};
    std::string folder;
};

TEST_F(ForeignNamesTest, AFolderListsTheNamesReadableAndOpensTheFilesByTheirBytes) {
    list.SetDirectory(PathText(folder));
    // The directory keeps the raw bytes and gains a trailing slash.
    ASSERT_EQ(PathBytes(list.Directory()), folder + "/");
    const int row = RowOf(shownBook);
    ASSERT_GE(row, 0) << Captions(list).join(",").toStdString();
    const FileEntry& book = list.Entries()[static_cast<std::size_t>(row)];
    // The path converts back to the exact bytes on disk, although the caption shown differs from
    // them.
    EXPECT_EQ(PathBytes(book.Path()), folder + "/" + kGbkBook);
    EXPECT_EQ(Load(book), "a book named in GBK");
    EXPECT_GE(RowOf(QString::fromUtf8("\xE5\x95\x8A.zip")), 0);

    // Going up selects the folder the user came from, though its caption is not its bytes.
    list.OneLevelUp();
    ASSERT_EQ(PathBytes(list.Directory()), books.Path().string() + "/");
    // After OneLevelUp, FocusRow points at the folder entry just left, matched by its bytes and
    // not by its caption.
    ASSERT_GE(list.FocusRow(), 0);
    EXPECT_EQ(list.Entries()[static_cast<std::size_t>(list.FocusRow())].caption,
              QString::fromUtf8("\xE4\xB9\xA6"));
}

TEST_F(ForeignNamesTest, AnArchiveInAForeignNamedFolderOpensItsForeignNamedMember) {
    // The archive path ends with "|" to list its members, and the member caption is decoded for
    // display in the same way as a file on disk.
    list.SetDirectory(PathText(folder + "/" + kGbkZip + "|"));
    ASSERT_EQ(PathBytes(list.Directory()), folder + "/" + kGbkZip + "|");
    const int row = RowOf(shownBook);
    ASSERT_GE(row, 0) << Captions(list).join(",").toStdString();
    EXPECT_EQ(Load(list.Entries()[static_cast<std::size_t>(row)]), "a member named in GBK");
    // No message means the member was found and read without error.
    EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
}  // namespace vellumar
