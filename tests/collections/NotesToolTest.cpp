/*
 * Runs the command-line tool's notes command on a book in a temporary data directory and compares
 * the Markdown it prints with the mark, bookmark and card written there. A missing book, or no
 * book name at all, makes it exit with 2.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "TempDir.h"
#include "collections/CardRecord.h"
#include "collections/CollectionFiles.h"

namespace vellumar {
namespace {

using testing::ReadAll;
using testing::TempDir;

// Runs vellumar-tool in `dir` with the data directory `dir`; returns the exit code.
int RunTool(const TempDir& dir, const std::string& args) {
    const std::string folder = dir.Path().string();
    // The tool runs from the directory so the relative name resolves there. VELLUMAR_HOME points
    // its data files at the same folder, stdout lands in notes.md and stderr is dropped.
    const std::string command = "cd '" + folder + "' && VELLUMAR_HOME='" + folder + "' " +
                                VELLUMAR_TOOL_PATH + " " + args + " >notes.md 2>/dev/null";
    const int status = std::system(command.c_str());
    // A process that did not exit normally reports -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(NotesTool, PrintsTheNotesOfABookNamedRelatively) {
    TempDir dir;
    const std::string book = dir.Path().string() + "/poem.txt";
    dir.Write("poem.txt", "\xB4\xB2\xC7\xB0\xC3\xF7\xD4\xC2\xB9\xE2\n");  // 床前明月光 in GBK
    // Marks are filed under the bracketed absolute book path; key 6 comes out as offset 5.
    dir.Write("vmrtags.dat", "[" + book + "]\n6=1?4?penmark\n");
    dir.Write(kBookmarkFile, "here?" + book + "?1?0%?床前\n");
    // The card has no author or memo, so the export prints only its date and its content.
    dir.Write(kCardFile, "Cards?0?1?\n\tcard?2?2?" +
                             FormatCardRecord({"poem", "", {2026, 1, 2}, "月光", ""}) + "\n");

    ASSERT_EQ(RunTool(dir, "notes poem.txt"), 0);
    EXPECT_EQ(ReadAll(dir.Path() / "notes.md"),
              "# Notes on poem\n\nBook: " + book +
                  "\n\n## Marks\n\n- blue, offset 5, 4 bytes\n\n> 明月\n\n"
                  "## Bookmarks\n\n- **here**: offset 1 (0%): 床前\n\n"
                  "## Cards\n\n### card\n\nDate: 2026-01-02\n\n> 月光\n");
    EXPECT_EQ(RunTool(dir, "notes missing.txt"), 2);
    EXPECT_EQ(RunTool(dir, "notes"), 2);
}

}  // namespace
}  // namespace vellumar
