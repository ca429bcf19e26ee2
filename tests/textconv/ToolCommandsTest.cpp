#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"

namespace vellumar {
namespace {

using testing::ReadAll;
using testing::TempDir;

// Runs vellumar-tool with `args` (already quoted where needed), standard error discarded;
// returns its exit code.
int RunTool(const std::string& args) {
    const std::string command = std::string(VELLUMAR_TOOL_PATH) + " " + args + " 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ToolCommandsTest, RepairCommandsWriteTheRepairedText) {
    struct Case {
        std::string options;
        std::string input;
        std::string output;
    };
    const std::vector<Case> cases = {
        {"convert --gb2big5", "\xD6\xD0\xB9\xFA\r\nabc\n", "\xA4\xA4\xB0\xEA\r\nabc\n"},
        {"convert --big5gb", "\xBE\x76\xB5\x6F", "\xB7\xA2\xB7\xA2"},
        {"convert --auto-gb2big5", "\xD6\xD0", "\xA4\xA4"},
        {"convert --auto-big5gb", "\xD6\xD0", "\xD6\xD0"},  // GB text stays as it is
        // Each line keeps its own break; a lead byte split at a soft break joins the next line.
        {"decode --qp", "=D6=\r\n=D0abc\n=41",
         "\r\n\xD6\xD0"
         "abc\nA"},
        {"decode --base64", "QUJD\nQQ==\n", "ABC\nA\n"},
        {"decode --hz", std::string("~{<:Ky~}\0x", 10), std::string("\xBC\xBA\xCB\xF9\0x", 6)},
        {"prepare", std::string("a\tb\0c\nd\re", 9), "a b c\r\nd\r\ne\r\n"},
        {"prepare --reflow", std::string(60, 'a') + "\n" + std::string(60, 'b') + "\nend\n",
         std::string(60, 'a') + " " + std::string(60, 'b') + "\r\nend\r\n"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const auto in = dir.Write("in.txt", c.input);
        const auto out = dir.Path() / "out.txt";
        std::filesystem::remove(out);
        ASSERT_EQ(RunTool(c.options + " " + in.string() + " " + out.string()), 0) << c.options;
        EXPECT_EQ(ReadAll(out), c.output) << c.options;
    }
}

TEST(ToolCommandsTest, BadInputOrOutputFailsAndLeavesTheOutputAlone) {
    TempDir dir;
    const auto in = dir.Write("in.txt", "text");
    const auto out = dir.Write("out.txt", "kept");
    const std::string missing = (dir.Path() / "missing.txt").string();
    const std::string unwritable = (dir.Path() / "no-such-folder" / "out.txt").string();
    struct Case {
        std::string args;
        int exitCode;
    };
    const std::vector<Case> cases = {
        {"convert --gb2big5 " + missing + " " + out.string(), 1},
        {"decode --hz " + dir.Path().string() + " " + out.string(), 1},  // a folder
        {"prepare " + missing + " " + out.string(), 1},
        {"convert --gb2big5 " + in.string() + " " + unwritable, 1},
        {"decode --qp " + in.string() + " " + unwritable, 1},
        {"prepare --reflow " + in.string() + " " + unwritable, 1},
        {"convert --sideways " + in.string() + " " + out.string(), 2},
        {"decode " + in.string() + " " + out.string(), 2},
        {"prepare --reflow " + in.string(), 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunTool(c.args), c.exitCode) << c.args;
        EXPECT_EQ(ReadAll(out), "kept") << c.args;
    }
    EXPECT_FALSE(std::filesystem::exists(unwritable));
    // Nothing but the two fixtures is left in the folder: no temporary file stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              2);
}

// A book named in GBK, given by its bytes as a shell passes them, alone and in a ZIP archive of
// a GBK-named folder.
TEST(ToolCommandsTest, LoadAndListKeepTheBytesOfNamesThatAreNotUtf8) {
    TempDir dir;
    const std::string folder = dir.Path().string() + "/\xCA\xE9";  // "书"
    const std::string book = folder + "/\xD6\xD0\xCE\xC4.txt";     // "中文.txt"
    std::filesystem::create_directories(folder);
    dir.Write("\xCA\xE9/\xD6\xD0\xCE\xC4.txt", "named in GBK");
    const auto out = dir.Path() / "out.txt";

    ASSERT_EQ(RunTool("load '" + book + "' > " + out.string()), 0);
    EXPECT_EQ(ReadAll(out), "named in GBK");
    ASSERT_EQ(RunTool("list '" + folder + "' > " + out.string()), 0);
    const std::string listed = ReadAll(out);
    EXPECT_NE(listed.find("\xE4\xB8\xAD\xE6\x96\x87.txt\t"), std::string::npos) << listed;
    EXPECT_NE(listed.find("\t" + book + "\t"), std::string::npos) << listed;
}

}  // namespace
}  // namespace vellumar
