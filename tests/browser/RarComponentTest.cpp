/*
 * Tests TdRar, which loads an unrar plug-in named by Path2UnrarDll and NameofUnrarDll to list and
 * extract the archive in Archivefilename, reporting through callbacks. The fixture writes a stored
 * archive from SeveralRarMembers and records every code passed to OnError. List and Extract return
 * a result code: kRarComplete, kRarStopped, kRarLibraryMissing, kRarOpenFailed or a code from the
 * library. The entry accessors read what the last List gathered. The header layout and
 * DosTimeToTime are tested on their own.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "ArchiveFixture.h"
#include "TempDir.h"
#include "browser/Converters.h"
#include "browser/RTdunRar.h"
#include "browser/UnrarApi.h"

namespace vellumar {
namespace {

using testing::RarFixture;
using testing::ReadAll;
using testing::SeveralRarMembers;
using testing::TempDir;
using testing::WriteStoredRar;

class RarComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto several = archives.Path() / "several.rar";
        WriteStoredRar(several, SeveralRarMembers());
        // The plug-in folder and the file name are set separately, so one test can later point the
        // folder elsewhere to simulate a missing library.
        rar.Path2UnrarDll = std::filesystem::path(FindPlugin("vmrrar.so")).parent_path().string();
        rar.NameofUnrarDll = "vmrrar.so";
        rar.TargetDirectory = target.Path().string();
        rar.Archivefilename = several.string();
        // Each error code is appended, so the tests compare the exact sequence.
        rar.OnError = [this](TdRar&, int error) { errors.push_back(error); };
    }

    TempDir archives;
    TempDir target;
    TdRar rar;
    std::vector<int> errors;
};

// OnListing fires for each header and OnList afterwards with a success flag. A complete listing
// still records one error code, which the test checks as is.
TEST_F(RarComponentTest, ListReportsEveryEntryWithItsNameAndFolder) {
    int listing = 0;
    std::vector<bool> results;
    rar.OnListing = [&](TdRar&, const TRARHeaderData&) { ++listing; };
    rar.OnList = [&](TdRar&, const TRARHeaderData&, bool ok) { results.push_back(ok); };
    EXPECT_EQ(rar.List(), kRarComplete);
    EXPECT_EQ(errors, (std::vector<int>{10}));
    ASSERT_EQ(rar.EntryCount(), 5);
    EXPECT_EQ(listing, 5);
    EXPECT_EQ(results, std::vector<bool>(5, true));

    struct Expected {
        const char* stored;
        const char* name;
        const char* path;
        std::int64_t size;
        bool folder;
    };
    // The name is the part after the last '/', and the path is the folder part with a trailing
    // '/'. So "testdir/test.txt" gives "test.txt" and "testdir/". A folder entry has an empty name
    // and its own name plus '/' as its path.
    const Expected expected[] = {
        {"test.txt", "test.txt", "", 20, false},
        {"notes.txt", "notes.txt", "", 0, false},
        {"testdir/test.txt", "test.txt", "testdir/", 20, false},
        {"testdir", "", "testdir/", 0, true},
        {"testemptydir", "", "testemptydir/", 0, true},
    };
    for (int i = 0; i < rar.EntryCount(); ++i) {
        SCOPED_TRACE(i);
        const Expected& e = expected[i];
        EXPECT_EQ(rar.Entry(i).FileName, e.stored);
        EXPECT_EQ(rar.EntryName(i), e.name);
        EXPECT_EQ(rar.EntryPath(i), e.path);
        EXPECT_EQ(rar.EntrySize(i), e.size);
        // These tests treat bit 0x10 of the attributes as the folder flag.
        EXPECT_EQ((rar.EntryAttr(i) & 0x10) != 0, e.folder);
        EXPECT_GT(rar.EntryTime(i), 0);
    }
    // An index past the end throws out_of_range with the message "Index 5 is out of range", and a
    // negative index throws as well.
    try {
        rar.EntryName(5);
        FAIL() << "no error for an index past the end";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "Index 5 is out of range");
    }
    EXPECT_THROW(rar.EntrySize(-1), std::out_of_range);
}

// FilesToProcess matches ignoring letter case, so "TESTDIR/TEST.TXT" selects "testdir/test.txt".
// OnExtracting fires for all five entries, but OnExtract reports success only for the match.
// OnProcessData returns 1 and the extraction goes on, and its sizes add up to the entry's 20
// bytes.
TEST_F(RarComponentTest, ExtractTakesOnlyTheNamedEntriesWhateverTheirLetterCase) {
    int extracting = 0;
    std::vector<std::string> extracted;
    std::int64_t bytes = 0;
    rar.OnExtracting = [&](TdRar&, const TRARHeaderData&) { ++extracting; };
    rar.OnExtract = [&](TdRar&, const TRARHeaderData& file, bool ok) {
        if (ok) {
            extracted.push_back(file.FileName);
        }
    };
    rar.OnProcessData = [&](TdRar&, unsigned char*, int size, std::int64_t) {
        bytes += size;
        return 1;
    };
    rar.FilesToProcess = {"TESTDIR/TEST.TXT"};
    EXPECT_EQ(rar.Extract(), kRarComplete);
    EXPECT_EQ(extracting, 5);
    EXPECT_EQ(extracted, (std::vector<std::string>{"testdir/test.txt"}));
    EXPECT_EQ(bytes, 20);
    // The member is written under its stored folder, and test.txt at the top level, which was not
    // named, is not written.
    EXPECT_EQ(ReadAll(target.Path() / "testdir/test.txt"), "test text document\r\n");
    EXPECT_FALSE(std::filesystem::exists(target.Path() / "test.txt"));
}

// A planted link named testdir points outside the target. Afterwards nothing has been written
// outside, testdir is no longer a link, and the file sits inside the target.
TEST_F(RarComponentTest, ExtractionDoesNotFollowLinksPlantedInTheTarget) {
    TempDir outside;
    std::filesystem::create_directory_symlink(outside.Path(), target.Path() / "testdir");
    rar.FilesToProcess = {"testdir/test.txt"};
    EXPECT_EQ(rar.Extract(), kRarComplete);
    EXPECT_FALSE(std::filesystem::exists(outside.Path() / "test.txt"));
    EXPECT_FALSE(std::filesystem::is_symlink(target.Path() / "testdir"));
    EXPECT_EQ(ReadAll(target.Path() / "testdir/test.txt"), "test text document\r\n");
}

// Setting Stop in OnListing ends the listing with one entry kept and kRarStopped, and Stop is
// false again afterwards.
TEST_F(RarComponentTest, StopEndsTheOperationAtTheNextEntry) {
    rar.OnListing = [](TdRar& sender, const TRARHeaderData&) { sender.Stop = true; };
    EXPECT_EQ(rar.List(), kRarStopped);
    EXPECT_EQ(rar.EntryCount(), 1);
    EXPECT_FALSE(rar.Stop);
}

// Pointing the plug-in folder at an empty folder gives kRarLibraryMissing, reported once, and
// clears the entries. Calling SetUp() again restores the plug-in path. A missing archive then
// reports a library code followed by kRarOpenFailed, and a file that is not an archive returns
// code 13, reported twice.
TEST_F(RarComponentTest, FailuresToLoadOrOpenAreReportedAndLeaveNoEntries) {
    ASSERT_EQ(rar.List(), kRarComplete);
    TempDir empty;
    rar.Path2UnrarDll = empty.Path().string();
    errors.clear();
    EXPECT_EQ(rar.List(), kRarLibraryMissing);
    EXPECT_EQ(errors, (std::vector<int>{kRarLibraryMissing}));
    EXPECT_EQ(rar.EntryCount(), 0);

    SetUp();
    errors.clear();
    rar.Archivefilename = (empty.Path() / "gone.rar").string();
    EXPECT_EQ(rar.List(), kRarOpenFailed);
    EXPECT_EQ(errors, (std::vector<int>{15, kRarOpenFailed}));

    errors.clear();
    rar.Archivefilename = empty.Write("bad.rar", "this is not an archive").string();
    EXPECT_EQ(rar.List(), 13);
    EXPECT_EQ(errors, (std::vector<int>{13, 13}));
}

// This is skipped when the samples are absent. OnReqPassword is called only for the encrypted
// entries, b.txt and d.txt, and sets the password through its out-parameter. Listing completes,
// but extracting b.txt fails and writes nothing.
TEST_F(RarComponentTest, EncryptedEntriesAskForAPasswordAndFailToExtract) {
    if (!std::filesystem::exists(RarFixture("rar4_encrypted"))) {
        GTEST_SKIP() << "RAR samples not found beside the project: "
                     << RarFixture("rar4_encrypted");
    }
    rar.Archivefilename = RarFixture("rar4_encrypted").string();
    std::vector<std::string> asked;
    rar.OnReqPassword = [&](TdRar&, const TRARHeaderData& file, std::string& password) {
        asked.push_back(file.FileName);
        password = "password";
    };
    EXPECT_EQ(rar.List(), kRarComplete);
    EXPECT_EQ(rar.EntryCount(), 4);
    EXPECT_EQ(asked, (std::vector<std::string>{"b.txt", "d.txt"}));

    rar.FilesToProcess = {"b.txt"};
    const int result = rar.Extract();
    EXPECT_NE(result, kRarComplete);
    EXPECT_NE(result, 100);
    EXPECT_FALSE(std::filesystem::exists(target.Path() / "b.txt"));
}

// FileName follows 1024 narrow and 1024 wide characters. With a 4-byte wchar_t, kNames is 1024 +
// 4096 = 5120, so FileName sits at 5120 and Flags at 10240. At least 4044 bytes must follow
// CmtState.
TEST(RarHeaderLayoutTest, WideHeaderLeavesRoomForEverythingALibraryWrites) {
    // A library offering the interface writes the wide-character names between the narrow
    // ones and about 4 KiB of further fields after the comment state.
    constexpr std::size_t kNames = 1024 + 1024 * sizeof(wchar_t);
    EXPECT_EQ(offsetof(RARHeaderDataEx, FileName), kNames);
    EXPECT_EQ(offsetof(RARHeaderDataEx, Flags), 2 * kNames);
    EXPECT_GE(sizeof(RARHeaderDataEx) - offsetof(RARHeaderDataEx, CmtState) - sizeof(unsigned),
              4044u);
}

TEST(DosTimeTest, DosDateAndTimeBecomeLocalCalendarTime) {
    // 2011-06-26 14:53:10
    const unsigned dos = (31u << 25) | (6u << 21) | (26u << 16) | (14u << 11) | (53u << 5) | 5u;
    const std::time_t time = DosTimeToTime(dos);
    std::tm parts{};
    localtime_r(&time, &parts);
    // tm_year counts from 1900 (111 is 2011) and tm_mon counts from 0 (5 is June).
    EXPECT_EQ(parts.tm_year, 111);
    EXPECT_EQ(parts.tm_mon, 5);
    EXPECT_EQ(parts.tm_mday, 26);
    EXPECT_EQ(parts.tm_hour, 14);
    EXPECT_EQ(parts.tm_min, 53);
    EXPECT_EQ(parts.tm_sec, 10);
    // A DOS value of 0 maps to 0, not to a calendar date.
    EXPECT_EQ(DosTimeToTime(0), 0);
}

}  // namespace
}  // namespace vellumar
