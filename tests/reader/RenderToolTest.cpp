/*
 * Runs the command-line tool named by VELLUMAR_TOOL as a child process and checks its detect,
 * pages and render commands through exit code, standard output, standard error and the PNG files
 * it writes. pages prints the screen count, then each screen's number with its 1-based start
 * offset. The same tiny book in six forms must be detected by name and divided into the same
 * screens. Bad arguments must exit nonzero with a message and leave no picture behind. Without
 * VELLUMAR_TOOL defined, the file compiles to nothing.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QStringList>
#include <string>
#include <vector>

#include "IconvText.h"
#include "TempDir.h"

#ifdef VELLUMAR_TOOL

namespace vellumar {
namespace {

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Waits at most 30 seconds. A crash or other abnormal exit is reported as -1, so it cannot pass
// for a tool that exited with status 0.
ToolRun RunTool(const QStringList& args) {
    QProcess tool;
    tool.start(QStringLiteral(VELLUMAR_TOOL), args);
    tool.waitForFinished(30000);
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            tool.readAllStandardOutput().toStdString(), tool.readAllStandardError().toStdString()};
}

QString Path(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// Ten letters, then three GBK characters: 4 letters or 2 characters to a 40-pixel line.
const char kTinyBook[] = "abcdefghij\r\n\xD6\xD0\xCE\xC4\xD6\xD0\r\n";

// Uses 40-pixel lines, two lines a screen, 10-pixel letters and 20-pixel wide characters. Screen 1
// starts at byte 1, and screen 2 at 9, after the eight letters "abcdefgh". The third wide
// character starts at 17: the 12 bytes of the first line, plus 4 bytes of two characters, plus
// one.
TEST(RenderToolTest, PagesListsEveryScreenWithItsStartOffset) {
    testing::TempDir dir;
    QString book = Path(dir.Write("tiny.txt", kTinyBook));
    ToolRun run = RunTool({"pages", book, "--width", "40", "--lines", "2", "--char-width", "10",
                           "--wide-width", "20"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // "abcd" "efgh" | "ij" CR LF, two characters | the last character.
    EXPECT_EQ(run.out, "3\n1 1\n2 9\n3 17\n");
}

// A book read in many pieces is divided while it is still being read; every screen is there,
// the ones at the pieces' edges and the last one included.
TEST(RenderToolTest, PagesDividesABookOfManyPiecesWhole) {
    testing::TempDir dir;
    // Each line is eight letters and CR LF, 10 bytes, so the file is 4,000,000 bytes.
    constexpr int kLines = 400000;  // 4 MB: far more than one piece
    std::string text;
    std::string expected = std::to_string(kLines) + "\n";
    for (int i = 0; i < kLines; ++i) {
        // Eight letters fill the two 40-pixel lines of a screen: one screen per line.
        text += std::string(8, static_cast<char>('a' + i % 26)) + "\r\n";
        // Screen i+1 starts at byte 1 + 10 * i. For example, the last screen, 400000, starts at 1
        // + 3,999,990 = 3,999,991.
        expected += std::to_string(i + 1) + " " + std::to_string(1 + 10LL * i) + "\n";
    }
    QString book = Path(dir.Write("many.txt", text));
    ToolRun run = RunTool({"pages", book, "--width", "40", "--lines", "2", "--char-width", "10",
                           "--wide-width", "20"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Compares with == rather than EXPECT_EQ so that a failure prints only the first 40 bytes of a
    // multi-megabyte output.
    EXPECT_TRUE(run.out == expected) << run.out.substr(0, 40);
}

TEST(RenderToolTest, RenderWritesTheScreenAsAPicture) {
    testing::TempDir dir;
    QString book = Path(dir.Write("tiny.txt", kTinyBook));
    QString png = Path(dir.Path() / "page.png");
    ToolRun run = RunTool({"render", book, "--page", "1", "--out", png, "--size", "640x400",
                           "--pages", "1", "--font", "DejaVu Sans,16", "--smooth", "0"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(640, 400));
    // Exact colours are compared. The given size, font and single page must put the binding at the
    // left edge and bare paper at (400, 200).
    EXPECT_EQ(image.pixelColor(0, 200), QColor(Qt::black)) << "the binding's first line";
    EXPECT_EQ(image.pixelColor(400, 200), QColor(Qt::white)) << "paper";
}

// --start opens the book at a reading position; --page then counts from the screen holding it.
TEST(RenderToolTest, PageCountsFromTheScreenOfTheStartOffset) {
    testing::TempDir dir;
    std::string text;
    std::int64_t start = 0;
    for (int i = 0; i < 200; ++i) {
        if (i == 60) {
            start = static_cast<std::int64_t>(text.size()) + 1;
        }
        text += "line " + std::to_string(i) + "\r\n";
    }
    QString book = Path(dir.Write("long.txt", text));
    auto render = [&](const QStringList& where) {
        QString png = Path(dir.Path() / "page.png");
        QStringList args{"render",   book,      "--out", png,      "--size",
                         "400x300",  "--pages", "1",     "--font", "DejaVu Sans,16",
                         "--smooth", "0"};
        ToolRun run = RunTool(args + where);
        EXPECT_EQ(run.exitCode, 0) << where.join(' ').toStdString() << ": " << run.err;
        return QImage(png);
    };
    const QImage atStart = render({"--start", QString::number(start)});
    ASSERT_FALSE(atStart.isNull());
    int startScreen = 0;
    // Looks for the screen among pages 1 to 10 whose picture equals the --start picture. If none
    // matches, startScreen stays 0, and the next assertion rejects that as it rejects screen 1.
    for (int page = 1; page <= 10 && startScreen == 0; ++page) {
        if (render({"--page", QString::number(page)}) == atStart) {
            startScreen = page;
        }
    }
    ASSERT_GT(startScreen, 1) << "the offset lies past the first screen";
    // With --start, page n is screen startScreen + n - 1. Page 1 is the start screen itself, and
    // page 2 is the screen after it.
    EXPECT_EQ(render({"--start", QString::number(start), "--page", "1"}), atStart);
    EXPECT_EQ(render({"--start", QString::number(start), "--page", "2"}),
              render({"--page", QString::number(startScreen + 1)}));

    // Page 200, counted from the start screen, must lie past the book's last screen, and the tool
    // must say so on standard error.
    ToolRun past = RunTool({"render", book, "--start", QString::number(start), "--page", "200",
                            "--out", Path(dir.Path() / "past.png")});
    EXPECT_NE(past.exitCode, 0);
    EXPECT_NE(past.err.find("out of range"), std::string::npos) << past.err;
}

TEST(RenderToolTest, BadRequestsFailWithAMessage) {
    testing::TempDir dir;
    QString book = Path(dir.Write("tiny.txt", kTinyBook));
    QString png = Path(dir.Path() / "page.png");
    struct Case {
        const char* what;
        QStringList args;
        const char* message;
    };
    // Each message is matched as a substring of standard error, so the tool's messages may carry
    // more text around it.
    const Case cases[] = {
        {"missing file",
         {"render", Path(dir.Path() / "none.txt"), "--page", "1", "--out", png},
         "no such file"},
        {"page out of range", {"render", book, "--page", "9", "--out", png}, "out of range"},
        {"page not a number", {"render", book, "--page", "two", "--out", png}, "bad value"},
        {"no output", {"render", book, "--page", "1"}, "usage"},
        {"bad size", {"render", book, "--page", "1", "--out", png, "--size", "big"}, "bad value"},
        {"three pages", {"render", book, "--page", "1", "--out", png, "--pages", "3"}, "bad value"},
        {"unknown code page",
         {"render", book, "--page", "1", "--out", png, "--codepage", "437"},
         "bad value"},
        {"unknown option",
         {"render", book, "--page", "1", "--out", png, "--zoom", "2"},
         "unknown option"},
        {"pages without widths", {"pages", book, "--width", "40", "--lines", "2"}, "give"},
        {"widths and a font",
         {"pages", book, "--width", "40", "--lines", "2", "--char-width", "8", "--wide-width", "16",
          "--font", "DejaVu Sans,16"},
         "not both"},
        {"unknown encoding",
         {"pages", book, "--width", "40", "--lines", "2", "--char-width", "8", "--wide-width", "16",
          "--encoding", "KOI8-R"},
         "unknown encoding"},
        {"pages of a missing file",
         {"pages", Path(dir.Path() / "none.txt"), "--width", "40", "--lines", "2", "--char-width",
          "8", "--wide-width", "16"},
         "no such file"},
    };
    for (const Case& c : cases) {
        ToolRun run = RunTool(c.args);
        EXPECT_NE(run.exitCode, 0) << c.what;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
    }
    // All the render cases share page.png, and none of them may leave it on disk.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "page.png"));
}

// The tiny book in UTF-8; the forms below are made from it by iconv.
const std::string kTinyUtf8 = "abcdefghij\r\n\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\r\n";

// The name is both what detect must print and the directory the form is written to. pages is the
// exact output expected from the pages command.
struct EncodedBook {
    const char* name;  // as detect prints it
    std::string bytes;
    const char* pages;  // offsets in the text the book holds: UTF-8 for the Unicode forms
};

// For GBK and Big5, each wide character counts two bytes, so screen 3 starts at 17. For the
// Unicode forms, offsets count the UTF-8 text, three bytes a character and no BOM, so it starts at
// 12 + 6 + 1 = 19. The Big5 form keeps the first 18 UTF-8 bytes and puts another character third.
// The UTF-16BE form has no byte order mark, so detect must recognise it from its bytes alone.
std::vector<EncodedBook> TinyBookInEveryForm() {
    using test::IconvText;
    const char* gbkPages = "3\n1 1\n2 9\n3 17\n";
    const char* utf8Pages = "3\n1 1\n2 9\n3 19\n";
    return {
        {"GBK", IconvText(kTinyUtf8, "GBK"), gbkPages},
        // 了 (A4 46) has a trail byte GB2312 lacks, which is what tells Big5 from GBK.
        {"Big5", IconvText(kTinyUtf8.substr(0, 18) + "\xE4\xBA\x86\r\n", "BIG5"), gbkPages},
        {"UTF-8", kTinyUtf8, utf8Pages},
        {"UTF-8-BOM", "\xEF\xBB\xBF" + kTinyUtf8, utf8Pages},
        {"UTF-16LE", "\xFF\xFE" + IconvText(kTinyUtf8, "UTF-16LE"), utf8Pages},
        {"UTF-16BE", IconvText(kTinyUtf8, "UTF-16BE"), utf8Pages},
    };
}

TEST(RenderToolTest, TheSameBookInEveryFormIsDetectedAndDividedAlike) {
    testing::TempDir dir;
    for (const EncodedBook& book : TinyBookInEveryForm()) {
        SCOPED_TRACE(book.name);
        // Each form gets its own directory named after it. The forced-GBK run below finds the
        // UTF-8 copy there by name.
        QString path = Path(dir.Write(std::string(book.name) + "/tiny.txt", book.bytes));
        ToolRun detect = RunTool({"detect", path});
        EXPECT_EQ(detect.exitCode, 0) << detect.err;
        EXPECT_EQ(detect.out, std::string(book.name) + "\n");
        ToolRun pages = RunTool({"pages", path, "--width", "40", "--lines", "2", "--char-width",
                                 "10", "--wide-width", "20"});
        EXPECT_EQ(pages.out, book.pages) << pages.err;
    }
    // A choice overrides the guess: the UTF-8 book read as GBK is other characters.
    QString utf8 = Path(dir.Path() / "UTF-8/tiny.txt");
    ToolRun forced = RunTool({"pages", utf8, "--width", "40", "--lines", "2", "--char-width", "10",
                              "--wide-width", "20", "--encoding", "GBK"});
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    // Only inequality is checked: read as GBK, the UTF-8 bytes must not divide like the UTF-8
    // text.
    EXPECT_NE(forced.out, "3\n1 1\n2 9\n3 19\n");
}

TEST(RenderToolTest, TheSameBookInEveryFormShowsTheSameFirstScreen) {
    testing::TempDir dir;
    QImage first;
    for (const EncodedBook& book : TinyBookInEveryForm()) {
        SCOPED_TRACE(book.name);
        if (std::string(book.name) == "Big5") {
            continue;  // its last character differs
        }
        QString path = Path(dir.Write(std::string(book.name) + "/tiny.txt", book.bytes));
        QString png = Path(dir.Path() / (std::string(book.name) + ".png"));
        ToolRun run =
            RunTool({"render", path, "--page", "1", "--out", png, "--size", "640x400", "--pages",
                     "1", "--font", "WenQuanYi Micro Hei,16", "--smooth", "0"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        QImage image(png);
        ASSERT_FALSE(image.isNull());
        if (first.isNull()) {
            first = image;
        } else {
            EXPECT_TRUE(image == first) << "differs from the GBK book's screen";
        }
    }
}

}  // namespace
}  // namespace vellumar

#endif  // VELLUMAR_TOOL
