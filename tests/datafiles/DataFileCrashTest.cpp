/*
 * Checks that the data-file writers listed in DataFiles leave either the old or the new file
 * behind when killed at any write stage, and that they report a failed write on a full disk while
 * keeping the old file. Each DataFile pairs a writer, which saves an older or a newer content,
 * with an opener that reads the file as the program does at start. The newer write runs in a
 * forked child. The child is killed through SetWriteStageHook at a chosen WriteStage, or limited
 * to writing zero bytes, and the parent then compares the file's bytes with those made by an
 * unkilled run. A killed write leaves a temporary file named "." + name + "." followed by more
 * characters. Opening the file removes it only once it is older than kStaleTemporaryAge.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "app/SettingsStore.h"
#include "book/MarkFile.h"
#include "book/ReadingPositions.h"
#include "collections/BookmarkFile.h"
#include "collections/CollectionFiles.h"
#include "collections/TreeFile.h"
#include "platform/AtomicFile.h"
#include "platform/BookEncodingChoices.h"
#include "platform/IniFile.h"
#include "reading/RecentFiles.h"

namespace vellumar {
namespace {

namespace fs = std::filesystem;

/// One data file and its real writer. `write` saves the older or the newer content into the
/// folder (ending in "/") and says whether the writer reported success; `open` opens the file
/// as the program does at start.
struct DataFile {
    const char* name;
    std::function<bool(const std::string& dir, bool newer)> write;
    std::function<void(const std::string& dir)> open;
};

// Vellumar.dat appears twice because the settings and the "mru" section have separate writers that
// save into the same file.
std::vector<DataFile> DataFiles() {
    return {
        {"Vellumar.dat",
         [](const std::string& dir, bool newer) {
             SettingsStore store(dir);
             GeneralSettings general;
             Appearance appearance;
             // The writer loads the current content first, so the newer write replaces an existing
             // file instead of creating one.
             store.Load(general, appearance);
             general.lastdir = newer ? "/books/new" : "/books/old";
             return store.Save(general, appearance);
         },
         [](const std::string& dir) { SettingsStore store(dir); }},
        {"Vellumar.dat",  // section "mru", written on its own when the explorer closes
         [](const std::string& dir, bool newer) {
             IniFile file(dir + "Vellumar.dat");
             RecentFiles recent;
             recent.Load(file);
             recent.Add(newer ? "/books/new.txt" : "/books/old.txt");
             return recent.Save(file);
         },
         [](const std::string& dir) { IniFile file(dir + "Vellumar.dat"); }},
        {"bookmarks.dat",
         [](const std::string& dir, bool newer) {
             ReadingPositions positions = ReadingPositions::Load(dir + "bookmarks.dat");
             positions.Remember("/books/book1.txt", newer ? 5401 : 77);
             // An empty result from Save counts as success; the other writers with .empty() follow
             // the same rule.
             return positions.Save(dir + "bookmarks.dat").empty();
         },
         [](const std::string& dir) { ReadingPositions::Load(dir + "bookmarks.dat"); }},
        {"vmrtags.dat",
         [](const std::string& dir, bool newer) {
             MarkFile marks(dir + "vmrtags.dat");
             return marks.Store("/books/book1.txt",
                                {newer ? "5401=0?14?penmark" : "77=2?3?penmark"});
         },
         [](const std::string& dir) { MarkFile marks(dir + "vmrtags.dat"); }},
        {"encodings.dat",
         [](const std::string& dir, bool newer) {
             BookEncodingChoices choices(dir + "encodings.dat");
             return choices
                 .Remember("/books/book1.txt", newer ? BookEncoding::Big5 : BookEncoding::Gbk)
                 .empty();
         },
         [](const std::string& dir) { BookEncodingChoices choices(dir + "encodings.dat"); }},
        {kBookmarkFile,
         [](const std::string& dir, bool newer) {
             BookmarkFile file(dir + kBookmarkFile);
             BookmarkList list = file.Load();
             list.Add({newer ? "new" : "old", "/books/book1.txt", newer ? "5401" : "77", "3%",
                       "first line"});
             return file.SaveIfModified(list).empty();
         },
         [](const std::string& dir) { BookmarkFile(dir + kBookmarkFile).Load(); }},
        {kFavoriteFile,
         [](const std::string& dir, bool newer) {
             // FoldedNameLess is handed to the save as the order used for the tree's entries.
             TreeFile file(dir + kFavoriteFile, FavoriteFolderSpec("Favorite"));
             CollectionTree tree = file.Load();
             tree.Add(tree.Root(), FavoriteSpec(newer ? "new" : "old", "/books/book1.txt"));
             return file.SaveIfModified(tree, FoldedNameLess).empty();
         },
         [](const std::string& dir) {
             TreeFile(dir + kFavoriteFile, FavoriteFolderSpec("Favorite")).Load();
         }},
        {kCardFile,
         [](const std::string& dir, bool newer) {
             TreeFile file(dir + kCardFile, CardTypeSpec("Cards", ""));
             CollectionTree tree = file.Load();
             tree.Add(tree.Root(), CardTypeSpec(newer ? "new" : "old", ""));
             return file.SaveIfModified(tree, FoldedNameLess).empty();
         },
         [](const std::string& dir) {
             TreeFile(dir + kCardFile, CardTypeSpec("Cards", "")).Load();
         }},
    };
}

std::string Folder(const testing::TempDir& dir) {
    return dir.Path().string() + "/";
}

/// The temporary files of a write of `name` left in the folder.
std::vector<fs::path> Leftovers(const fs::path& folder, const std::string& name) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // For Vellumar.dat, the prefix ".Vellumar.dat." matches temporary files of that file only.
        if (entry.path().filename().string().starts_with("." + name + ".")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

/// Runs `body` in a child process and returns its wait status.
int InChild(const std::function<void()>& body) {
    // The child has its own copy of memory, so the kill and the changed globals stay out of the
    // test process.
    const pid_t child = ::fork();
    if (child == 0) {
        body();
        ::_exit(100);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

// This is a global because KillAtStage receives only the stage; each child sets it before the hook
// can fire.
WriteStage killAt = WriteStage::BeforeTemporary;

void KillAtStage(WriteStage stage) {
    if (stage == killAt) {
        ::raise(SIGKILL);
    }
}

TEST(DataFileCrashTest, AWriterKilledAtAnyPointLeavesTheOldOrTheNewFile) {
    const std::vector<WriteStage> stages = {WriteStage::BeforeTemporary, WriteStage::HalfWritten,
                                            WriteStage::BeforeRename, WriteStage::AfterRename};
    for (const DataFile& file : DataFiles()) {
        for (WriteStage stage : stages) {
            SCOPED_TRACE(std::string(file.name) + " killed at stage " +
                         std::to_string(static_cast<int>(stage)));
            testing::TempDir dir;
            testing::TempDir expected;
            // dir holds the old file. expected gets the old write and then the new one, so
            // newBytes is exactly what a finished newer write produces over an old file.
            ASSERT_TRUE(file.write(Folder(dir), false));
            ASSERT_TRUE(file.write(Folder(expected), false));
            ASSERT_TRUE(file.write(Folder(expected), true));
            const std::string oldBytes = testing::ReadAll(dir.Path() / file.name);
            const std::string newBytes = testing::ReadAll(expected.Path() / file.name);
            // If old and new bytes were the same, the check below could not tell which file
            // survived.
            ASSERT_NE(oldBytes, newBytes);

            const int status = InChild([&] {
                killAt = stage;
                SetWriteStageHook(KillAtStage);
                file.write(Folder(dir), true);
            });
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
            // Only a kill after the rename finds the new file already in place.
            const bool renamed = stage == WriteStage::AfterRename;
            EXPECT_EQ(testing::ReadAll(dir.Path() / file.name), renamed ? newBytes : oldBytes);

            // The killed write's temporary file goes when the file is next opened, once it is
            // old enough not to belong to a write still running.
            std::vector<fs::path> left = Leftovers(dir.Path(), file.name);
            // Every stage before the rename leaves one temporary file; after the rename none is
            // left.
            EXPECT_EQ(left.size(), renamed ? 0u : 1u);
            file.open(Folder(dir));
            // A fresh temporary file may belong to a write still running, so opening the file
            // leaves it in place.
            EXPECT_EQ(Leftovers(dir.Path(), file.name).size(), left.size()) << "too young";
            for (const fs::path& path : left) {
                // Backdating the file to one minute past kStaleTemporaryAge makes the next open
                // remove it.
                fs::last_write_time(path, fs::file_time_type::clock::now() - kStaleTemporaryAge -
                                              std::chrono::minutes(1));
            }
            file.open(Folder(dir));
            EXPECT_TRUE(Leftovers(dir.Path(), file.name).empty());
        }
    }
}

TEST(DataFileCrashTest, AFullDiskIsReportedAndKeepsTheOldFile) {
    for (const DataFile& file : DataFiles()) {
        SCOPED_TRACE(file.name);
        testing::TempDir dir;
        ASSERT_TRUE(file.write(Folder(dir), false));
        const std::string oldBytes = testing::ReadAll(dir.Path() / file.name);
        // No byte may be written to any file: the write fails as on a full disk.
        const int status = InChild([&] {
            // With SIGXFSZ ignored, going over the size limit makes the write fail with an error
            // instead of ending the process.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit none{0, 0};
            ::setrlimit(RLIMIT_FSIZE, &none);
            ::_exit(file.write(Folder(dir), true) ? 0 : 1);
        });
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 1) << "the failure is reported";
        EXPECT_EQ(testing::ReadAll(dir.Path() / file.name), oldBytes);
        // The failed write removes its own temporary file.
        EXPECT_TRUE(Leftovers(dir.Path(), file.name).empty());
    }
}

}  // namespace
}  // namespace vellumar
