/*
 * Exercises the file-operation engine on real folders built in a fresh temporary directory for
 * each test, with ScriptedDialogs giving canned answers to each replace or merge question and
 * recording what was asked. Transfer is checked for copy, move and link: what ends up counted as
 * done, skipped, failed or left alone, which questions come up, and that a file is never put onto
 * itself. A recording progress sink shows when progress is begun, stepped, stopped and suspended
 * around a question. The Trash fixtures point HOME and XDG_DATA_HOME into the temporary directory,
 * and a derived fixture lets a subfolder play another volume, so MoveToTrash can be followed into
 * the home Trash and into a volume's own or shared Trash.
 */
#include "fileops/FileOperations.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>

#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "TestEnvironment.h"
#include "fileops/FileNames.h"
#include "fileops/FileOpProgress.h"
#include "fileops/TrashInfo.h"

namespace vellumar {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using testing::ScriptedDialogs;
using testing::TempDir;

class FileOperationsTest : public ::testing::Test {
protected:
    // Turns a path relative to the test's temporary folder into an absolute path string.
    std::string P(const std::string& relative) const { return (dir.Path() / relative).string(); }
    // Checks the entry itself, so a link counts even when its target is missing.
    bool IsLink(const std::string& relative) const { return fs::is_symlink(P(relative)); }

    TempDir dir;
    ScriptedDialogs dialogs;
    // Members are built in declaration order, so dialogs already exists when ops is handed it.
    FileOperations ops{dialogs};
};

TEST(FileNamesTest, RefusesNamesThatCannotNameOneEntry) {
    struct Case {
        std::string name;
        bool refused;
    };
    // The embedded-NUL case uses the length-taking string constructor; a plain literal would stop
    // at the NUL and test just "a". A name is accepted when NameRefusal returns an empty text.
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
    // A trailing slash is ignored, the folder of a top-level entry is "/", and ChildPath adds a
    // slash only when the folder lacks one.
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
    // A relative link and a link whose target does not exist; both must arrive as links, not as
    // copies of what they point to.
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
    // The 0640 mode set above must survive the copy: owner read and write, group read, nothing for
    // others.
    EXPECT_EQ(fs::status(P("dst/book.txt")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // ASSERT stops the test here before read_symlink is tried on something that is not a link.
    ASSERT_TRUE(IsLink("dst/link.txt"));
    EXPECT_EQ(fs::read_symlink(P("dst/link.txt")), "book.txt");
    ASSERT_TRUE(IsLink("dst/dangling"));
    EXPECT_EQ(ReadAll(P("src/book.txt")), "text");  // a copy keeps the original
    EXPECT_TRUE(dialogs.messages.empty());
    // No name holding the .vellumar-part marker may remain in the destination once the copy is
    // over.
    for (const auto& entry : fs::directory_iterator(P("dst"))) {
        EXPECT_EQ(entry.path().filename().string().find(".vellumar-part"), std::string::npos);
    }
}

TEST_F(FileOperationsTest, ReplacesLinksAndFilesWithNamesAsLongAsTheSystemAllows) {
    // A 250-byte name is five bytes under the 255-byte name limit common on Linux file systems, so
    // no name more than five bytes longer than it can be created there.
    const std::string longName(250, 'n');
    dir.Write("a/" + longName, "new");
    dir.Write("b/" + longName, "old");
    // The link meets a regular file of the same name in b, so replacing must turn that file into a
    // link.
    fs::create_symlink("somewhere", P("a/link"));
    dir.Write("b/link", "a file where the link goes");
    // One Yes for each of the two replace questions.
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
    // Yes replaces and counts as done, No keeps the old file and counts as skipped, Cancel keeps
    // it and marks the whole result cancelled.
    const Case cases[] = {
        {MsgResult::Yes, "new", 1, 0, false},
        {MsgResult::No, "old", 0, 1, false},
        {MsgResult::Cancel, "old", 0, 0, true},
    };
    for (const Case& c : cases) {
        // Each answer gets its own tree, dialogs and engine, so no case sees another's files or
        // questions.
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
    // Only 1.txt collides, so the single Cancel answers the first source and 2.txt must never be
    // copied.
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

    // The destination lies inside the source; the refusal is one failure and creates nothing
    // inside sub.
    FileOpResult intoItself = ops.Transfer(TransferKind::Copy, {P("books")}, P("books/sub"));
    EXPECT_EQ(intoItself.done, 0);
    ASSERT_EQ(intoItself.failures.size(), 1u);
    EXPECT_FALSE(fs::exists(P("books/sub/books")));

    // A refused move must leave the folder's contents where they were.
    FileOpResult moveInto = ops.Transfer(TransferKind::Move, {P("books")}, P("books/sub"));
    EXPECT_EQ(moveInto.failures.size(), 1u);
    EXPECT_TRUE(fs::exists(P("books/y.txt")));

    // A paste into the folder the files come from changes nothing and asks nothing.
    for (TransferKind kind : {TransferKind::Copy, TransferKind::Move, TransferKind::Link}) {
        // Same source and destination folder: skipped, with the file neither rewritten nor turned
        // into a link to itself.
        FileOpResult same = ops.Transfer(kind, {P("books/y.txt")}, P("books"));
        EXPECT_TRUE(same.Ok());
        EXPECT_EQ(same.done, 0);
        EXPECT_EQ(same.skipped, 1);
        EXPECT_EQ(ReadAll(P("books/y.txt")), "y");
        EXPECT_FALSE(IsLink("books/y.txt"));
    }
    // None of the transfers above asked anything.
    EXPECT_TRUE(dialogs.messages.empty());
}

// Each case puts `source` into `folder`, where the entry of the same name is the very same
// file: replacing it would put a link to itself, or nothing, where its content was.
TEST_F(FileOperationsTest, NeverPutsAFileOntoItself) {
    struct Case {
        const char* what;
        std::function<void(const TempDir&)> make;
        std::string source;
        std::string folder;
        std::string check;  // a file that must keep its content "book"
    };
    const Case cases[] = {
        {"a relative link beside its target",
         [](const TempDir& d) {
             d.Write("b/x.txt", "book");
             fs::create_directory(d.Path() / "a");
             // The relative target resolves from a, so a/x.txt and b/x.txt are one file.
             fs::create_symlink("../b/x.txt", d.Path() / "a/x.txt");
         },
         "a/x.txt", "b", "b/x.txt"},
        {"an absolute link beside its target",
         [](const TempDir& d) {
             d.Write("b/x.txt", "book");
             fs::create_directory(d.Path() / "a");
             fs::create_symlink(d.Path() / "b/x.txt", d.Path() / "a/x.txt");
         },
         "a/x.txt", "b", "b/x.txt"},
        {"the target linking back to the source",
         [](const TempDir& d) {
             d.Write("a/x.txt", "book");
             fs::create_directory(d.Path() / "b");
             fs::create_symlink(d.Path() / "a/x.txt", d.Path() / "b/x.txt");
         },
         "a/x.txt", "b", "a/x.txt"},
        {"a hard link",
         [](const TempDir& d) {
             d.Write("b/x.txt", "book");
             fs::create_directory(d.Path() / "a");
             // Two names for one inode, so writing either onto the other would be writing a file
             // onto itself.
             fs::create_hard_link(d.Path() / "b/x.txt", d.Path() / "a/x.txt");
         },
         "a/x.txt", "b", "b/x.txt"},
        {"a file into its own folder", [](const TempDir& d) { d.Write("b/x.txt", "book"); },
         "b/x.txt", "b", "b/x.txt"},
        {"a link to a folder beside that folder",
         [](const TempDir& d) {
             d.Write("b/f/x.txt", "book");
             fs::create_directory(d.Path() / "a");
             // Here the same-named entry is a folder and the source a link to it; the check file
             // lies inside that folder.
             fs::create_directory_symlink(d.Path() / "b/f", d.Path() / "a/f");
         },
         "a/f", "b", "b/f/x.txt"},
    };
    for (const Case& c : cases) {
        for (TransferKind kind : {TransferKind::Copy, TransferKind::Move, TransferKind::Link}) {
            TempDir tree;
            c.make(tree);
            ScriptedDialogs asked;
            // Two Yes answers stand ready, so any question would lead to replacing; the test then
            // requires that none was asked.
            asked.messageAnswers = {MsgResult::Yes, MsgResult::Yes};  // would replace if asked
            FileOperations engine(asked);
            const std::string source = (tree.Path() / c.source).string();
            const FileOpResult result =
                engine.Transfer(kind, {source}, (tree.Path() / c.folder).string());
            const std::string what =
                std::string(c.what) + ", kind " + std::to_string(static_cast<int>(kind));
            EXPECT_EQ(ReadAll(tree.Path() / c.check), "book") << what;
            // symlink_status tests the source entry itself, so a link source must still be there
            // even if it would dangle.
            EXPECT_TRUE(fs::exists(fs::symlink_status(source))) << what;
            EXPECT_EQ(result.done, 0) << what;
            EXPECT_EQ(result.skipped, 1) << what;
            // The one source must appear in leftAlone, under its full path.
            ASSERT_EQ(result.leftAlone.size(), 1u) << what;
            EXPECT_EQ(result.leftAlone[0].path, source) << what;
            EXPECT_TRUE(asked.messages.empty()) << what;
        }
    }
}

TEST_F(FileOperationsTest, AMergeLeavesAFileThatIsItsOwnTargetAndKeepsTheMovedFolder) {
    dir.Write("a/f/x.txt", "book");
    dir.Write("a/f/y.txt", "y");
    fs::create_directories(P("b/f"));
    // b/f/x.txt is an absolute link to a/f/x.txt, so moving a/f/x.txt onto it would move a file
    // onto itself.
    fs::create_symlink(P("a/f/x.txt"), P("b/f/x.txt"));
    dialogs.messageAnswers = {MsgResult::Yes, MsgResult::Yes};  // merge, and replace if asked
    const FileOpResult result = ops.Transfer(TransferKind::Move, {P("a/f")}, P("b"));
    EXPECT_EQ(ReadAll(P("b/f/x.txt")), "book");
    EXPECT_EQ(ReadAll(P("b/f/y.txt")), "y");
    // Removing the source would take the file the link in b/f points to.
    EXPECT_EQ(ReadAll(P("a/f/x.txt")), "book");
    // done stays 0 because part of a/f stayed behind, and the one entry left alone is x.txt by its
    // full source path.
    EXPECT_EQ(result.done, 0);
    ASSERT_EQ(result.leftAlone.size(), 1u);
    EXPECT_EQ(result.leftAlone[0].path, P("a/f/x.txt"));
}

TEST_F(FileOperationsTest, CountsOnlyWhatWasDoneAndReportsEachFailure) {
    dir.Write("a/ok.txt", "ok");
    fs::create_directory(P("b"));
    // The missing first source fails on its own; the copy still goes on to ok.txt.
    const FileOpResult result =
        ops.Transfer(TransferKind::Copy, {P("a/missing.txt"), P("a/ok.txt")}, P("b"));
    EXPECT_EQ(result.done, 1);
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(result.failures[0].path, P("a/missing.txt"));
    EXPECT_NE(result.FailureText().find("missing.txt"), std::string::npos);

    // A destination folder that does not exist gives one failure, for the one source.
    const FileOpResult noFolder = ops.Transfer(TransferKind::Copy, {P("a/ok.txt")}, P("nowhere"));
    EXPECT_EQ(noFolder.done, 0);
    EXPECT_EQ(noFolder.failures.size(), 1u);
}

TEST_F(FileOperationsTest, MovesWithinAVolumeAndAsksBeforeReplacing) {
    dir.Write("a/x.txt", "moved");
    dir.Write("a/y.txt", "y-new");
    dir.Write("b/y.txt", "y-old");
    // Only y.txt collides, so this No is its answer; x.txt moves without a question.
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
    // done stays 0: the folder was not moved whole, since 2.txt stayed behind.
    EXPECT_EQ(result.done, 0);
    EXPECT_EQ(ReadAll(P("b/f/1.txt")), "one");
    EXPECT_EQ(ReadAll(P("b/f/2.txt")), "two-old");
    EXPECT_EQ(ReadAll(P("a/f/2.txt")), "two-new");  // not moved, so not deleted
}

// Another volume than the temporary folder's, when the machine has one to write to.
std::string OtherVolumeFolder(const std::string& than) {
    // A candidate counts when this process may write there and it lies on a different device; an
    // empty result makes the test skip.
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
    // The process id keeps this folder apart from other runs; it lies outside the temporary
    // folder, so the test removes it at the end.
    const std::string target = other + "/vellumar-move-" + std::to_string(::getpid());
    fs::create_directory(target);
    dir.Write("a/good/x.txt", "x");
    dir.Write("a/bad/y.txt", "y");
    ASSERT_EQ(::mkfifo(P("a/bad/pipe").c_str(), 0600), 0);  // cannot be copied

    // good copies whole and is then removed; bad's copy fails at the pipe, so nothing of bad is
    // deleted.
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
    // The link holds the source's absolute path as given, not a path relative to b.
    EXPECT_EQ(fs::read_symlink(P("b/x.txt")), fs::path(P("a/x.txt")));
}

TEST_F(FileOperationsTest, RenameNeverReplacesAndRefusesBadNames) {
    dir.Write("a.txt", "a");
    dir.Write("b.txt", "b");
    // An existing target name makes Rename return an error text and leaves both files as they
    // were.
    EXPECT_FALSE(ops.Rename(P("a.txt"), "b.txt").empty());
    EXPECT_EQ(ReadAll(P("b.txt")), "b");
    for (const std::string bad : {"", ".", "..", "x/y"}) {
        EXPECT_FALSE(ops.Rename(P("a.txt"), bad).empty()) << bad;
    }
    EXPECT_EQ(ReadAll(P("a.txt")), "a");
    // Renaming to the same name returns an empty text, which counts as success.
    EXPECT_EQ(ops.Rename(P("a.txt"), "a.txt"), "");
    EXPECT_EQ(ops.Rename(P("a.txt"), "A.txt"), "");  // names differ by case on this system
    EXPECT_EQ(ReadAll(P("A.txt")), "a");
    EXPECT_EQ(ops.Rename(P("A.txt"), "..a"), "");  // ".." inside a name is fine
    EXPECT_EQ(ReadAll(P("..a")), "a");
}

TEST_F(FileOperationsTest, CreatesOneFolderLevelAndRefusesBadNames) {
    // An empty text is success; a second call with the same name and a name with a slash both
    // fail, and x is not made.
    EXPECT_EQ(ops.CreateFolder(dir.Path().string(), "new"), "");
    EXPECT_TRUE(fs::is_directory(P("new")));
    EXPECT_FALSE(ops.CreateFolder(dir.Path().string(), "new").empty());
    EXPECT_FALSE(ops.CreateFolder(dir.Path().string(), "x/y").empty());
    EXPECT_FALSE(fs::exists(P("x")));
}

// Keeps what the engine reports: the total from Begin, the latest done count, the number of steps,
// whether End came, and Suspend calls minus Resume calls.
class RecordingProgress final : public IFileOpProgress {
public:
    void Begin(const std::string&, std::int64_t total) override { this->total = total; }
    bool Step(std::int64_t done, const std::string&) override {
        last = done;
        // Step returns false on its stopAfter-th call; with stopAfter 2 the first call returns
        // true (1 < 2) and the second false (2 < 2).
        return ++steps < stopAfter;
    }
    void End() override { ended = true; }
    void Suspend() override { ++suspended; }
    void Resume() override { --suspended; }
    std::int64_t total = -1;
    int suspended = 0;
    std::int64_t last = 0;
    int steps = 0;
    int stopAfter = 1000;
    bool ended = false;
};

TEST_F(FileOperationsTest, ReportsProgressAndAStopLeavesNoPartialFile) {
    // 3 << 20 is 3,145,728 bytes.
    dir.Write("a/big.bin", std::string(3 << 20, 'b'));
    dir.Write("a/small.txt", "s");
    fs::create_directory(P("b"));
    RecordingProgress progress;
    progress.stopAfter = 2;
    FileOperations engine(dialogs, &progress);
    const FileOpResult result =
        engine.Transfer(TransferKind::Copy, {P("a/big.bin"), P("a/small.txt")}, P("b"));
    // The total is the byte count of both sources: 3,145,728 for big.bin plus 1 for small.txt.
    EXPECT_EQ(progress.total, (3 << 20) + 1);
    EXPECT_TRUE(result.cancelled);
    EXPECT_TRUE(progress.ended);
    // A stop on the second step must leave b empty: no piece of big.bin and no small.txt.
    EXPECT_TRUE(fs::is_empty(P("b")));
}

TEST_F(FileOperationsTest, TheProgressStepsAsideWhileTheReplaceQuestionStands) {
    dir.Write("a/x.txt", "new");
    dir.Write("b/x.txt", "old");
    RecordingProgress progress;
    int suspendedWhileAsked = -1;
    class Watching final : public IDialogs {
    public:
        Watching(RecordingProgress& p, int& seen) : progress(p), seen(seen) {}
        MsgResult Message(const std::string&, const std::string&, MsgIcon, MsgButtons) override {
            // Records how deep progress is suspended at the moment the question is asked, then
            // agrees to replace.
            seen = progress.suspended;
            return MsgResult::Yes;
        }
        std::optional<std::string> AskText(const std::string&, const std::string&,
                                           const std::string&, bool) override {
            return std::nullopt;
        }
        RecordingProgress& progress;
        int& seen;
    } watching(progress, suspendedWhileAsked);
    FileOperations engine(watching, &progress);
    EXPECT_EQ(engine.Transfer(TransferKind::Copy, {P("a/x.txt")}, P("b")).done, 1);
    // The question came while progress was suspended once, and Resume balanced that afterwards.
    EXPECT_EQ(suspendedWhileAsked, 1);
    EXPECT_EQ(progress.suspended, 0);
    EXPECT_EQ(ReadAll(P("b/x.txt")), "new");
}

// Files of the home volume go into $XDG_DATA_HOME/Trash, so both point into the test's own
// folder.
class TrashTest : public FileOperationsTest {
protected:
    void SetUp() override {
        fs::create_directories(P("home/data"));
        // The optionals let the ScopedEnv objects be built in SetUp, once dir exists, and dropped
        // again in TearDown.
        home.emplace("HOME", P("home"));
        data.emplace("XDG_DATA_HOME", P("home/data"));
    }
    void TearDown() override {
        data.reset();
        home.reset();
    }
    /// The lines of an info file of the home Trash.
    std::vector<std::string> InfoLines(const std::string& name) const {
        std::vector<std::string> lines;
        std::string line;
        // An info file's name is the trashed name with .trashinfo appended.
        for (const char c : ReadAll(P("home/data/Trash/info/" + name + ".trashinfo"))) {
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            } else {
                line += c;
            }
        }
        // A last line without a line break would stay in line and not be returned, so it is
        // flagged here.
        EXPECT_TRUE(line.empty()) << "the last line ends with a line break";
        return lines;
    }
    /// The original path an info file records, as bytes.
    std::string RecordedPath(const std::vector<std::string>& lines) const {
        // The second line must begin with Path=; those five characters are dropped and the rest is
        // decoded back to bytes. Otherwise a placeholder text is returned, so the comparison fails
        // and shows why.
        return lines.size() > 1 && lines[1].starts_with("Path=")
                   ? TrashPathDecoded(std::string_view(lines[1]).substr(5))
                   : std::string("(no Path= line)");
    }
    std::vector<std::string> Names(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(P(folder))) {
            names.push_back(entry.path().filename().string());
        }
        // Sorted, so results compare equal whatever order the directory lists them in.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::optional<testing::ScopedEnv> home;
    std::optional<testing::ScopedEnv> data;
};

TEST_F(TrashTest, EveryNameIsRecordedByItsBytesOnThreeLines) {
    // Names with a line break, text that mimics a Path= line, percent signs, a space, escaped raw
    // bytes, tab and carriage return, punctuation and CJK characters; each must be recorded and
    // decoded back unchanged.
    const std::string names[] = {
        "line\nbreak.txt",      "Path=x\nPath=y",   "100%25 sure%.txt", "with space.txt",
        "\xD6\xD0\xCE\xC4.txt", "tab\tand\rreturn", "#?&=+;,!*'()[]",   "中文 書.txt",
    };
    for (const std::string& name : names) {
        dir.Write("home/books/" + name, "content of " + name);
        ASSERT_EQ(ops.MoveToTrash(P("home/books/" + name)), "") << name;
        EXPECT_FALSE(fs::exists(fs::symlink_status(P("home/books/" + name)))) << name;
        EXPECT_EQ(ReadAll(P("home/data/Trash/files/" + name)), "content of " + name) << name;
        const std::vector<std::string> lines = InfoLines(name);
        ASSERT_EQ(lines.size(), 3u) << name;
        EXPECT_EQ(lines[0], "[Trash Info]");
        EXPECT_EQ(RecordedPath(lines), P("home/books/" + name)) << name;
        // Path= holds only unreserved characters, slashes and percent escapes, so a line break in
        // a name cannot push the info file past three lines.
        EXPECT_EQ(lines[1].find_first_not_of(
                      "Path=/%ABCDEFabcdefghijklmnopqrstuvwxyzGHIJKLMNOPQRSTUVWXYZ0123456789-._~"),
                  std::string::npos)
            << lines[1];
        // regex_match needs the whole line to fit, so nothing such as a fraction or a zone may
        // follow the seconds.
        const std::regex date("DeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d");
        EXPECT_TRUE(std::regex_match(lines[2], date)) << lines[2];
    }
    EXPECT_EQ(Names("home/data/Trash/info").size(), std::size(names));  // nothing left aside
}

TEST_F(TrashTest, ANameTakenInTheTrashGetsAFreshOne) {
    dir.Write("home/one/a.txt", "first");
    dir.Write("home/two/a.txt", "second");
    // Left by something else: an info file without its entry, and an entry without its info.
    dir.Write("home/data/Trash/info/a.txt.2.trashinfo", "[Trash Info]\nPath=/elsewhere\n");
    dir.Write("home/data/Trash/files/a.txt.3", "stray");
    ASSERT_EQ(ops.MoveToTrash(P("home/one/a.txt")), "");
    // a.txt.2 is taken in info and a.txt.3 in files, so the second a.txt lands at a.txt.4: a name
    // counts as taken when either folder has it.
    ASSERT_EQ(ops.MoveToTrash(P("home/two/a.txt")), "");
    EXPECT_EQ(ReadAll(P("home/data/Trash/files/a.txt")), "first");
    EXPECT_EQ(RecordedPath(InfoLines("a.txt")), P("home/one/a.txt"));
    EXPECT_EQ(ReadAll(P("home/data/Trash/files/a.txt.4")), "second");
    EXPECT_EQ(RecordedPath(InfoLines("a.txt.4")), P("home/two/a.txt"));
    EXPECT_EQ(ReadAll(P("home/data/Trash/info/a.txt.2.trashinfo")),
              "[Trash Info]\nPath=/elsewhere\n");
    EXPECT_EQ(ReadAll(P("home/data/Trash/files/a.txt.3")), "stray");

    // A name too long for the info file's own name is cut, not refused; Path= keeps it whole.
    const std::string longName = std::string(240, 'n') + "字.txt";
    dir.Write("home/one/" + longName, "long");
    ASSERT_EQ(ops.MoveToTrash(P("home/one/" + longName)), "");
    bool found = false;
    for (const std::string& name : Names("home/data/Trash/info")) {
        if (name.starts_with("nnnn")) {
            found = true;
            EXPECT_LE(name.size(), 255u);
            // The 10 characters of .trashinfo come off because InfoLines appends them again.
            EXPECT_EQ(RecordedPath(InfoLines(name.substr(0, name.size() - 10))),
                      P("home/one/" + longName));
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(TrashTest, AnInfoFileThatCannotBeWrittenWholeLeavesNothingAndKeepsTheFile) {
    dir.Write("home/books/keep.txt", "keep");
    ASSERT_EQ(ops.MoveToTrash(P("home/books/keep.txt")), "") << "makes the Trash";
    dir.Write("home/books/keep.txt", "keep");
    // Files may grow to 20 bytes only: the info file's text is longer.
    struct sigaction ignore {};
    // With SIGXFSZ ignored, a write past the size limit fails with an error instead of ending the
    // process.
    ignore.sa_handler = SIG_IGN;
    struct sigaction old {};
    ::sigaction(SIGXFSZ, &ignore, &old);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit drops to 20 bytes; the hard limit stays, so the old limit can be
    // restored right after.
    const rlimit small{20, limit.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &small);
    const std::string error = ops.MoveToTrash(P("home/books/keep.txt"));
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::sigaction(SIGXFSZ, &old, nullptr);
    EXPECT_NE(error, "");
    EXPECT_EQ(ReadAll(P("home/books/keep.txt")), "keep");
    // Only the first trashing remains: the failed one left no info file and no entry behind.
    EXPECT_EQ(Names("home/data/Trash/info"), std::vector<std::string>{"keep.txt.trashinfo"});
    EXPECT_EQ(Names("home/data/Trash/files"), std::vector<std::string>{"keep.txt"});
}

// Another volume is played by a folder of the test: the home Trash claims a device that is
// not the test folder's.
class VolumeTrashTest : public TrashTest {
protected:
    void SetUp() override {
        TrashTest::SetUp();
        fs::create_directories(P("vol/books"));
        struct stat info {};
        ::stat(P("vol").c_str(), &info);
        // The second value is one more than vol's device number, so it cannot match vol's; the
        // function returns vol for vol/books and checks that no other folder is asked about.
        ops.SetTrashPlaces({"", info.st_dev + 1, [this](const std::string& folder) {
                                EXPECT_EQ(folder, P("vol/books"));
                                return P("vol");
                            }});
    }
    // The per-user Trash at the volume top, and the per-user folder inside a shared .Trash.
    std::string Own() const { return "vol/.Trash-" + std::to_string(::getuid()); }
    std::string Shared() const { return "vol/.Trash/" + std::to_string(::getuid()); }
};

TEST_F(VolumeTrashTest, GoesToTheVolumesOwnTrashWithThePathFromItsTop) {
    dir.Write("vol/books/a\nb.txt", "a");
    ASSERT_EQ(ops.MoveToTrash(P("vol/books/a\nb.txt")), "");
    EXPECT_EQ(ReadAll(P(Own() + "/files/a\nb.txt")), "a");
    const std::string info = ReadAll(P(Own() + "/info/a\nb.txt.trashinfo"));
    // The path is relative to the volume top vol, with the line break written as %0A.
    EXPECT_NE(info.find("\nPath=books/a%0Ab.txt\n"), std::string::npos) << info;
    struct stat made {};
    ASSERT_EQ(::lstat(P(Own()).c_str(), &made), 0);
    // lstat does not follow links, so the per-user Trash must be a real folder, made with mode
    // 0700.
    EXPECT_EQ(made.st_mode & 07777, 0700u);
    EXPECT_FALSE(fs::exists(P("home/data/Trash/files/a\nb.txt")));
}

TEST_F(VolumeTrashTest, TheSharedTrashOnlyWhenItIsARealStickyFolder) {
    struct Case {
        const char* what;
        std::function<void()> make;
        bool shared;
    };
    const Case cases[] = {
        {"sticky",
         [this] {
             fs::create_directory(P("vol/.Trash"));
             ::chmod(P("vol/.Trash").c_str(), 01777);
         },
         true},
        {"not sticky",
         [this] {
             fs::create_directory(P("vol/.Trash"));
             ::chmod(P("vol/.Trash").c_str(), 0777);
         },
         false},
        {"a link to a sticky folder",
         [this] {
             fs::create_directory(P("sticky"));
             ::chmod(P("sticky").c_str(), 01777);
             // A link at .Trash must not be used, even though its target is sticky.
             fs::create_directory_symlink(P("sticky"), P("vol/.Trash"));
         },
         false},
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so each starts with no .Trash, no own Trash and no sticky
        // folder.
        fs::remove_all(P("vol/.Trash"));
        fs::remove_all(P(Own()));
        fs::remove_all(P("sticky"));
        c.make();
        dir.Write("vol/books/x.txt", c.what);
        ASSERT_EQ(ops.MoveToTrash(P("vol/books/x.txt")), "") << c.what;
        const std::string trash = c.shared ? Shared() : Own();
        EXPECT_EQ(ReadAll(P(trash + "/files/x.txt")), c.what);
        EXPECT_NE(ReadAll(P(trash + "/info/x.txt.trashinfo")).find("\nPath=books/x.txt\n"),
                  std::string::npos)
            << c.what;
        // Nothing may be made inside the linked folder, in any case.
        EXPECT_FALSE(fs::exists(P("sticky/" + std::to_string(::getuid())))) << c.what;
    }
}

TEST_F(VolumeTrashTest, KeepsTheFileWhenNoTrashOnItsVolumeCanTakeIt) {
    // Someone else's link where our Trash would be must not lead our files away.
    fs::create_directory(P("elsewhere"));
    fs::create_directory_symlink(P("elsewhere"), P(Own()));
    dir.Write("vol/books/keep.txt", "keep");
    // MoveToTrash must fail rather than follow the link, and must not fall back to the home Trash.
    EXPECT_NE(ops.MoveToTrash(P("vol/books/keep.txt")), "");
    EXPECT_EQ(ReadAll(P("vol/books/keep.txt")), "keep");
    EXPECT_TRUE(fs::is_empty(P("elsewhere")));
    EXPECT_FALSE(fs::exists(P("home/data/Trash/files/keep.txt")));
}

TEST(VolumeTopTest, IsTheHighestFolderOfTheSameDevice) {
    TempDir dir;
    const std::string top = VolumeTop(dir.Path().string());
    ASSERT_FALSE(top.empty());
    // The temporary folder may be reached through a link, so its canonical form is accepted too.
    EXPECT_TRUE(dir.Path().string().starts_with(top) ||
                fs::canonical(dir.Path()).string().starts_with(top));
    EXPECT_EQ(VolumeOf(top), VolumeOf(dir.Path().string()));
    // The top's parent must be on another device, unless the top is the root.
    EXPECT_TRUE(top == "/" || VolumeOf(FolderOf(top)) != VolumeOf(top));
}

TEST_F(TrashTest, MovesEntriesToTheTrashWithTheirContent) {
    dir.Write("home/books/old.txt", "old text");
    dir.Write("home/books/folder/inner.txt", "inner");
    EXPECT_EQ(ops.MoveToTrash(P("home/books/old.txt")), "");
    EXPECT_EQ(ops.MoveToTrash(P("home/books/folder")), "");
    EXPECT_FALSE(fs::exists(P("home/books/old.txt")));
    EXPECT_EQ(ReadAll(P("home/data/Trash/files/old.txt")), "old text");
    // A folder goes to the Trash with everything inside it.
    EXPECT_EQ(ReadAll(P("home/data/Trash/files/folder/inner.txt")), "inner");
    EXPECT_TRUE(fs::exists(P("home/data/Trash/info/old.txt.trashinfo")));
    EXPECT_FALSE(ops.MoveToTrash(P("home/books/old.txt")).empty());  // gone already
}

TEST_F(TrashTest, KeepsTheFileWhenTheTrashRefuses) {
    dir.Write("home/books/keep.txt", "keep");
    fs::remove_all(P("home/data"));
    dir.Write("home/data", "a file where the Trash's folder should be");
    // The Trash cannot be made under a regular file, so MoveToTrash must report an error and leave
    // the file.
    EXPECT_FALSE(ops.MoveToTrash(P("home/books/keep.txt")).empty());
    EXPECT_EQ(ReadAll(P("home/books/keep.txt")), "keep");
}

}  // namespace
}  // namespace vellumar
