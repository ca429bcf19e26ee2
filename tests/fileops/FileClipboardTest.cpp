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
    const Case cases[] = {
        {ClipEffect::Copy, "copy\nfile:///books/a.txt\nfile:///books/my%20book.txt", "0"},
        {ClipEffect::Cut, "cut\nfile:///books/a.txt\nfile:///books/my%20book.txt", "1"},
    };
    for (const Case& c : cases) {
        const auto data = MakeFileClipData({{"/books/a.txt", "/books/my book.txt"}, c.effect});
        EXPECT_EQ(data->data("text/uri-list"),
                  "file:///books/a.txt\r\nfile:///books/my%20book.txt\r\n");
        EXPECT_EQ(data->data("x-special/gnome-copied-files"), c.gnome);
        EXPECT_EQ(data->data("application/x-kde-cutselection"), c.kde);
        EXPECT_EQ(data->text(), "/books/a.txt\n/books/my book.txt");

        const ClipFileList back = ReadFileClipData(*data);
        EXPECT_EQ(back.paths, (std::vector<std::string>{"/books/a.txt", "/books/my book.txt"}));
        EXPECT_EQ(back.effect, c.effect);
    }
}

TEST(FileClipboardTest, ReadsWhatOtherProgramsPutThereAndKeepsOnlyLocalFiles) {
    QMimeData kdeCut;
    kdeCut.setUrls({QUrl("file:///a/x.txt"), QUrl("https://example.org/y.txt"),
                    QUrl("file://otherhost/z.txt"), QUrl::fromLocalFile("/a/中文.txt")});
    kdeCut.setData("application/x-kde-cutselection", "1");
    const ClipFileList kde = ReadFileClipData(kdeCut);
    EXPECT_EQ(kde.effect, ClipEffect::Cut);
    EXPECT_EQ(kde.paths, (std::vector<std::string>{"/a/x.txt", "/a/中文.txt"}));

    QMimeData gnomeOnly;
    gnomeOnly.setData("x-special/gnome-copied-files", "cut\nfile:///a/b.txt\n");
    const ClipFileList gnome = ReadFileClipData(gnomeOnly);
    EXPECT_EQ(gnome.effect, ClipEffect::Cut);
    EXPECT_EQ(gnome.paths, std::vector<std::string>{"/a/b.txt"});

    QMimeData plainUris;
    plainUris.setUrls({QUrl("file:///a/c.txt")});
    EXPECT_EQ(ReadFileClipData(plainUris).effect, ClipEffect::Copy);

    QMimeData text;
    text.setText("/a/not-a-file-list.txt");
    EXPECT_TRUE(ReadFileClipData(text).paths.empty());
}

TEST(FileClipboardTest, ANameThatIsNotUtf8CrossesByItsBytes) {
    const std::string gbk = "/books/\xD6\xD0\xCE\xC4 1.txt";
    const auto data = MakeFileClipData({{gbk}, ClipEffect::Copy});
    EXPECT_EQ(data->data("text/uri-list"), "file:///books/%D6%D0%CE%C4%201.txt\r\n");
    EXPECT_EQ(ReadFileClipData(*data).paths, std::vector<std::string>{gbk});

    QMimeData gnomeOnly;  // as another program writes it
    gnomeOnly.setData("x-special/gnome-copied-files", "copy\nfile:///books/%D6%D0%CE%C4%201.txt");
    EXPECT_EQ(ReadFileClipData(gnomeOnly).paths, std::vector<std::string>{gbk});
}

TEST(FileClipboardTest, GoesThroughTheSystemClipboardAndIsClearedAfterwards) {
    PutFilesOnClipboard({{"/books/a.txt"}, ClipEffect::Cut});
    ClipFileList onClipboard = FilesOnClipboard();
    EXPECT_EQ(onClipboard.paths, std::vector<std::string>{"/books/a.txt"});
    EXPECT_EQ(onClipboard.effect, ClipEffect::Cut);
    ClearClipboard();
    EXPECT_TRUE(FilesOnClipboard().paths.empty());
}

}  // namespace
}  // namespace vellumar
