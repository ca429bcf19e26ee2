#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/IniFile.h"
#include "reading/RecentFiles.h"

namespace vellumar {
namespace {

using Paths = std::vector<std::string>;

// Two instances started from the same settings file save their lists in turn (at their exits):
// the books each opened stay in the list, and those neither opened keep their order after them.
TEST(RecentFilesMergeTest, TwoInstancesKeepEachOthersRecentFiles) {
    testing::TempDir dir;
    const std::string path =
        dir.Write("Vellumar.dat", "[mru]\nfilecnt=2\nfile0=/old/a.txt\nfile1=/old/b.txt\n")
            .string();
    IniFile firstFile(path);
    IniFile secondFile(path);
    RecentFiles first;
    RecentFiles second;
    first.Load(firstFile);
    second.Load(secondFile);
    first.Add("/first/book1.txt");
    second.Add("/second/book2.txt");
    second.Add("/old/b.txt");

    ASSERT_TRUE(first.Save(firstFile));
    ASSERT_TRUE(second.Save(secondFile));
    RecentFiles stored;
    stored.Load(IniFile(path));
    EXPECT_EQ(stored.Entries(),
              (Paths{"/old/b.txt", "/second/book2.txt", "/first/book1.txt", "/old/a.txt"}));
    EXPECT_EQ(second.Entries(), stored.Entries()) << "the menu shows what was stored";
}

TEST(RecentFilesMergeTest, TheMergedListKeepsTenWithThisRunsFilesFirst) {
    testing::TempDir dir;
    std::string section = "[mru]\nfilecnt=10\n";
    for (int i = 0; i < 10; ++i) {
        section += "file" + std::to_string(i) + "=/file/" + std::to_string(i) + "\n";
    }
    const std::string path = dir.Write("Vellumar.dat", section).string();
    IniFile file(path);
    RecentFiles recent;
    recent.Load(file);
    recent.Add("/run/a");
    recent.Add("/file/5");
    ASSERT_TRUE(recent.Save(file));
    RecentFiles stored;
    stored.Load(IniFile(path));
    EXPECT_EQ(stored.Entries(), (Paths{"/file/5", "/run/a", "/file/0", "/file/1", "/file/2",
                                       "/file/3", "/file/4", "/file/6", "/file/7", "/file/8"}));
}

// Clearing the history empties the stored section; what this run opened before does not return.
TEST(RecentFilesMergeTest, AClearedHistoryStaysClearedAtTheNextSave) {
    testing::TempDir dir;
    const std::string path = (dir.Path() / "Vellumar.dat").string();
    IniFile file(path);
    RecentFiles recent;
    recent.Add("/run/a");
    ASSERT_TRUE(recent.Save(file));
    file.EraseSection(RecentFiles::kSection);
    recent.Load(file);
    ASSERT_TRUE(recent.Save(file));
    RecentFiles stored;
    stored.Load(IniFile(path));
    EXPECT_TRUE(stored.Entries().empty());
}

}  // namespace
}  // namespace vellumar
