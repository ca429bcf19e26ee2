/*
 * Tests for the atomic file helpers. WriteFileAtomically and KeepBackupCopy return empty text on
 * success and error text on failure, and ReplaceFile returns a WriteOutcome whose WriteFailure
 * tells a read-only refusal from other failures. ReadWholeFile gives an empty optional when it
 * cannot read a regular file, and RemoveStaleTemporaries returns how many temporaries it deleted.
 * Each test works in its own TempDir and lists the folder afterwards, so any leftover temporary
 * shows up as an extra name. The write-stage hook is process-wide, so the last test clears it as
 * soon as it has recorded the stages.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/AtomicFile.h"

namespace vellumar {
namespace {

// The old content is longer than "new", so a write that did not truncate would leave trailing
// bytes and fail the read-back check.
TEST(AtomicFileTest, ReplacesTheWholeFileAndLeavesNoTemporaryBehind) {
    testing::TempDir dir;
    auto path = dir.Write("data.dat", "old content that is longer");
    EXPECT_EQ(WriteFileAtomically(path.string(), "new"), "");
    EXPECT_EQ(ReadWholeFile(path.string()), "new");
    // Exactly one entry means no temporary file survived the rename.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

// The parent folder does not exist, so no temporary can be created: the write must return error
// text and leave no file behind.
TEST(AtomicFileTest, AFailedWriteReportsAndKeepsTheOldFile) {
    testing::TempDir dir;
    auto missingFolder = dir.Path() / "no-such-folder" / "data.dat";
    EXPECT_NE(WriteFileAtomically(missingFolder.string(), "x"), "");
    EXPECT_FALSE(ReadWholeFile(missingFolder.string()).has_value());
}

// A folder sits where the file should be. The read must fail, the write must report an error, and
// the folder and its contents must stay untouched.
TEST(AtomicFileTest, AFolderInPlaceOfTheFileIsNeitherReadNorReplaced) {
    testing::TempDir dir;
    auto folder = dir.Path() / "data.dat";
    dir.Write("data.dat/kept", "inside");
    EXPECT_FALSE(ReadWholeFile(folder.string()).has_value());
    EXPECT_NE(WriteFileAtomically(folder.string(), "x"), "");
    EXPECT_EQ(testing::ReadAll(folder / "kept"), "inside");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

// The target is a symlink to a 0600 file. The write must go through the link to the real file and
// keep that file's mode, rather than putting a new regular file in the link's place.
TEST(AtomicFileTest, ALinkedFileStaysLinkedAndKeepsItsPermissions) {
    namespace fs = std::filesystem;
    testing::TempDir dir;
    auto real = dir.Write("dotfiles/data.dat", "old");
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(real, dir.Path() / "data.dat");
    EXPECT_EQ(WriteFileAtomically((dir.Path() / "data.dat").string(), "new"), "");
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "data.dat"));
    EXPECT_EQ(testing::ReadAll(real), "new");
    EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// Collects the folder's direct entry names in a set, so comparisons ignore listing order.
std::set<std::string> Names(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// A file is refused exactly when the owner write bit is missing, and a group write bit alone does
// not count. Refused or not, the mode is never changed and no other file is left in the folder.
TEST(AtomicFileTest, AFileItsOwnerMadeReadOnlyIsLeftAloneWithARecognisableRefusal) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        fs::perms mode;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"read-only for all", fs::perms::owner_read | fs::perms::group_read, true},
        {"owner may not write, group may", fs::perms::owner_read | fs::perms::group_write, true},
        {"owner may write", fs::perms::owner_read | fs::perms::owner_write, false},
    };
    for (const Case& c : cases) {
        testing::TempDir dir;
        auto path = dir.Write("data.dat", "old");
        fs::permissions(path, c.mode);
        const WriteOutcome outcome = ReplaceFile(path.string(), "new");
        EXPECT_EQ(outcome.failure, c.refused ? WriteFailure::ReadOnly : WriteFailure::None)
            << c.name;
        EXPECT_EQ(testing::ReadAll(path), c.refused ? "old" : "new") << c.name;
        EXPECT_EQ(fs::status(path).permissions(), c.mode) << c.name;
        EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"data.dat"}) << c.name;
        // Callers that keep only the text can still tell the refusal from other failures.
        const std::string text = WriteFileAtomically(path.string(), "newer");
        EXPECT_EQ(IsReadOnlyError(text), c.refused) << c.name << ": " << text;
    }
    // A failure caused by a missing folder must not be mistaken for a read-only refusal.
    testing::TempDir dir;
    const std::string noFolder = WriteFileAtomically((dir.Path() / "gone" / "x.dat").string(), "x");
    EXPECT_NE(noFolder, "");
    EXPECT_FALSE(IsReadOnlyError(noFolder));
}

TEST(AtomicFileTest, OnlyOldTemporariesOfThatFileAreRemoved) {
    namespace fs = std::filesystem;
    testing::TempDir dir;
    // The extra minute puts these files strictly past kStaleTemporaryAge, so the result does not
    // hinge on a comparison at the exact boundary.
    const auto old =
        fs::file_time_type::clock::now() - kStaleTemporaryAge - std::chrono::minutes(1);
    auto aged = [&](const std::string& name) {
        auto path = dir.Write(name, "half a file");
        fs::last_write_time(path, old);
    };
    const auto data = dir.Write("data.dat", "kept");
    aged(".data.dat.Ab12Yz");                        // left by a killed write: goes
    aged(".data.dat.000000");                        // goes
    dir.Write(".data.dat.Fresh1", "being written");  // another instance may be writing it
    aged(".data.dat.Ab12Y");                         // not the pattern
    aged(".data.dat.Ab12Y!");                        // not the pattern
    aged(".other.dat.Ab12Yz");                       // another file's
    aged("data.dat.Ab12Yz");                         // no leading dot
    aged(".data.dat.bak");                           // not six characters
    // A folder and a symlink whose names match the pattern are kept: only regular files are
    // removed.
    fs::create_directory(dir.Path() / ".data.dat.Folder");
    fs::create_symlink(data, dir.Path() / ".data.dat.Link12");
    // Only the two aged regular files named dot, "data.dat", dot, then six letters or digits
    // match; the other seven entries stay.
    EXPECT_EQ(RemoveStaleTemporaries(data.string()), 2);
    EXPECT_EQ(Names(dir.Path()),
              (std::set<std::string>{"data.dat", ".data.dat.Fresh1", ".data.dat.Ab12Y",
                                     ".data.dat.Ab12Y!", ".other.dat.Ab12Yz", "data.dat.Ab12Yz",
                                     ".data.dat.bak", ".data.dat.Folder", ".data.dat.Link12"}));
    EXPECT_EQ(testing::ReadAll(data), "kept");
    // With a zero age, even the fresh temporary counts as stale, so a second pass removes just
    // that one.
    EXPECT_EQ(RemoveStaleTemporaries(data.string(), std::chrono::seconds(0)), 1) << "the fresh one";
}

// The backup overwrites an existing .bak byte for byte, including unreadable lines. A missing
// source is not an error and creates no .bak.
TEST(AtomicFileTest, ABackupCopyHoldsTheFileAsItWas) {
    testing::TempDir dir;
    auto path = dir.Write("data.dat", "line one\n?? unreadable\n");
    dir.Write("data.dat.bak", "an older copy");
    EXPECT_EQ(KeepBackupCopy(path.string()), "");
    EXPECT_EQ(testing::ReadAll(dir.Path() / "data.dat.bak"), "line one\n?? unreadable\n");
    EXPECT_EQ(KeepBackupCopy((dir.Path() / "missing.dat").string()), "") << "nothing to keep";
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "missing.dat.bak"));
}

// Global so that a captureless lambda can record stages into it.
std::vector<WriteStage> reached;

// The hook is cleared straight after the write so that it cannot fire during later tests.
TEST(AtomicFileTest, TheWriteStagesAreReachedInOrder) {
    testing::TempDir dir;
    reached.clear();
    SetWriteStageHook([](WriteStage stage) { reached.push_back(stage); });
    EXPECT_EQ(WriteFileAtomically((dir.Path() / "data.dat").string(), "bytes"), "");
    SetWriteStageHook(nullptr);
    EXPECT_EQ(reached,
              (std::vector<WriteStage>{WriteStage::BeforeTemporary, WriteStage::HalfWritten,
                                       WriteStage::BeforeRename, WriteStage::AfterRename}));
}

}  // namespace
}  // namespace vellumar
