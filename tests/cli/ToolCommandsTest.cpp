#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "TempDir.h"

namespace vellumar {
namespace {

using testing::TempDir;

struct ToolRun {
    int exitCode = -1;
    std::string out;
};

// Runs vellumar-tool with `args` (already quoted), standard error discarded unless `errorsToo`,
// after the shell text `before` (a limit to run under).
ToolRun RunTool(const std::string& args, bool errorsToo = false, const std::string& before = {}) {
    const std::string command = before + std::string(VELLUMAR_TOOL_PATH) + " " + args +
                                (errorsToo ? " 2>&1" : " 2>/dev/null");
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        run.out.append(buffer, got);
    }
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A GBK book: "　　序章\n" (10 bytes + LF), a paragraph quoting 第二章, then 第一章 with a title.
const std::string kGbkBook =
    "\xA1\xA1\xA1\xA1\xD0\xF2\xD5\xC2\n"
    "\xCB\xFB\xB7\xAD\xB5\xBD\xB5\xDA\xB6\xFE\xD5\xC2\xA3\xAC\xCD\xA3\xC1\xCB\xCF\xC2\xC0\xB4"
    "\xA1\xA3\r\n"
    "\r\n"
    "\xB5\xDA\xD2\xBB\xD5\xC2 \xBF\xAA\xCA\xBC\r"
    "[Interlude]\n";

TEST(ChaptersTool, PrintsEachHeadingsBookOffsetAndUtf8Title) {
    TempDir dir;
    const std::string book = dir.Write("book.txt", kGbkBook).string();
    // Offsets count every line plus two bytes, whatever break the file has.
    const std::int64_t first = 1;
    const std::int64_t third = first + (8 + 2) + (24 + 2) + 2;
    ToolRun run = RunTool("chapters " + book);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out,
              std::to_string(first) + "\t序章\n" + std::to_string(third) + "\t第一章 开始\n");

    run = RunTool("chapters " + book + " --rule '^\\[.*\\]$'");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find(std::to_string(third + 13) + "\t[Interlude]\n"), std::string::npos)
        << run.out;
}

TEST(ChaptersTool, RefusesBadInput) {
    TempDir dir;
    const std::string book = dir.Write("book.txt", "Chapter 1\n").string();
    EXPECT_EQ(RunTool("chapters " + book + " --rule '(['").exitCode, 2);
    EXPECT_EQ(RunTool("chapters " + book + " --encoding klingon").exitCode, 2);
    EXPECT_EQ(RunTool("chapters " + (dir.Path() / "missing.txt").string()).exitCode, 2);
    EXPECT_EQ(RunTool("chapters").exitCode, 2);
    EXPECT_EQ(RunTool("chapters " + book + " --encoding UTF-8").out, "1\tChapter 1\n");
}

TEST(ConvertOpenccTool, ConvertsByPhrasesInTheTextsOwnEncoding) {
    TempDir dir;
    struct Case {
        std::string options;
        std::string input;
        std::string output;
    };
    const Case cases[] = {
        {"s2t", "头发\n发展\n", "頭髮\n發展\n"},  // valid UTF-8 stays UTF-8
        {"t2s.json", "頭髮", "头发"},
        // GBK in, GBK out: 头发 -> 頭髮
        {"s2t", "\xCD\xB7\xB7\xA2", "\xEE\x5E\xF3\x8C"},
        // Big5 named: 頭髮 -> 头发 cannot be held by Big5 and reads "??" where it lacks them
        {"t2s --encoding Big5", "\xC0\x59\xBE\x76", "??"},
    };
    for (const Case& c : cases) {
        const std::string config = c.options.substr(0, c.options.find(' '));
        const std::string rest =
            c.options.find(' ') == std::string::npos ? "" : c.options.substr(c.options.find(' '));
        const std::string in = dir.Write("in.txt", c.input).string();
        const std::string out = (dir.Path() / "out.txt").string();
        EXPECT_EQ(RunTool("convert --opencc " + config + " " + in + " " + out + rest).exitCode, 0)
            << c.options;
        EXPECT_EQ(testing::ReadAll(out), c.output) << c.options;
    }
}

TEST(ConvertOpenccTool, FailsWithoutTouchingTheOutput) {
    TempDir dir;
    const std::string in = dir.Write("in.txt", "头发").string();
    const std::string out = dir.Write("out.txt", "kept").string();
    EXPECT_EQ(RunTool("convert --opencc no-such " + in + " " + out).exitCode, 2);
    EXPECT_EQ(RunTool("convert --opencc s2t " + in + " " + out + " --encoding x").exitCode, 2);
    EXPECT_EQ(RunTool("convert --opencc s2t " + in + " " + out + " --encoding UTF-8 x").exitCode,
              2);
    EXPECT_EQ(RunTool("convert --opencc s2t " + in + ".missing " + out).exitCode, 1);
    const std::string gbk = dir.Write("gbk.txt", "\xB7\xA2").string();  // 发, not UTF-8
    EXPECT_EQ(RunTool("convert --opencc s2t " + gbk + " " + out + " --encoding UTF-8").exitCode, 1);
    EXPECT_EQ(testing::ReadAll(out), "kept");
}

// A file whose name has no file-type row is a book when it is text, as in the explorer; any
// other such file is said to be no text, not to be unreadable.
TEST(ToolFileTypes, AFileOfNoTypeIsReadWhenItIsText) {
    TempDir dir;
    const std::string pageSize = " --width 400 --lines 20 --char-width 8 --wide-width 16";
    const std::string render = " --page 1 --out " + (dir.Path() / "page.png").string();
    for (const char* name : {"README", "run.log", "notes.text"}) {
        SCOPED_TRACE(name);
        const std::string file = dir.Write(name, "Chapter 1\nThe text.\n").string();
        EXPECT_EQ(RunTool("load " + file).out, "Chapter 1\nThe text.\n");
        EXPECT_EQ(RunTool("chapters " + file).out, "1\tChapter 1\n");
        EXPECT_EQ(RunTool("pages " + file + pageSize).out, "1\n1 1\n");
        EXPECT_EQ(RunTool("render " + file + render).exitCode, 0);
    }
    const std::string binary = dir.Write("data.bin", std::string("\x7F"
                                                                 "ELF\x02\x01\x01\0\0",
                                                                 9) +
                                                         std::string(300, '\0'))
                                   .string();
    for (const std::string& command :
         {"load " + binary, "chapters " + binary, "pages " + binary + pageSize,
          "render " + binary + render, "notes " + binary}) {
        SCOPED_TRACE(command);
        const ToolRun run = RunTool(command, true);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.out.find(binary + " is not a text file."), std::string::npos) << run.out;
    }
}

// A book far larger than the memory the tool may take is refused before a byte of it is read:
// the file is sparse, and reading it would only take time and memory.
TEST(ToolMemory, ABookThatCannotFitIsRefusedWithAMessage) {
    TempDir dir;
    const auto book = dir.Write("huge.txt", "");
    std::filesystem::resize_file(book, std::uintmax_t{6} << 30);
    const std::string limit = "ulimit -v 2097152; ";  // 2 GiB of address space
    const std::string pageSize = " --width 400 --lines 20 --char-width 8 --wide-width 16";
    for (const std::string& command : {"load " + book.string(), "chapters " + book.string(),
                                       "pages " + book.string() + pageSize}) {
        SCOPED_TRACE(command);
        const ToolRun run = RunTool(command, true, limit);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.out.find("huge.txt is too large to open: it needs about 7680 MB and"),
                  std::string::npos)
            << run.out;
    }
}

}  // namespace
}  // namespace vellumar
