/*
 * Tests how file lists cross the clipboard. MakeFileClipData writes one list as a URI list, the
 * GNOME and KDE markers and plain text. ReadFileClipData reads back what this program or another
 * file manager put there, keeping only local files and the copy or cut effect. The last test goes
 * through the real system clipboard and then clears it.
 */
#include "fileops/FileClipboard.h"

#include <gtest/gtest.h>

#include <QMimeData>
#include <QUrl>

namespace vellumar {
namespace {

TEST(FileClipboardTest, WritesTheDesktopsFormatsForCopyAndCut) {
    struct Case {
        ClipEffect effect;
        QByteArray gnome;
        QByteArray kde;
    };
    // The GNOME format is the effect word, then the URIs on their own lines with no closing
    // newline. KDE marks a cut with "1" and a copy with "0".
    const Case cases[] = {
        {ClipEffect::Copy, "copy\nfile:///books/a.txt\nfile:///books/my%20book.txt", "0"},
        {ClipEffect::Cut, "cut\nfile:///books/a.txt\nfile:///books/my%20book.txt", "1"},
    };
    for (const Case& c : cases) {
        const auto data = MakeFileClipData({{"/books/a.txt", "/books/my book.txt"}, c.effect});
        // The URI list ends every line, the last one included, with CRLF, and the space becomes
        // %20.
        EXPECT_EQ(data->data("text/uri-list"),
                  "file:///books/a.txt\r\nfile:///books/my%20book.txt\r\n");
        EXPECT_EQ(data->data("x-special/gnome-copied-files"), c.gnome);
        EXPECT_EQ(data->data("application/x-kde-cutselection"), c.kde);
        EXPECT_EQ(data->text(), "/books/a.txt\n/books/my book.txt");

        // Reading the data just written gives back the same paths and effect.
        const ClipFileList back = ReadFileClipData(*data);
        EXPECT_EQ(back.paths, (std::vector<std::string>{"/books/a.txt", "/books/my book.txt"}));
        EXPECT_EQ(back.effect, c.effect);
    }
}

TEST(FileClipboardTest, ReadsWhatOtherProgramsPutThereAndKeepsOnlyLocalFiles) {
    QMimeData kdeCut;
    // Only file URLs without a host are kept, so the https entry and the one on another host are
    // dropped. A non-ASCII path made with fromLocalFile comes back unchanged.
    kdeCut.setUrls({QUrl("file:///a/x.txt"), QUrl("https://example.org/y.txt"),
                    QUrl("file://otherhost/z.txt"), QUrl::fromLocalFile("/a/中文.txt")});
    kdeCut.setData("application/x-kde-cutselection", "1");
    const ClipFileList kde = ReadFileClipData(kdeCut);
    EXPECT_EQ(kde.effect, ClipEffect::Cut);
    EXPECT_EQ(kde.paths, (std::vector<std::string>{"/a/x.txt", "/a/中文.txt"}));

    QMimeData gnomeOnly;
    // The GNOME format alone is enough to read both the paths and the cut.
    gnomeOnly.setData("x-special/gnome-copied-files", "cut\nfile:///a/b.txt\n");
    const ClipFileList gnome = ReadFileClipData(gnomeOnly);
    EXPECT_EQ(gnome.effect, ClipEffect::Cut);
    EXPECT_EQ(gnome.paths, std::vector<std::string>{"/a/b.txt"});

    QMimeData plainUris;
    plainUris.setUrls({QUrl("file:///a/c.txt")});
    // URIs with no cut marker are read as a copy.
    EXPECT_EQ(ReadFileClipData(plainUris).effect, ClipEffect::Copy);

    QMimeData text;
    text.setText("/a/not-a-file-list.txt");
    // Plain text that is only a path, without the marker line, gives no files.
    EXPECT_TRUE(ReadFileClipData(text).paths.empty());
}

// GNOME's file managers of the 3.30 to 43 years put a file list into plain text only.
TEST(FileClipboardTest, ReadsTheOlderGnomeFileListInPlainText) {
    struct Case {
        const char* what;
        QByteArray text;
        bool withUriList;
        ClipEffect effect;
        std::vector<std::string> paths;
    };
    // The marker must be the first line. CRLF line ends and a closing NUL are tolerated and remote
    // URIs are skipped. When a URI list is also present, the text's cut still sets the effect.
    const Case cases[] = {
        {"a cut",
         "x-special/nautilus-clipboard\ncut\nfile:///a/b.txt\nfile:///a/my%20c.txt\n",
         false,
         ClipEffect::Cut,
         {"/a/b.txt", "/a/my c.txt"}},
        {"a copy",
         "x-special/nautilus-clipboard\ncopy\nfile:///a/b.txt",
         false,
         ClipEffect::Copy,
         {"/a/b.txt"}},
        {"a cut beside a URI list",
         "x-special/nautilus-clipboard\ncut\nfile:///a/b.txt\n",
         true,
         ClipEffect::Cut,
         {"/a/b.txt"}},
        {"line ends and a closing NUL",
         QByteArray("x-special/nautilus-clipboard\r\ncut\r\nfile:///a/b.txt\r\n") +
             QByteArray(1, '\0'),
         false,
         ClipEffect::Cut,
         {"/a/b.txt"}},
        {"remote entries left out",
         "x-special/nautilus-clipboard\ncut\nsftp://host/a.txt\nfile:///a/b.txt",
         false,
         ClipEffect::Cut,
         {"/a/b.txt"}},
        {"the marker further down is only text",
         "hello\nx-special/nautilus-clipboard\ncut\n",
         false,
         ClipEffect::Copy,
         {}},
    };
    for (const Case& c : cases) {
        QMimeData data;
        if (c.withUriList) {
            data.setUrls({QUrl("file:///a/b.txt")});
        }
        data.setText(QString::fromUtf8(c.text));
        const ClipFileList files = ReadFileClipData(data);
        EXPECT_EQ(files.effect, c.effect) << c.what;
        EXPECT_EQ(files.paths, c.paths) << c.what;
    }
}

TEST(FileClipboardTest, ANameThatIsNotUtf8CrossesByItsBytes) {
    // The name's bytes are percent-encoded one by one into the URI and decoded back to the same
    // bytes.
    const std::string gbk = "/books/\xD6\xD0\xCE\xC4 1.txt";
    const auto data = MakeFileClipData({{gbk}, ClipEffect::Copy});
    EXPECT_EQ(data->data("text/uri-list"), "file:///books/%D6%D0%CE%C4%201.txt\r\n");
    EXPECT_EQ(ReadFileClipData(*data).paths, std::vector<std::string>{gbk});

    QMimeData gnomeOnly;  // as another program writes it
    // The same encoded form, written only in the GNOME format, reads back to the identical bytes.
    gnomeOnly.setData("x-special/gnome-copied-files", "copy\nfile:///books/%D6%D0%CE%C4%201.txt");
    EXPECT_EQ(ReadFileClipData(gnomeOnly).paths, std::vector<std::string>{gbk});
}

TEST(FileClipboardTest, GoesThroughTheSystemClipboardAndIsClearedAfterwards) {
    // Needs the application's system clipboard; ClearClipboard leaves no file list behind.
    PutFilesOnClipboard({{"/books/a.txt"}, ClipEffect::Cut});
    ClipFileList onClipboard = FilesOnClipboard();
    EXPECT_EQ(onClipboard.paths, std::vector<std::string>{"/books/a.txt"});
    EXPECT_EQ(onClipboard.effect, ClipEffect::Cut);
    ClearClipboard();
    EXPECT_TRUE(FilesOnClipboard().paths.empty());
}

}  // namespace
}  // namespace vellumar
