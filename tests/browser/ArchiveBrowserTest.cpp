#include "browser/ArchiveBrowser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
using testing::WriteStoredRar;
using testing::WriteZip;

std::vector<std::string> Names(const ArchiveListing& listing) {
    std::vector<std::string> names;
    for (const auto& item : listing.items) {
        names.push_back(item.isFolder ? item.name + "/" : item.name);
    }
    return names;
}

class ArchiveBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        zip = (books.Path() / "a.zip").string();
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
    ArchiveBrowser browser{temp.Path().string()};
};

TEST_F(ArchiveBrowserTest, FoldersListTheirSubFoldersAndTheMembersTheMaskAccepts) {
    struct Case {
        const char* folder;
        const char* mask;
        std::vector<std::string> names;
    };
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
    const ArchiveListing top = browser.ListFolder(Member(zip, ""));
    for (const auto& item : top.items) {
        if (item.name == "sub") {
            EXPECT_EQ(item.path, zip + "|sub/");
        } else if (item.name == "x.txt") {
            EXPECT_EQ(item.path, zip + "|x.txt");
            EXPECT_EQ(item.size, 3);
            EXPECT_EQ(item.modified, 1700000000);
        }
    }
}

TEST_F(ArchiveBrowserTest, DamagedOrMissingZipReportsAnError) {
    const std::string bytes = ReadAll(zip);
    const auto damaged = books.Write("damaged.zip", bytes.substr(0, bytes.size() / 3)).string();
    EXPECT_NE(browser.ListFolder(damaged + "|").error, "");
    EXPECT_NE(browser.ListFolder((books.Path() / "gone.zip|").string()).error, "");
    EXPECT_NE(browser.Enter(damaged), "");

    // A damaged archive that could not be entered still reports why when it is listed later.
    ArchiveBrowser fresh{temp.Path().string()};
    EXPECT_NE(fresh.Enter(damaged), "");
    EXPECT_NE(fresh.ListFolder(damaged + "|").error, "");
}

TEST_F(ArchiveBrowserTest, ExtractedCopyIsReusedUntilForced) {
    const std::string member = Member(zip, "sub/y.txt");
    const auto copy = browser.ExtractMember(member, false);
    ASSERT_TRUE(copy);
    EXPECT_EQ(*copy, temp.Path().string() + "/sub/y.txt");
    EXPECT_EQ(ReadAll(*copy), "inner");
    EXPECT_EQ(browser.Register().Find("SUB/Y.TXT") != nullptr, true);

    EXPECT_EQ(browser.ExtractMember(member, false), copy);
    EXPECT_EQ(browser.ExtractionCount(), 1);
    EXPECT_EQ(browser.ExtractMember(member, true), copy);
    EXPECT_EQ(browser.ExtractionCount(), 2);

    std::filesystem::remove(*copy);  // a vanished copy is extracted again
    EXPECT_EQ(browser.ExtractMember(member, false), copy);
    EXPECT_EQ(browser.ExtractionCount(), 3);
}

TEST_F(ArchiveBrowserTest, TwoArchivesSharingAMemberPathTakeTurnsWithTheCopy) {
    const std::string other = (books.Path() / "b.zip").string();
    WriteZip(other, {{"sub/y.txt", "other"}});
    const std::string first = Member(zip, "sub/y.txt");
    const std::string second = Member(other, "sub/y.txt");

    EXPECT_EQ(ReadAll(*browser.ExtractMember(first, false)), "inner");
    EXPECT_EQ(ReadAll(*browser.ExtractMember(second, false)), "other");
    EXPECT_EQ(ReadAll(*browser.ExtractMember(first, false)), "inner");
    EXPECT_EQ(browser.ExtractionCount(), 3);
    EXPECT_EQ(*browser.Register().Find("sub/y.txt"), first);
}

TEST_F(ArchiveBrowserTest, RegisterOutlivesTheBrowser) {
    ASSERT_TRUE(browser.ExtractMember(Member(zip, "x.txt"), false));
    {
        ArchiveBrowser first{temp.Path().string()};
        ASSERT_TRUE(first.ExtractMember(Member(zip, "sub/y.txt"), false));
    }
    EXPECT_EQ(ReadAll(temp.Path() / "TmpFiles.dat"), "sub/y.txt?" + zip + "|sub/y.txt\r\n");
    ArchiveBrowser second{temp.Path().string()};
    EXPECT_TRUE(second.ExtractMember(Member(zip, "sub/y.txt"), false));
    EXPECT_EQ(second.ExtractionCount(), 0);
}

TEST_F(ArchiveBrowserTest, NothingIsWrittenOutsideTheTemporaryFolder) {
    EXPECT_FALSE(browser.ExtractMember(Member(zip, "../escape.txt"), true));
    EXPECT_FALSE(std::filesystem::exists(temp.Path().parent_path() / "escape.txt"));
    EXPECT_FALSE(browser.ExtractMember(Member(zip, "missing.txt"), false));
}

TEST_F(ArchiveBrowserTest, ATemporaryFolderOfAnotherUserIsNotExtractedInto) {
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
    ASSERT_EQ(::lchown(linked.c_str(), kOtherUser, kOtherUser), 0);
    std::filesystem::create_directories(foreign);
    ASSERT_EQ(::chown(foreign.c_str(), kOtherUser, kOtherUser), 0);

    for (const auto& folder : {linked, foreign}) {
        SCOPED_TRACE(folder);
        dialogs.messages.clear();
        ArchiveBrowser other{folder.string()};
        EXPECT_FALSE(other.ExtractMember(Member(zip, "x.txt"), false));
        EXPECT_EQ(dialogs.messages.size(), 1u);
    }
    EXPECT_FALSE(std::filesystem::exists(outside / "x.txt"));
    EXPECT_FALSE(std::filesystem::exists(foreign / "x.txt"));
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
        EXPECT_EQ(planted.Register().Size(), 0u);
        EXPECT_TRUE(planted.ExtractMember(Member(zip, "sub/y.txt"), false));
    }
    EXPECT_EQ(ReadAll(secret), "victim's own\n");
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "TmpFiles.dat"));
    EXPECT_EQ(ReadAll(folder / "TmpFiles.dat"), "sub/y.txt?" + zip + "|sub/y.txt\r\n");

    const auto line = "x.txt?" + zip + "|x.txt\r\n";
    std::filesystem::remove(folder / "TmpFiles.dat");
    victim.Write("register", line);
    std::filesystem::copy_file(victim.Path() / "register", folder / "TmpFiles.dat");
    std::filesystem::create_symlink(secret, folder / "x.txt");
    {
        ArchiveBrowser planted{folder.string()};
        const auto copy = planted.ExtractMember(Member(zip, "x.txt"), false);
        ASSERT_TRUE(copy);
        EXPECT_EQ(planted.ExtractionCount(), 1);
        EXPECT_FALSE(std::filesystem::is_symlink(*copy));
        EXPECT_EQ(ReadAll(*copy), "top");
    }
    EXPECT_EQ(ReadAll(secret), "victim's own\n");
}

mode_t ModeOf(const std::filesystem::path& path) {
    struct stat info {};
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
    ASSERT_EQ(::chown(own.c_str(), 65534, 65534), 0);
    {
        ArchiveBrowser standard;
        EXPECT_NE(standard.FolderError(), "");
        EXPECT_EQ(standard.Register().Size(), 0u);
        EXPECT_FALSE(standard.ExtractMember(Member(zip, "x.txt"), false));
    }
    EXPECT_FALSE(std::filesystem::exists(own + "/LsFile/x.txt"));
    EXPECT_EQ(ReadAll(own + "/LsFile/TmpFiles.dat"), "kept?as it was\r\n");
}

TEST_F(ArchiveBrowserTest, ZipPasswordIsAskedOnceAndForgottenWhenWrong) {
    const std::string locked = (books.Path() / "locked.zip").string();
    WriteZip(locked, {{"one.txt", "first secret"}, {"two.txt", "second secret"}}, "right");

    dialogs.textAnswers = {std::string("wrong")};
    EXPECT_FALSE(browser.ExtractMember(Member(locked, "one.txt"), false));
    EXPECT_EQ(dialogs.prompts.size(), 1u);
    EXPECT_EQ(browser.ArchivePassword(), "");  // a wrong password is not kept
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "one.txt"));

    dialogs.textAnswers = {std::string("right")};
    EXPECT_EQ(ReadAll(*browser.ExtractMember(Member(locked, "one.txt"), false)), "first secret");
    EXPECT_EQ(ReadAll(*browser.ExtractMember(Member(locked, "two.txt"), false)), "second secret");
    EXPECT_EQ(dialogs.prompts.size(), 2u);
    EXPECT_EQ(browser.ArchivePassword(), "right");

    // Cancelling the prompt skips the member quietly.
    ArchiveBrowser fresh{temp.Path().string()};
    EXPECT_FALSE(fresh.ExtractMember(Member(locked, "two.txt"), true));
    EXPECT_TRUE(dialogs.messages.empty());
}

class RarArchiveTest : public ArchiveBrowserTest {
protected:
    void SetUp() override {
        ArchiveBrowserTest::SetUp();
        several = (books.Path() / "several.rar").string();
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
    EXPECT_EQ(browser.ExtractMember(rar + "|testdir/test.txt", false), copy);
    EXPECT_EQ(browser.ExtractionCount(), 1);
}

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
    browser.SetArchivePassword("password");
    EXPECT_FALSE(browser.ExtractMember(rar + "|b.txt", false));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, "Information");
    EXPECT_EQ(dialogs.messages[0].text, kUncompressFailMessage);
    EXPECT_EQ(browser.ArchivePassword(), "");

    // The member at the top level is offered the password prompt; c.txt needs none.
    dialogs.textAnswers = {std::string("password")};
    EXPECT_FALSE(browser.ExtractMember(rar + "|b.txt", false));
    EXPECT_EQ(dialogs.prompts.size(), 1u);
    const auto plain = browser.ExtractMember(rar + "|c.txt", false);
    ASSERT_TRUE(plain) << dialogs.messages.size();
    EXPECT_EQ(ReadAll(*plain), "This is from c.txt");
    EXPECT_EQ(dialogs.prompts.size(), 1u);
}

TEST_F(RarArchiveTest, DamagedRarOrMissingLibraryListsNothing) {
    const std::string bytes = ReadAll(several);
    // The signature, and the first member's header (a name byte, so its check sum fails).
    std::string badHeader = bytes;
    badHeader[7 + 13 + 32] ^= 0x55;
    for (const std::string& damage : {"XXXX" + bytes.substr(4), badHeader}) {
        const auto damaged = books.Write("damaged.rar", damage).string();
        EXPECT_TRUE(browser.ListFolder(damaged + "|").items.empty());
    }

    TempDir noPlugins;
    ArchiveBrowser without{temp.Path().string(), noPlugins.Path().string()};
    const std::string rar = several;
    EXPECT_TRUE(without.ListFolder(rar + "|").items.empty());
    EXPECT_EQ(without.ListFolder(rar + "|").error, "");
    EXPECT_FALSE(without.ExtractMember(rar + "|test.txt", false));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, kUncompressFailMessage);
}

}  // namespace
}  // namespace vellumar
