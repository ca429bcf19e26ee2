/*
 * Exercises ZipReader in its call order: SetZipName and SetDestDir, then ReadZip, which returns an
 * empty string on success and a message otherwise, then Count and Entry to list entries, Select by
 * index and UnZipSelected, which returns how many entries were written. The fixture builds a
 * six-entry archive mixing a folder entry, nested folders, a GBK name and a UTF-8 name. Other
 * tests build their own archives for refused member names, planted links, the OnBadPassword retry
 * loop and unreadable archives.
 */
#include "browser/ZipReader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ArchiveFixture.h"
#include "TempDir.h"
#include "browser/SafeExtract.h"

namespace vellumar {
namespace {

using testing::ReadAll;
using testing::TempDir;
using testing::WriteZip;

// "中文.txt" in GBK: not valid UTF-8, so it is read in the running code page (936 in tests).
const std::string kGbkName = "sub/\xD6\xD0\xCE\xC4.txt";

class ZipReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        zipPath_ = dir_.Path() / "a.zip";
        WriteZip(zipPath_, {{"x.txt", "top"},
                            {"sub/", ""},
                            {"sub/y.txt", "inner"},
                            {kGbkName, "gbk"},
                            {"b/c/deep.txt", "deep"},
                            {"\xE4\xB8\xAD.txt", "utf8"}});
        reader_.SetZipName(zipPath_.string());
        reader_.SetDestDir((dir_.Path() / "out").string());
        // A fatal failure in SetUp skips the test body, so no test runs against a reader whose
        // listing failed.
        ASSERT_EQ(reader_.ReadZip(), "");
    }

    // Matches on folder and decoded file name; returns -1 when nothing matches.
    int IndexOf(const std::string& path, const std::string& name) const {
        for (int i = 0; i < reader_.Count(); ++i) {
            if (reader_.Entry(i).PathName == path && reader_.Entry(i).FileName == name) {
                return i;
            }
        }
        return -1;
    }

    TempDir dir_;
    std::filesystem::path zipPath_;
    ZipReader reader_;
};

TEST_F(ZipReaderTest, DirectoryIsSortedByFolderWithDecodedNames) {
    ASSERT_EQ(reader_.Count(), 6);
    std::vector<std::string> paths;
    for (int i = 0; i < reader_.Count(); ++i) {
        paths.push_back(reader_.Entry(i).PathName + "|" + reader_.Entry(i).FileName);
    }
    // The order fits sorting by folder, then name, byte by byte. Root entries come first, and
    // x.txt precedes the name starting with byte 0xE4. In sub/, the folder entry's empty name
    // sorts before both files.
    EXPECT_EQ(paths,
              (std::vector<std::string>{"|x.txt", "|\xE4\xB8\xAD.txt", "b/c/|deep.txt", "sub/|",
                                        "sub/|y.txt", "sub/|\xE4\xB8\xAD\xE6\x96\x87.txt"}));
    // The GBK entry is listed under its UTF-8 form, while rawName keeps the archive's bytes; its
    // size is the 3 bytes of its content.
    const ZipEntry& gbk = reader_.Entry(IndexOf("sub/", "\xE4\xB8\xAD\xE6\x96\x87.txt"));
    EXPECT_EQ(gbk.rawName, kGbkName);
    EXPECT_EQ(gbk.UnCompressedSize, 3);
    EXPECT_EQ(gbk.DateTime, 1700000000);
    // The folder entry has an empty FileName and carries bit 0x10 in its external attributes.
    EXPECT_EQ(reader_.Entry(IndexOf("sub/", "")).ExternalAttributes & 0x10, 0x10u);
}

TEST_F(ZipReaderTest, ExtractsOnlySelectedEntriesIntoTheirFolders) {
    reader_.Select(IndexOf("sub/", "\xE4\xB8\xAD\xE6\x96\x87.txt"));
    reader_.Select(IndexOf("b/c/", "deep.txt"));
    // Only the two selected entries are written; the GBK one lands under its decoded name, and
    // b/c/ is created on the way.
    EXPECT_EQ(reader_.UnZipSelected(), 2);
    EXPECT_EQ(ReadAll(dir_.Path() / "out/sub/\xE4\xB8\xAD\xE6\x96\x87.txt"), "gbk");
    EXPECT_EQ(ReadAll(dir_.Path() / "out/b/c/deep.txt"), "deep");
    EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "out/x.txt"));
}

TEST(ZipReaderSafety, NamesLeavingTheFolderAreRefused) {
    TempDir dir;
    auto zip = dir.Path() / "evil.zip";
    // Only fine.txt stays inside out, so one extraction is counted and nothing is written above
    // out.
    WriteZip(zip, {{"../escape.txt", "x"}, {"ok/../../up.txt", "x"}, {"fine.txt", "ok"}});
    ZipReader reader;
    reader.SetZipName(zip.string());
    reader.SetDestDir((dir.Path() / "out").string());
    ASSERT_EQ(reader.ReadZip(), "");
    for (int i = 0; i < reader.Count(); ++i) {
        reader.Select(i);
    }
    EXPECT_EQ(reader.UnZipSelected(), 1);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "escape.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "up.txt"));
    EXPECT_EQ(ReadAll(dir.Path() / "out/fine.txt"), "ok");

    struct Case {
        const char* name;
        bool safe;
    };
    // Absolute paths, a bare .., a . component and an empty name are refused; a/..b passes because
    // ..b is not a whole .. component.
    for (const Case& c : {Case{"a/b.txt", true}, Case{"/etc/passwd", false}, Case{"..", false},
                          Case{"a/./b", false}, Case{"a/..b", true}, Case{"", false}}) {
        EXPECT_EQ(IsSafeMemberName(c.name), c.safe) << c.name;
    }
}

TEST(ZipReaderSafety, LinksPlantedInTheFolderAreNotFollowed) {
    // A link where a folder or the copy belongs points out of the extraction folder; the
    // extraction replaces it instead of writing through it.
    TempDir dir;
    auto zip = dir.Path() / "a.zip";
    WriteZip(zip, {{"sub/x.txt", "inner"}, {"top.txt", "top"}});
    const auto out = dir.Path() / "out";
    const auto outside = dir.Path() / "outside";
    std::filesystem::create_directories(out);
    std::filesystem::create_directories(outside);
    dir.Write("outside/top.txt", "keep");
    std::filesystem::create_directory_symlink(outside, out / "sub");
    std::filesystem::create_symlink(outside / "top.txt", out / "top.txt");

    ZipReader reader;
    reader.SetZipName(zip.string());
    reader.SetDestDir(out.string());
    ASSERT_EQ(reader.ReadZip(), "");
    for (int i = 0; i < reader.Count(); ++i) {
        reader.Select(i);
    }
    // Both entries count, yet outside keeps its file and gains no x.txt, and out/sub is now a real
    // folder.
    EXPECT_EQ(reader.UnZipSelected(), 2);
    EXPECT_FALSE(std::filesystem::exists(outside / "x.txt"));
    EXPECT_EQ(ReadAll(outside / "top.txt"), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(out / "sub"));
    EXPECT_EQ(ReadAll(out / "sub/x.txt"), "inner");
    EXPECT_EQ(ReadAll(out / "top.txt"), "top");
}

TEST(ZipReaderPassword, AsksUntilTheHandlerHasNothingNew) {
    TempDir dir;
    auto zip = dir.Path() / "locked.zip";
    WriteZip(zip, {{"secret.txt", "hidden words"}}, "right");
    ZipReader reader;
    reader.SetZipName(zip.string());
    reader.SetDestDir((dir.Path() / "out").string());
    ASSERT_EQ(reader.ReadZip(), "");
    ASSERT_TRUE(reader.Entry(0).encrypted);

    std::vector<std::string> tried;
    std::vector<std::string> answers = {"wrong", "right"};
    // The handler gets the password last tried, starting from an empty one, and may replace it;
    // handing out wrong, then right, makes the tries seen the empty one and wrong.
    reader.OnBadPassword = [&](const ZipEntry&, std::string& password) {
        tried.push_back(password);
        if (!answers.empty()) {
            password = answers.front();
            answers.erase(answers.begin());
        }
    };
    reader.Select(0);
    EXPECT_EQ(reader.UnZipSelected(), 1);
    EXPECT_EQ(tried, (std::vector<std::string>{"", "wrong"}));
    EXPECT_EQ(ReadAll(dir.Path() / "out/secret.txt"), "hidden words");

    // A handler that hands back the password already tried makes the reader skip the entry,
    // and the failed attempt leaves no empty file behind.
    ZipReader fresh;
    fresh.SetZipName(zip.string());
    fresh.SetDestDir((dir.Path() / "out2").string());
    ASSERT_EQ(fresh.ReadZip(), "");
    int asked = 0;
    // Turn one changes the empty password to wrong, which fails; turn two leaves wrong unchanged,
    // so the reader stops after asking twice.
    fresh.OnBadPassword = [&](const ZipEntry&, std::string& password) {
        ++asked;
        password = "wrong";
    };
    fresh.Select(0);
    EXPECT_EQ(fresh.UnZipSelected(), 0);
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out2/secret.txt"));
}

TEST(ZipReaderDamage, UnreadableArchivesReportWhy) {
    TempDir dir;
    auto zip = dir.Path() / "bad.zip";
    WriteZip(zip, {{"x.txt", std::string(5000, 'x')}});
    std::string bytes = ReadAll(zip);
    // Keeping half the bytes loses the end of the file, where a zip keeps its central directory.
    auto damaged = dir.Write("damaged.zip", bytes.substr(0, bytes.size() / 2));
    auto garbage = dir.Write("garbage.zip", "this is no archive at all");

    for (const auto& path : {damaged, garbage, dir.Path() / "missing.zip"}) {
        ZipReader reader;
        reader.SetZipName(path.string());
        EXPECT_NE(reader.ReadZip(), "") << path;
        EXPECT_EQ(reader.Count(), 0);
    }
}

}  // namespace
}  // namespace vellumar
