#include "fileops/FileOperations.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "TestEnvironment.h"
#include "fileops/FileNames.h"
#include "fileops/FileOpProgress.h"

namespace vellumar {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using testing::ScriptedDialogs;
using testing::TempDir;

class FileOperationsTest : public ::testing::Test {
protected:
    std::string P(const std::string& relative) const { return (dir.Path() / relative).string(); }
    bool IsLink(const std::string& relative) const { return fs::is_symlink(P(relative)); }

    TempDir dir;
    ScriptedDialogs dialogs;
    FileOperations ops{dialogs};
};

TEST(FileNamesTest, RefusesNamesThatCannotNameOneEntry) {
    struct Case {
        std::string name;
        bool refused;
    };
    const Case cases[] = {
        {"", true},
        {".", true},
        {"..", true},
        {"a/b", true},
        {"/", true},
        {std::string("a\0b", 3), true},
        {"..a", false},
        {"a..b", false},
        {"...", false},
        {".hidden", false},
        {"書名 (1).txt", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(!NameRefusal(c.name).empty(), c.refused) << "name: " << c.name;
    }
}

TEST(FileNamesTest, SplitsPathsAtTheLastSlash) {
    EXPECT_EQ(FolderOf("/a/b/c.txt"), "/a/b");
    EXPECT_EQ(FolderOf("/a/b/"), "/a");
    EXPECT_EQ(FolderOf("/a"), "/");
    EXPECT_EQ(BaseName("/a/b/"), "b");
    EXPECT_EQ(ChildPath("/a/", "x"), "/a/x");
    EXPECT_EQ(ChildPath("/a", "x"), "/a/x");
}

TEST_F(FileOperationsTest, CopiesFilesAndFoldersKeepingLinksAsLinks) {
    dir.Write("src/book.txt", "text");
    dir.Write("src/deep/inner.txt", "inner");
    fs::create_directory(P("dst"));
    fs::create_symlink("book.txt", P("src/link.txt"));
    fs::create_symlink("/nonexistent/target", P("src/dangling"));
    ::chmod(P("src/book.txt").c_str(), 0640);

    const FileOpResult result = ops.Transfer(
        TransferKind::Copy,
        {P("src/book.txt"), P("src/deep"), P("src/link.txt"), P("src/dangling")}, P("dst"));

    EXPECT_TRUE(result.Ok()) << result.FailureText();
    EXPECT_EQ(result.done, 4);
    EXPECT_EQ(ReadAll(P("dst/book.txt")), "text");
    EXPECT_EQ(ReadAll(P("dst/deep/inner.txt")), "inner");
    EXPECT_EQ(fs::status(P("dst/book.txt")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(IsLink("dst/link.txt"));
    EXPECT_EQ(fs::read_symlink(P("dst/link.txt")), "book.txt");
    ASSERT_TRUE(IsLink("dst/dangling"));
    EXPECT_EQ(ReadAll(P("src/book.txt")), "text");  // a copy keeps the original
    EXPECT_TRUE(dialogs.messages.empty());
    for (const auto& entry : fs::directory_iterator(P("dst"))) {
        EXPECT_EQ(entry.path().filename().string().find(".vellumar-part"), std::string::npos);
    }
}

TEST_F(FileOperationsTest, ReplacesLinksAndFilesWithNamesAsLongAsTheSystemAllows) {
    const std::string longName(250, 'n');
    dir.Write("a/" + longName, "new");
    dir.Write("b/" + longName, "old");
    fs::create_symlink("somewhere", P("a/link"));
    dir.Write("b/link", "a file where the link goes");
    dialogs.messageAnswers = {MsgResult::Yes, MsgResult::Yes};
    const FileOpResult result =
        ops.Transfer(TransferKind::Copy, {P("a/" + longName), P("a/link")}, P("b"));
    EXPECT_TRUE(result.Ok()) << result.FailureText();
    EXPECT_EQ(ReadAll(P("b/" + longName)), "new");
    ASSERT_TRUE(IsLink("b/link"));
    EXPECT_EQ(fs::read_symlink(P("b/link")), "somewhere");
    for (const auto& entry : fs::directory_iterator(P("b"))) {
        EXPECT_EQ(entry.path().filename().string().find(".vellumar-part"), std::string::npos);
    }
}

TEST_F(FileOperationsTest, AsksBeforeReplacingAndDoesWhatTheAnswerSays) {
    struct Case {
        MsgResult answer;
        std::string afterwards;
        int done;
        int skipped;
        bool cancelled;
    };
    const Case cases[] = {
        {MsgResult::Yes, "new", 1, 0, false},
        {MsgResult::No, "old", 0, 1, false},
        {MsgResult::Cancel, "old", 0, 0, true},
    };
    for (const Case& c : cases) {
        TempDir tree;
        tree.Write("a/x.txt", "new");
        tree.Write("b/x.txt", "old");
        ScriptedDialogs asked;
        asked.messageAnswers = {c.answer};
        FileOperations engine(asked);
        const FileOpResult result = engine.Transfer(
            TransferKind::Copy, {(tree.Path() / "a/x.txt").string()}, (tree.Path() / "b").string());
        EXPECT_EQ(ReadAll(tree.Path() / "b/x.txt"), c.afterwards);
        EXPECT_EQ(result.done, c.done);
        EXPECT_EQ(result.skipped, c.skipped);
        EXPECT_EQ(result.cancelled, c.cancelled);
        ASSERT_EQ(asked.messages.size(), 1u);
        EXPECT_EQ(asked.messages[0].caption, "Confirm");
    }
}

TEST_F(FileOperationsTest, CancelStopsBeforeTheRemainingSources) {
    dir.Write("a/1.txt", "new1");
    dir.Write("a/2.txt", "new2");
    dir.Write("b/1.txt", "old1");
    dialogs.messageAnswers = {MsgResult::Cancel};
    const FileOpResult result =
        ops.Transfer(TransferKind::Copy, {P("a/1.txt"), P("a/2.txt")}, P("b"));
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.done, 0);
    EXPECT_FALSE(fs::exists(P("b/2.txt")));
}

TEST_F(FileOperationsTest, RefusesAFolderIntoItsOwnSubtreeAndLeavesASourceInItsFolder) {
    dir.Write("books/sub/x.txt", "x");
    dir.Write("books/y.txt", "y");

    FileOpResult intoItself = ops.Transfer(TransferKind::Copy, {P("books")}, P("books/sub"));
    EXPECT_EQ(intoItself.done, 0);
    ASSERT_EQ(intoItself.failures.size(), 1u);
    EXPECT_FALSE(fs::exists(P("books/sub/books")));

    FileOpResult moveInto = ops.Transfer(TransferKind::Move, {P("books")}, P("books/sub"));
    EXPECT_EQ(moveInto.failures.size(), 1u);
    EXPECT_TRUE(fs::exists(P("books/y.txt")));

    // A paste into the folder the files come from changes nothing and asks nothing.
    for (TransferKind kind : {TransferKind::Copy, TransferKind::Move, TransferKind::Link}) {
        FileOpResult same = ops.Transfer(kind, {P("books/y.txt")}, P("books"));
        EXPECT_TRUE(same.Ok());
        EXPECT_EQ(same.done, 0);
        EXPECT_EQ(same.skipped, 1);
        EXPECT_EQ(ReadAll(P("books/y.txt")), "y");
        EXPECT_FALSE(IsLink("books/y.txt"));
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(FileOperationsTest, CountsOnlyWhatWasDoneAndReportsEachFailure) {
    dir.Write("a/ok.txt", "ok");
    fs::create_directory(P("b"));
    const FileOpResult result =
        ops.Transfer(TransferKind::Copy, {P("a/missing.txt"), P("a/ok.txt")}, P("b"));
    EXPECT_EQ(result.done, 1);
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(result.failures[0].path, P("a/missing.txt"));
    EXPECT_NE(result.FailureText().find("missing.txt"), std::string::npos);

    const FileOpResult noFolder = ops.Transfer(TransferKind::Copy, {P("a/ok.txt")}, P("nowhere"));
    EXPECT_EQ(noFolder.done, 0);
    EXPECT_EQ(noFolder.failures.size(), 1u);
}

TEST_F(FileOperationsTest, MovesWithinAVolumeAndAsksBeforeReplacing) {
    dir.Write("a/x.txt", "moved");
    dir.Write("a/y.txt", "y-new");
    dir.Write("b/y.txt", "y-old");
    dialogs.messageAnswers = {MsgResult::No};
    const FileOpResult result =
        ops.Transfer(TransferKind::Move, {P("a/x.txt"), P("a/y.txt")}, P("b"));
    EXPECT_EQ(result.done, 1);
    EXPECT_EQ(result.skipped, 1);
    EXPECT_EQ(ReadAll(P("b/x.txt")), "moved");
    EXPECT_FALSE(fs::exists(P("a/x.txt")));
    EXPECT_EQ(ReadAll(P("a/y.txt")), "y-new");  // kept: the user chose not to replace
    EXPECT_EQ(ReadAll(P("b/y.txt")), "y-old");
}

TEST_F(FileOperationsTest, MovingAFolderOntoAFolderMergesAndKeepsWhatWasNotMoved) {
    dir.Write("a/f/1.txt", "one");
    dir.Write("a/f/2.txt", "two-new");
    dir.Write("b/f/2.txt", "two-old");
    dialogs.messageAnswers = {MsgResult::Yes, MsgResult::No};  // merge the folder, keep 2.txt
    const FileOpResult result = ops.Transfer(TransferKind::Move, {P("a/f")}, P("b"));
    EXPECT_EQ(result.done, 0);
    EXPECT_EQ(ReadAll(P("b/f/1.txt")), "one");
    EXPECT_EQ(ReadAll(P("b/f/2.txt")), "two-old");
    EXPECT_EQ(ReadAll(P("a/f/2.txt")), "two-new");  // not moved, so not deleted
}

// Another volume than the temporary folder's, when the machine has one to write to.
std::string OtherVolumeFolder(const std::string& than) {
    for (const char* candidate : {"/dev/shm", "/run/user"}) {
        if (::access(candidate, W_OK) == 0 && VolumeOf(candidate) != VolumeOf(than)) {
            return candidate;
        }
    }
    return {};
}

TEST_F(FileOperationsTest, AMoveAcrossVolumesDeletesTheSourceOnlyAfterACompleteCopy) {
    const std::string other = OtherVolumeFolder(dir.Path().string());
    if (other.empty()) {
        GTEST_SKIP() << "no second writable volume";
    }
    const std::string target = other + "/vellumar-move-" + std::to_string(::getpid());
    fs::create_directory(target);
    dir.Write("a/good/x.txt", "x");
    dir.Write("a/bad/y.txt", "y");
    ASSERT_EQ(::mkfifo(P("a/bad/pipe").c_str(), 0600), 0);  // cannot be copied

    const FileOpResult result = ops.Transfer(TransferKind::Move, {P("a/good"), P("a/bad")}, target);

    EXPECT_EQ(result.done, 1);
    EXPECT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(ReadAll(target + "/good/x.txt"), "x");
    EXPECT_FALSE(fs::exists(P("a/good")));
    EXPECT_EQ(ReadAll(P("a/bad/y.txt")), "y");  // its copy failed, so it stays
    EXPECT_TRUE(fs::exists(P("a/bad/pipe")));
    fs::remove_all(target);
}

TEST_F(FileOperationsTest, LinksPointAtTheSourceByItsFullPath) {
    dir.Write("a/x.txt", "x");
    fs::create_directory(P("b"));
    const FileOpResult result = ops.Transfer(TransferKind::Link, {P("a/x.txt")}, P("b"));
    EXPECT_EQ(result.done, 1);
    ASSERT_TRUE(IsLink("b/x.txt"));
    EXPECT_EQ(fs::read_symlink(P("b/x.txt")), fs::path(P("a/x.txt")));
}

TEST_F(FileOperationsTest, RenameNeverReplacesAndRefusesBadNames) {
    dir.Write("a.txt", "a");
    dir.Write("b.txt", "b");
    EXPECT_FALSE(ops.Rename(P("a.txt"), "b.txt").empty());
    EXPECT_EQ(ReadAll(P("b.txt")), "b");
    for (const std::string bad : {"", ".", "..", "x/y"}) {
        EXPECT_FALSE(ops.Rename(P("a.txt"), bad).empty()) << bad;
    }
    EXPECT_EQ(ReadAll(P("a.txt")), "a");
    EXPECT_EQ(ops.Rename(P("a.txt"), "a.txt"), "");
    EXPECT_EQ(ops.Rename(P("a.txt"), "A.txt"), "");  // names differ by case on this system
    EXPECT_EQ(ReadAll(P("A.txt")), "a");
    EXPECT_EQ(ops.Rename(P("A.txt"), "..a"), "");  // ".." inside a name is fine
    EXPECT_EQ(ReadAll(P("..a")), "a");
}

TEST_F(FileOperationsTest, CreatesOneFolderLevelAndRefusesBadNames) {
    EXPECT_EQ(ops.CreateFolder(dir.Path().string(), "new"), "");
    EXPECT_TRUE(fs::is_directory(P("new")));
    EXPECT_FALSE(ops.CreateFolder(dir.Path().string(), "new").empty());
    EXPECT_FALSE(ops.CreateFolder(dir.Path().string(), "x/y").empty());
    EXPECT_FALSE(fs::exists(P("x")));
}

class RecordingProgress final : public IFileOpProgress {
public:
    void Begin(const std::string&, std::int64_t total) override { this->total = total; }
    bool Step(std::int64_t done, const std::string&) override {
        last = done;
        return ++steps < stopAfter;
    }
    void End() override { ended = true; }
    std::int64_t total = -1;
    std::int64_t last = 0;
    int steps = 0;
    int stopAfter = 1000;
    bool ended = false;
};

TEST_F(FileOperationsTest, ReportsProgressAndAStopLeavesNoPartialFile) {
    dir.Write("a/big.bin", std::string(3 << 20, 'b'));
    dir.Write("a/small.txt", "s");
    fs::create_directory(P("b"));
    RecordingProgress progress;
    progress.stopAfter = 2;
    FileOperations engine(dialogs, &progress);
    const FileOpResult result =
        engine.Transfer(TransferKind::Copy, {P("a/big.bin"), P("a/small.txt")}, P("b"));
    EXPECT_EQ(progress.total, (3 << 20) + 1);
    EXPECT_TRUE(result.cancelled);
    EXPECT_TRUE(progress.ended);
    EXPECT_TRUE(fs::is_empty(P("b")));
}

// Qt puts files of the home volume into $XDG_DATA_HOME/Trash, so both point into the test's
// own folder.
class TrashTest : public FileOperationsTest {
protected:
    void SetUp() override {
        fs::create_directories(P("home/data"));
        home.emplace("HOME", P("home"));
        data.emplace("XDG_DATA_HOME", P("home/data"));
    }
    void TearDown() override {
        data.reset();
        home.reset();
    }
    std::optional<testing::ScopedEnv> home;
    std::optional<testing::ScopedEnv> data;
};

TEST_F(TrashTest, MovesEntriesToTheTrashWithTheirContent) {
    dir.Write("home/books/old.txt", "old text");
    dir.Write("home/books/folder/inner.txt", "inner");
    EXPECT_EQ(ops.MoveToTrash(P("home/books/old.txt")), "");
    EXPECT_EQ(ops.MoveToTrash(P("home/books/folder")), "");
    EXPECT_FALSE(fs::exists(P("home/books/old.txt")));
    EXPECT_EQ(ReadAll(P("home/data/Trash/files/old.txt")), "old text");
    EXPECT_EQ(ReadAll(P("home/data/Trash/files/folder/inner.txt")), "inner");
    EXPECT_TRUE(fs::exists(P("home/data/Trash/info/old.txt.trashinfo")));
    EXPECT_FALSE(ops.MoveToTrash(P("home/books/old.txt")).empty());  // gone already
}

TEST_F(TrashTest, KeepsTheFileWhenTheTrashRefuses) {
    dir.Write("home/books/keep.txt", "keep");
    fs::remove_all(P("home/data"));
    dir.Write("home/data", "a file where the Trash's folder should be");
    EXPECT_FALSE(ops.MoveToTrash(P("home/books/keep.txt")).empty());
    EXPECT_EQ(ReadAll(P("home/books/keep.txt")), "keep");
}

}  // namespace
}  // namespace vellumar
