/*
 * Tests ArchiveBrowser, which lists folders inside zip and RAR archives, reads members' first
 * bytes and extracts members as cached copies in a temporary folder kept in a register file,
 * TmpFiles.dat. A member is named by the archive path, a '|' and its path inside, so every test
 * builds these names with Member and passes them to ListFolder, ReadMemberHead or ExtractMember.
 * Copies are reused across calls and, through the register, across browsers on the same folder, so
 * several tests let one browser go out of scope before the next reads. Prompts and messages go to
 * the shared ScriptedDialogs, whose prompts and messages lists the tests count after each call.
 */
#include "browser/ArchiveBrowser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ArchiveFixture.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "TestEnvironment.h"

namespace vellumar {
namespace {

using testing::RarFixture;
using testing::ReadAll;
using testing::ScopedEnv;
using testing::ScriptedDialogs;
using testing::SeveralRarMembers;
using testing::TempDir;
using testing::UnderstateZipSizes;
using testing::WriteStoredRar;
using testing::WriteZip;

// 1 << 20 fits in int; it widens to 64 bits here so products like 10 * kMegabyte and 1024 *
// kMegabyte cannot overflow.
constexpr std::int64_t kMegabyte = 1 << 20;

// Every regular file below `folder` but the register, by its path below it.
std::vector<std::string> CopiesIn(const std::filesystem::path& folder) {
    std::vector<std::string> copies;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
        // The register is left out so the result holds only extracted copies, and an empty vector
        // proves nothing was unpacked.
        if (item.is_regular_file() && item.path().filename() != "TmpFiles.dat") {
            // Paths relative to the folder, e.g. "sub/y.txt", so expectations need not know the
            // temporary folder's name.
            copies.push_back(std::filesystem::relative(item.path(), folder).string());
        }
    }
    // Directory iteration order is unspecified; sorting makes the comparison order-independent.
    std::sort(copies.begin(), copies.end());
    return copies;
}

// The lines of a register file, each without its CR LF.
std::vector<std::string> RegisterLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    const std::string text = ReadAll(file);
    for (std::size_t pos = 0; pos < text.size();) {
        // When no CR LF is left, end is npos and substr takes the rest of the text as the last
        // line.
        const std::size_t end = text.find("\r\n", pos);
        lines.push_back(text.substr(pos, end - pos));
        // A final CR LF moves pos to exactly text.size(), ending the loop, so "a\r\nb\r\n" gives
        // {"a", "b"} with no empty third line.
        pos = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

std::vector<std::string> Names(const ArchiveListing& listing) {
    std::vector<std::string> names;
    for (const auto& item : listing.items) {
        // A trailing '/' marks folders, so "sub" the folder and "sub" a file would still compare
        // differently.
        names.push_back(item.isFolder ? item.name + "/" : item.name);
    }
    return names;
}

// Member order matters: temp is constructed before browser, which is built on its path, and
// dialogs outlives browser, so every message the browser shows lands in dialogs.
class ArchiveBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        zip = (books.Path() / "a.zip").string();
        // Holds a folder entry, a folder known only from a deeper path ("deep/er/"), a member with
        // no extension and one whose path climbs out with "../".
        WriteZip(zip, {{"x.txt", "top"},
                       {"sub/", ""},
                       {"sub/y.txt", "inner"},
                       {"z.doc", "doc"},
                       {"noext", "plain"},
                       {"deep/er/only.txt", "deep"},
                       {"../escape.txt", "out"}});
    }
    std::string Member(const std::string& archive, const std::string& inside) const {
        return archive + "|" + inside;
    }

    TempDir books;
    TempDir temp;
    std::string zip;
    ScriptedDialogs dialogs;
    // The fixture's browser; tests that need a fresh register or folder build their own
    // ArchiveBrowser.
    ArchiveBrowser browser{temp.Path().string()};
};

TEST_F(ArchiveBrowserTest, FoldersListTheirSubFoldersAndTheMembersTheMaskAccepts) {
    struct Case {
        const char* folder;
        const char* mask;
        std::vector<std::string> names;
    };
    // The mask is a ';'-separated list matched without regard to case ("*.DOC" takes z.doc);
    // folders are listed whatever the mask, "deep/" appears though the zip has no entry for it,
    // "../escape.txt" never appears and an absent folder gives an empty list with no error.
    const Case cases[] = {
        {"", "*.*", {"deep/", "noext", "sub/", "x.txt", "z.doc"}},
        {"", "*.txt", {"deep/", "sub/", "x.txt"}},
        {"", "*.txt;*.DOC", {"deep/", "sub/", "x.txt", "z.doc"}},
        {"sub/", "*.txt", {"y.txt"}},
        {"deep/", "*.*", {"er/"}},
        {"deep/er/", "*.*", {"only.txt"}},
        {"nowhere/", "*.*", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " " + c.mask);
        ArchiveListing listing = browser.ListFolder(Member(zip, c.folder), c.mask);
        EXPECT_EQ(listing.error, "");
        std::vector<std::string> names = Names(listing);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.names);
    }
    // Folder items carry a path ending in '/', so it can be passed straight back to ListFolder.
    const ArchiveListing top = browser.ListFolder(Member(zip, ""));
    for (const auto& item : top.items) {
        if (item.name == "sub") {
            EXPECT_EQ(item.path, zip + "|sub/");
        } else if (item.name == "x.txt") {
            EXPECT_EQ(item.path, zip + "|x.txt");
            EXPECT_EQ(item.size, 3);
            // Checks that the member's stored time reaches the listing unchanged; the value must
            // match what WriteZip writes.
            EXPECT_EQ(item.modified, 1700000000);
        }
    }
}

TEST_F(ArchiveBrowserTest, DamagedOrMissingZipReportsAnError) {
    const std::string bytes = ReadAll(zip);
    // A third of the bytes keeps the local headers but loses the zip's central directory at its
    // end.
    const auto damaged = books.Write("damaged.zip", bytes.substr(0, bytes.size() / 3)).string();
    EXPECT_NE(browser.ListFolder(damaged + "|").error, "");
    EXPECT_NE(browser.ListFolder((books.Path() / "gone.zip|").string()).error, "");
    // Enter reports failure as a non-empty string; an empty one means the archive opened.
    EXPECT_NE(browser.Enter(damaged), "");

    // A damaged archive that could not be entered still reports why when it is listed later.
    ArchiveBrowser fresh{temp.Path().string()};
    // A browser that first meets the damaged archive through Enter must still give the error from
    // ListFolder, not an empty listing.
    EXPECT_NE(fresh.Enter(damaged), "");
    EXPECT_NE(fresh.ListFolder(damaged + "|").error, "");
}

TEST_F(ArchiveBrowserTest, ExtractedCopyIsReusedUntilForced) {
    const std::string member = Member(zip, "sub/y.txt");
    const auto copy = browser.ExtractMember(member, false);
    ASSERT_TRUE(copy);
    EXPECT_EQ(*copy, temp.Path().string() + "/sub/y.txt");
    EXPECT_EQ(ReadAll(*copy), "inner");
    // Register lookups ignore case: the upper-case key finds the copy of "sub/y.txt".
    EXPECT_EQ(browser.Register().Find("SUB/Y.TXT") != nullptr, true);

    // The second call reuses the copy without unpacking (count stays 1); force = true unpacks
    // again (count 2).
    EXPECT_EQ(browser.ExtractMember(member, false), copy);
    EXPECT_EQ(browser.ExtractionCount(), 1);
    EXPECT_EQ(browser.ExtractMember(member, true), copy);
    EXPECT_EQ(browser.ExtractionCount(), 2);

    std::filesystem::remove(*copy);  // a vanished copy is extracted again
    // Before reusing a copy the browser checks it still exists: removing it costs a third
    // extraction.
    EXPECT_EQ(browser.ExtractMember(member, false), copy);
    EXPECT_EQ(browser.ExtractionCount(), 3);
}

TEST_F(ArchiveBrowserTest, TwoArchivesSharingAMemberPathTakeTurnsWithTheCopy) {
    const std::string other = (books.Path() / "b.zip").string();
    WriteZip(other, {{"sub/y.txt", "other"}});
    const std::string first = Member(zip, "sub/y.txt");
    const std::string second = Member(other, "sub/y.txt");

    // Both archives map the member to the same copy path, so each switch of archive overwrites it:
    // first, second, first again gives three extractions.
    EXPECT_EQ(ReadAll(*browser.ExtractMember(first, false)), "inner");
    EXPECT_EQ(ReadAll(*browser.ExtractMember(second, false)), "other");
    EXPECT_EQ(ReadAll(*browser.ExtractMember(first, false)), "inner");
    EXPECT_EQ(browser.ExtractionCount(), 3);
    // The register holds the member path of whichever archive last wrote the copy.
    EXPECT_EQ(*browser.Register().Find("sub/y.txt"), first);
}

TEST_F(ArchiveBrowserTest, RegisterOutlivesTheBrowser) {
    ASSERT_TRUE(browser.ExtractMember(Member(zip, "x.txt"), false));
    {
        ArchiveBrowser first{temp.Path().string()};
        ASSERT_TRUE(first.ExtractMember(Member(zip, "sub/y.txt"), false));
    }
    // Only the inner browser has been destroyed by now, and the file holds its one line, so the
    // x.txt copy of the still-live fixture browser is not yet written.
    const std::vector<std::string> lines = RegisterLines(temp.Path() / "TmpFiles.dat");
    ASSERT_EQ(lines.size(), 1u);
    // A register line starts with the copy's path, '?', the full member path and another '?'; what
    // follows is checked in later tests.
    EXPECT_TRUE(lines[0].starts_with("sub/y.txt?" + zip + "|sub/y.txt?")) << lines[0];
    ArchiveBrowser second{temp.Path().string()};
    EXPECT_TRUE(second.ExtractMember(Member(zip, "sub/y.txt"), false));
    // The register written by first lets second hand out the copy with no extraction at all.
    EXPECT_EQ(second.ExtractionCount(), 0);
}

TEST_F(ArchiveBrowserTest, NothingIsWrittenOutsideTheTemporaryFolder) {
    // Refused even when forced, and the parent of the temporary folder must not receive the file.
    EXPECT_FALSE(browser.ExtractMember(Member(zip, "../escape.txt"), true));
    EXPECT_FALSE(std::filesystem::exists(temp.Path().parent_path() / "escape.txt"));
    // A member missing from the archive gives an empty result rather than a copy.
    EXPECT_FALSE(browser.ExtractMember(Member(zip, "missing.txt"), false));
}

TEST_F(ArchiveBrowserTest, ATemporaryFolderOfAnotherUserIsNotExtractedInto) {
    // chown and lchown to another uid need root, so the test is skipped for other users.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs to hand a folder and a link to another user";
    }
    // In a shared temporary folder another user may have made the folder, or a link at its
    // place pointing anywhere, before this user's first run.
    constexpr uid_t kOtherUser = 65534;
    TempDir shared;
    const auto outside = shared.Path() / "outside";
    const auto linked = shared.Path() / "linked";
    const auto foreign = shared.Path() / "foreign";
    std::filesystem::create_directories(outside);
    std::filesystem::create_directory_symlink(outside, linked);
    // lchown changes the link itself, not the folder it points to, so only the link looks foreign.
    ASSERT_EQ(::lchown(linked.c_str(), kOtherUser, kOtherUser), 0);
    std::filesystem::create_directories(foreign);
    ASSERT_EQ(::chown(foreign.c_str(), kOtherUser, kOtherUser), 0);

    // Both the foreign link and the foreign folder must be refused, each with exactly one message
    // and no file written.
    for (const auto& folder : {linked, foreign}) {
        SCOPED_TRACE(folder);
        dialogs.messages.clear();
        ArchiveBrowser other{folder.string()};
        EXPECT_FALSE(other.ExtractMember(Member(zip, "x.txt"), false));
        EXPECT_EQ(dialogs.messages.size(), 1u);
    }
    EXPECT_FALSE(std::filesystem::exists(outside / "x.txt"));
    EXPECT_FALSE(std::filesystem::exists(foreign / "x.txt"));
    // The fixture browser on its own folder is unaffected by the refusals above.
    EXPECT_TRUE(browser.ExtractMember(Member(zip, "x.txt"), false));
}

TEST_F(ArchiveBrowserTest, NoFileInTheTemporaryFolderIsUsedThroughALink) {
    // Links planted at the register's place and at a registered copy's place must neither be
    // read, nor written through, nor handed out as the copy.
    TempDir victim;
    const auto secret = victim.Write("secret.txt", "victim's own\n");
    const auto folder = temp.Path() / "planted";
    std::filesystem::create_directories(folder);
    std::filesystem::create_symlink(secret, folder / "TmpFiles.dat");
    {
        ArchiveBrowser planted{folder.string()};
        // A register that is a link is not read, so the browser starts empty instead of parsing
        // the victim's file.
        EXPECT_EQ(planted.Register().Size(), 0u);
        EXPECT_TRUE(planted.ExtractMember(Member(zip, "sub/y.txt"), false));
    }
    EXPECT_EQ(ReadAll(secret), "victim's own\n");
    // On destruction the link was replaced by a regular register file while its target kept its
    // text.
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "TmpFiles.dat"));
    const std::string saved = ReadAll(folder / "TmpFiles.dat");
    EXPECT_TRUE(saved.starts_with("sub/y.txt?" + zip + "|sub/y.txt?")) << saved;

    // A line that says the planted link is the copy of x.txt, the archive's first member, as the
    // archive is now.
    const std::string stamp =
        saved.substr(saved.rfind('?') + 1, saved.rfind('@') - saved.rfind('?') - 1);
    const auto line = "x.txt?" + zip + "|x.txt?" + stamp + "@0\r\n";
    std::filesystem::remove(folder / "TmpFiles.dat");
    victim.Write("register", line);
    // copy_file gives a regular file at the register's place, so this time the register is read
    // and its line accepted.
    std::filesystem::copy_file(victim.Path() / "register", folder / "TmpFiles.dat");
    std::filesystem::create_symlink(secret, folder / "x.txt");
    {
        ArchiveBrowser planted{folder.string()};
        const auto copy = planted.ExtractMember(Member(zip, "x.txt"), false);
        ASSERT_TRUE(copy);
        // Though the register names x.txt's copy, the link at that place is not handed out: the
        // member is unpacked anew (count 1) into a regular file.
        EXPECT_EQ(planted.ExtractionCount(), 1);
        EXPECT_FALSE(std::filesystem::is_symlink(*copy));
        EXPECT_EQ(ReadAll(*copy), "top");
    }
    EXPECT_EQ(ReadAll(secret), "victim's own\n");
}

mode_t ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    // lstat reports a link's own mode rather than its target's; 07777 keeps the permission, sticky
    // and set-id bits, and 0 means the path is missing.
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST_F(ArchiveBrowserTest, TheDefaultTemporaryFolderIsPrivateToTheUser) {
    TempDir runtime;
    TempDir shared;
    ::chmod(shared.Path().c_str(), 01777);
    const std::string own = shared.Path().string() + "/vellumar-" + std::to_string(::geteuid());
    struct Case {
        const char* runtimeDir;
        std::string expected;
    };
    // With XDG_RUNTIME_DIR set the folder is "<runtime>/vellumar/LsFile"; without it,
    // "<TMPDIR>/vellumar-<euid>/LsFile".
    const Case cases[] = {
        {runtime.Path().c_str(), runtime.Path().string() + "/vellumar/LsFile"},
        {nullptr, own + "/LsFile"},
    };
    ScopedEnv tmpdir("TMPDIR", shared.Path().c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        ScopedEnv xdg("XDG_RUNTIME_DIR", c.runtimeDir);
        ASSERT_EQ(ArchiveBrowser::DefaultTempFolder(), c.expected);
        // A folder left open to others by an earlier run is closed.
        std::filesystem::create_directories(c.expected);
        ::chmod(std::filesystem::path(c.expected).parent_path().c_str(), 0777);
        // The constructor must tighten both the folder and its parent, opened to 0777 above, back
        // to 0700.
        ArchiveBrowser standard;
        EXPECT_EQ(standard.FolderError(), "");
        EXPECT_EQ(ModeOf(c.expected), 0700u);
        EXPECT_EQ(ModeOf(std::filesystem::path(c.expected).parent_path()), 0700u);
        EXPECT_TRUE(standard.ExtractMember(Member(zip, "x.txt"), false));
    }

    if (::geteuid() != 0) {
        return;  // handing the folder to another user needs root
    }
    // Another user made the folder above first: neither it nor anything in it is used.
    ScopedEnv xdg("XDG_RUNTIME_DIR", nullptr);
    std::filesystem::remove_all(own);
    std::filesystem::create_directories(own + "/LsFile");
    std::ofstream(own + "/LsFile/TmpFiles.dat", std::ios::binary) << "kept?as it was\r\n";
    // The same uid as kOtherUser above, so the folder above LsFile now belongs to someone else.
    ASSERT_EQ(::chown(own.c_str(), 65534, 65534), 0);
    {
        ArchiveBrowser standard;
        // Construction reports the foreign folder in FolderError, reads none of its register and
        // refuses to extract.
        EXPECT_NE(standard.FolderError(), "");
        EXPECT_EQ(standard.Register().Size(), 0u);
        EXPECT_FALSE(standard.ExtractMember(Member(zip, "x.txt"), false));
    }
    EXPECT_FALSE(std::filesystem::exists(own + "/LsFile/x.txt"));
    // The register left by the other user is neither read nor rewritten.
    EXPECT_EQ(ReadAll(own + "/LsFile/TmpFiles.dat"), "kept?as it was\r\n");
}

TEST_F(ArchiveBrowserTest, ZipPasswordIsAskedOnceAndForgottenWhenWrong) {
    const std::string locked = (books.Path() / "locked.zip").string();
    WriteZip(locked, {{"one.txt", "first secret"}, {"two.txt", "second secret"}}, "right");

    // ScriptedDialogs answers the next text prompt with this string.
    dialogs.textAnswers = {std::string("wrong")};
    EXPECT_FALSE(browser.ExtractMember(Member(locked, "one.txt"), false));
    EXPECT_EQ(dialogs.prompts.size(), 1u);
    // A password is kept only after it opens a member, so the next member prompts again.
    EXPECT_EQ(browser.ArchivePassword(), "");  // a wrong password is not kept
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "one.txt"));

    dialogs.textAnswers = {std::string("right")};
    EXPECT_EQ(ReadAll(*browser.ExtractMember(Member(locked, "one.txt"), false)), "first secret");
    EXPECT_EQ(ReadAll(*browser.ExtractMember(Member(locked, "two.txt"), false)), "second secret");
    // The right password, once accepted, serves two.txt too: two prompts in all, one per attempt
    // at one.txt.
    EXPECT_EQ(dialogs.prompts.size(), 2u);
    EXPECT_EQ(browser.ArchivePassword(), "right");

    // Cancelling the prompt skips the member quietly.
    ArchiveBrowser fresh{temp.Path().string()};
    // The fresh browser holds no password and must prompt; an unanswered prompt fails the member
    // without a message.
    EXPECT_FALSE(fresh.ExtractMember(Member(locked, "two.txt"), true));
    EXPECT_TRUE(dialogs.messages.empty());
}

// A member that unpacks to far more than the folder may take: here 10 MB of zeros, some ten
// kilobytes packed, against a limit of 1 MB.
class ArchiveBombTest : public ArchiveBrowserTest {
protected:
    void SetUp() override {
        ArchiveBrowserTest::SetUp();
        bomb = (books.Path() / "bomb.zip").string();
        WriteZip(bomb, {{"small.txt", "fits"}, {"zeros.txt", std::string(10 * kMegabyte, '0')}});
        // The packed file stays under the 1 MB limit, so any refusal comes from the unpacked size,
        // not the archive's.
        ASSERT_LT(std::filesystem::file_size(bomb), static_cast<std::uintmax_t>(kMegabyte));
        // Limits are the most one member may unpack, the cap on all copies together and a function
        // giving free bytes in a folder; {} leaves the last at its default.
        browser.SetLimits({kMegabyte, 1024 * kMegabyte, {}});
    }
    std::string bomb;
};

TEST_F(ArchiveBombTest, APreviewReadsOnlyTheHeadStraightFromTheArchive) {
    const auto head = browser.ReadMemberHead(Member(bomb, "zeros.txt"), 4096);
    ASSERT_TRUE(head);
    EXPECT_EQ(*head, std::string(4096, '0'));
    EXPECT_EQ(browser.ReadMemberHead(Member(bomb, "small.txt"), 4096), "fits");
    EXPECT_FALSE(browser.ReadMemberHead(Member(bomb, "none.txt"), 4096));
    // Reading heads writes nothing into the temporary folder, even for the 10 MB member.
    EXPECT_EQ(CopiesIn(temp.Path()), std::vector<std::string>{});
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ArchiveBombTest, AMemberLargerThanTheLimitIsRefusedAndLeavesNothing) {
    struct Case {
        const char* what;
        std::uint32_t declared;  // 0: the true size
        std::int64_t freeBytes;
        const char* reason;
    };
    // Cases run in order on the same file, so the third still has the sizes understated by the
    // second.
    const Case cases[] = {
        {"the header gives the size", 0, 1024 * kMegabyte, "the most unpacked"},
        {"the header understates it", 100, 1024 * kMegabyte, "the most unpacked"},
        {"the folder has less room", 0, kMegabyte / 2, "free in"},
    };
    // What fits is unpacked as usual.
    EXPECT_EQ(ReadAll(*browser.ExtractMember(Member(bomb, "small.txt"), false)), "fits");
    // Removed so that each case can demand an empty folder: a refusal must leave no partial copy.
    std::filesystem::remove(temp.Path() / "small.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.declared != 0) {
            UnderstateZipSizes(bomb, c.declared);
        }
        dialogs.messages.clear();
        browser.SetLimits(
            {kMegabyte, 1024 * kMegabyte, [&c](const std::string&) { return c.freeBytes; }});
        EXPECT_FALSE(browser.ExtractMember(Member(bomb, "zeros.txt"), true));
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_NE(dialogs.messages[0].text.find("Cannot unpack zeros.txt"), std::string::npos)
            << dialogs.messages[0].text;
        EXPECT_NE(dialogs.messages[0].text.find(c.reason), std::string::npos)
            << dialogs.messages[0].text;
        EXPECT_EQ(CopiesIn(temp.Path()), std::vector<std::string>{});
    }
}

TEST_F(ArchiveBrowserTest, CopiesBeyondTheCapAreRemovedOldestFirst) {
    const std::string six = (books.Path() / "six.zip").string();
    WriteZip(six, {{"a.txt", "aaaaaa"}, {"b.txt", "bbbbbb"}, {"c.txt", "cccccc"}});
    // Each copy is 6 bytes, so the 12-byte cap holds two of them.
    browser.SetLimits({kMegabyte, 12, {}});
    const auto age = std::filesystem::file_time_type::clock::now();
    // Extracted in the order a, c, b; after each extraction its copy is dated 10, 9 and 8 hours
    // back.
    const char* names[] = {"a.txt", "c.txt", "b.txt"};
    for (int i = 0; i < 3; ++i) {
        const auto copy = browser.ExtractMember(Member(six, names[i]), false);
        ASSERT_TRUE(copy);
        std::filesystem::last_write_time(*copy, age - std::chrono::hours(10 - i));
    }
    // The third copy brings the total to 18 bytes over the cap of 12; at that moment a (10 hours
    // old) is the oldest, so it alone is removed, leaving 12.
    EXPECT_EQ(CopiesIn(temp.Path()), (std::vector<std::string>{"b.txt", "c.txt"}));
    EXPECT_EQ(browser.Register().Find("a.txt"), nullptr);
    EXPECT_NE(browser.Register().Find("c.txt"), nullptr);
}

TEST_F(ArchiveBrowserTest, ACopyOfAnArchiveThatChangedSinceIsNotShown) {
    const std::string member = Member(zip, "x.txt");
    // Within one clock tick a rewrite may keep the time: each is made visibly later.
    const auto rewrite = [&](const std::string& content) {
        const auto before = std::filesystem::last_write_time(zip);
        WriteZip(zip, {{"x.txt", content}});
        std::filesystem::last_write_time(zip, before + std::chrono::seconds(1));
    };
    EXPECT_EQ(ReadAll(*browser.ExtractMember(member, false)), "top");
    // "changed" is longer than "top", but "CHANGED" has the same size as "changed", so only the
    // archive's time tells the second rewrite apart.
    for (const std::string content : {"changed", "CHANGED"}) {  // longer, then the same size
        SCOPED_TRACE(content);
        rewrite(content);
        EXPECT_EQ(ReadAll(*browser.ExtractMember(member, false)), content);
    }

    // The register of an earlier run is held against the archive as it is now.
    const std::string runs = (temp.Path() / "runs").string();
    {
        ArchiveBrowser first{runs};
        ASSERT_TRUE(first.ExtractMember(member, false));
    }
    rewrite("CHANGED AGAIN");
    ArchiveBrowser second{runs};
    EXPECT_EQ(ReadAll(*second.ExtractMember(member, false)), "CHANGED AGAIN");
    // The line saved by first no longer matches the rewritten archive, so second unpacks again
    // instead of reusing.
    EXPECT_EQ(second.ExtractionCount(), 1);
}

TEST_F(ArchiveBrowserTest, OldRegisterLinesAreStaleAndTheirCopiesRemoved) {
    const auto folder = temp.Path() / "old";
    std::filesystem::create_directories(folder / "sub");
    std::ofstream(folder / "sub/y.txt") << "from an older archive";
    std::ofstream(folder / "TmpFiles.dat", std::ios::binary)
        << "sub/y.txt?" << zip << "|sub/y.txt\r\n";
    ArchiveBrowser reader{folder.string()};
    // A stale line is dropped and its copy deleted when the register is read.
    EXPECT_EQ(reader.Register().Size(), 0u);
    EXPECT_FALSE(std::filesystem::exists(folder / "sub/y.txt"));
    EXPECT_EQ(ReadAll(*reader.ExtractMember(Member(zip, "sub/y.txt"), false)), "inner");
    EXPECT_EQ(reader.ExtractionCount(), 1);
}

TEST_F(ArchiveBrowserTest, EveryMemberIsListedAndReadAsItself) {
    const std::string odd = (books.Path() / "odd.zip").string();
    WriteZip(odd, {{"x.txt", "first"},
                   {"x.txt", "second"},
                   {"x~2.txt", "own name"},
                   {"sub//y.txt", "double slash"},
                   {"line\nbreak.txt", "two lines"},
                   {"q?mark%.txt", "question"}});
    const ArchiveListing top = browser.ListFolder(Member(odd, ""));
    std::vector<std::string> paths;
    for (const ArchiveItem& item : top.items) {
        // Strips the archive path, leaving the '|' and the member path, e.g. "x.txt |x~3.txt".
        paths.push_back(item.name + " " + item.path.substr(odd.size()));
    }
    std::sort(paths.begin(), paths.end());
    // The second x.txt is listed under its name but with path x~3.txt, since x~2.txt is already a
    // real member; "sub//y.txt" appears as the folder sub.
    EXPECT_EQ(paths, (std::vector<std::string>{
                         "line\nbreak.txt |line\nbreak.txt", "q?mark%.txt |q?mark%.txt",
                         "sub |sub/", "x.txt |x.txt", "x.txt |x~3.txt", "x~2.txt |x~2.txt"}));
    const ArchiveListing sub = browser.ListFolder(Member(odd, "sub/"));
    ASSERT_EQ(Names(sub), std::vector<std::string>{"y.txt"});

    struct Read {
        std::string path;
        std::string text;
    };
    // Each listed path must read back its own member; the double-slash member is reached only
    // through the path the listing gave.
    const Read reads[] = {{Member(odd, "x~3.txt"), "second"},
                          {Member(odd, "x.txt"), "first"},
                          {Member(odd, "x~2.txt"), "own name"},
                          {sub.items[0].path, "double slash"},
                          {Member(odd, "line\nbreak.txt"), "two lines"},
                          {Member(odd, "q?mark%.txt"), "question"}};
    for (const Read& read : reads) {
        SCOPED_TRACE(read.path);
        const auto copy = browser.ExtractMember(read.path, false);
        ASSERT_TRUE(copy);
        EXPECT_EQ(ReadAll(*copy), read.text);
        // The head read straight from the archive must agree with the extracted copy.
        EXPECT_EQ(browser.ReadMemberHead(read.path, 100), read.text);
    }
    const int extracted = browser.ExtractionCount();
    {
        ArchiveBrowser saving{temp.Path().string()};
        for (const Read& read : reads) {
            ASSERT_TRUE(saving.ExtractMember(read.path, false));
        }
    }
    // Each line of the register is one copy's, whatever its name holds.
    EXPECT_EQ(RegisterLines(temp.Path() / "TmpFiles.dat").size(), std::size(reads));
    ArchiveBrowser reading{temp.Path().string()};
    for (const Read& read : reads) {
        SCOPED_TRACE(read.path);
        EXPECT_EQ(ReadAll(*reading.ExtractMember(read.path, false)), read.text);
    }
    // All six come from the register written by saving: no extraction at all.
    EXPECT_EQ(reading.ExtractionCount(), 0);
    EXPECT_GE(extracted, 6);
}

class RarArchiveTest : public ArchiveBrowserTest {
protected:
    void SetUp() override {
        ArchiveBrowserTest::SetUp();
        several = (books.Path() / "several.rar").string();
        // SeveralRarMembers supplies the members the RAR tests list, including testdir/ and an
        // empty folder.
        WriteStoredRar(several, SeveralRarMembers());
    }
    std::string several;
};

TEST_F(RarArchiveTest, RarFoldersAndMembersAreListedAndRead) {
    const std::string rar = several;
    std::vector<std::string> names = Names(browser.ListFolder(rar + "|"));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"notes.txt", "test.txt", "testdir/", "testemptydir/"}));
    EXPECT_EQ(Names(browser.ListFolder(rar + "|testdir/")), (std::vector<std::string>{"test.txt"}));
    const auto copy = browser.ExtractMember(rar + "|testdir/test.txt", false);
    ASSERT_TRUE(copy);
    EXPECT_EQ(ReadAll(*copy), "test text document\r\n");
    // The RAR copy is reused like a zip copy: one extraction for two calls.
    EXPECT_EQ(browser.ExtractMember(rar + "|testdir/test.txt", false), copy);
    EXPECT_EQ(browser.ExtractionCount(), 1);
}

TEST_F(RarArchiveTest, ARarPreviewReadsItsHeadAndALargeMemberIsRefused) {
    const std::string rar = (books.Path() / "large.rar").string();
    // The fourth field of liar.txt declares 100 bytes for 3000 stored.
    WriteStoredRar(rar, {{"small.txt", "fits", false},
                         {"large.txt", std::string(3000, 'L'), false},
                         {"liar.txt", std::string(3000, 'L'), false, 100}});
    // 2000 bytes per member: small.txt fits, both 3000-byte members do not.
    browser.SetLimits({2000, 1 << 30, {}});
    // Heads are read even from a member over the limit, since nothing is written.
    EXPECT_EQ(browser.ReadMemberHead(rar + "|large.txt", 10), std::string(10, 'L'));
    EXPECT_EQ(browser.ReadMemberHead(rar + "|small.txt", 10), "fits");
    EXPECT_EQ(CopiesIn(temp.Path()), std::vector<std::string>{});
    EXPECT_TRUE(dialogs.messages.empty());

    // Refused by the size in its header, or stopped at the limit when the header understates it.
    for (const std::string name : {"large.txt", "liar.txt"}) {
        SCOPED_TRACE(name);
        dialogs.messages.clear();
        EXPECT_FALSE(browser.ExtractMember(rar + "|" + name, false));
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_NE(dialogs.messages[0].text.find("Cannot unpack " + name), std::string::npos);
        EXPECT_EQ(CopiesIn(temp.Path()), std::vector<std::string>{});
    }
    EXPECT_EQ(ReadAll(*browser.ExtractMember(rar + "|small.txt", false)), "fits");
}

// The listing shows the name decoded to UTF-8, and extracting by that decoded name must find the
// stored member.
TEST_F(RarArchiveTest, CodePageNamedMemberIsListedDecodedAndExtractedOnce) {
    // "中文.txt" stored in GBK; the running code page of the tests is 936.
    const std::string rar = (books.Path() / "gbk.rar").string();
    WriteStoredRar(rar, "\xD6\xD0\xCE\xC4.txt", "poem text");
    const std::string decoded = "\xE4\xB8\xAD\xE6\x96\x87.txt";
    EXPECT_EQ(Names(browser.ListFolder(rar + "|")), (std::vector<std::string>{decoded}));
    const auto copy = browser.ExtractMember(rar + "|" + decoded, false);
    ASSERT_TRUE(copy);
    EXPECT_EQ(ReadAll(*copy), "poem text");
    EXPECT_EQ(browser.ExtractMember(rar + "|" + decoded, false), copy);
    EXPECT_EQ(browser.ExtractionCount(), 1);
}

TEST_F(RarArchiveTest, EncryptedRarMemberFailsWithTheMessageAndLaterMembersStillRead) {
    if (!std::filesystem::exists(RarFixture("rar4_encrypted"))) {
        GTEST_SKIP() << "RAR samples not found beside the project: "
                     << RarFixture("rar4_encrypted");
    }
    const std::string rar = RarFixture("rar4_encrypted").string();
    // A password set beforehand is tried without a prompt; when it fails it is cleared.
    browser.SetArchivePassword("password");
    EXPECT_FALSE(browser.ExtractMember(rar + "|b.txt", false));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, "Information");
    EXPECT_EQ(dialogs.messages[0].text, kUncompressFailMessage);
    EXPECT_EQ(browser.ArchivePassword(), "");

    // The member at the top level is offered the password prompt; c.txt needs none.
    dialogs.textAnswers = {std::string("password")};
    // With the password cleared the next attempt prompts, which the script answers, yet b.txt
    // still fails.
    EXPECT_FALSE(browser.ExtractMember(rar + "|b.txt", false));
    EXPECT_EQ(dialogs.prompts.size(), 1u);
    const auto plain = browser.ExtractMember(rar + "|c.txt", false);
    ASSERT_TRUE(plain) << dialogs.messages.size();
    EXPECT_EQ(ReadAll(*plain), "This is from c.txt");
    // c.txt opens without a further prompt.
    EXPECT_EQ(dialogs.prompts.size(), 1u);
}

TEST_F(RarArchiveTest, DamagedRarOrMissingLibraryListsNothing) {
    const std::string bytes = ReadAll(several);
    // The signature, and the first member's header (a name byte, so its check sum fails).
    std::string badHeader = bytes;
    // XOR with a non-zero value changes the byte whatever it held, so the copy always differs from
    // the original.
    badHeader[7 + 13 + 32] ^= 0x55;
    // Once with the signature overwritten, once with a header byte altered; either way the listing
    // is empty.
    for (const std::string& damage : {"XXXX" + bytes.substr(4), badHeader}) {
        const auto damaged = books.Write("damaged.rar", damage).string();
        EXPECT_TRUE(browser.ListFolder(damaged + "|").items.empty());
    }

    TempDir noPlugins;
    // The second argument points the browser at an empty folder, so it has no RAR library to load.
    ArchiveBrowser without{temp.Path().string(), noPlugins.Path().string()};
    const std::string rar = several;
    EXPECT_TRUE(without.ListFolder(rar + "|").items.empty());
    // A missing library gives an empty listing without an error, while extracting shows the single
    // failure message.
    EXPECT_EQ(without.ListFolder(rar + "|").error, "");
    EXPECT_FALSE(without.ExtractMember(rar + "|test.txt", false));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, kUncompressFailMessage);
}

}  // namespace
}  // namespace vellumar
