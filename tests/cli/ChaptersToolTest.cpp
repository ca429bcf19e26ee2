/*
 * Runs the built tool's chapters command through a shell and checks its output: one line per
 * heading with its book offset and UTF-8 title, and exit code 2 on bad input.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "TempDir.h"

namespace vellumar {
namespace {

using testing::TempDir;

struct ToolRun {
    int exitCode = -1;
    std::string out;
};

// Runs vellumar-tool with `args` (already quoted), standard error discarded.
ToolRun RunTool(const std::string& args) {
    const std::string command = std::string(VELLUMAR_TOOL_PATH) + " " + args + " 2>/dev/null";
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
    // A tool ended by a signal, or a pipe that never opened, yields -1.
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
    // The first line's 8 bytes and the second's 24 each add 2 for the break, and the empty line
    // adds 2, so the third line starts at 1 + 10 + 26 + 2 = 39; the second line is not listed.
    const std::int64_t third = first + (8 + 2) + (24 + 2) + 2;
    ToolRun run = RunTool("chapters " + book);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out,
              std::to_string(first) + "\t序章\n" + std::to_string(third) + "\t第一章 开始\n");

    run = RunTool("chapters " + book + " --rule '^\\[.*\\]$'");
    EXPECT_EQ(run.exitCode, 0);
    // The third line is 11 bytes ending in a lone CR, so the next one starts at 39 + 13 = 52; find
    // lets other headings print too.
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

}  // namespace
}  // namespace vellumar
