/*
 * Tests IniFile, which reads an INI file and writes each change straight back to disk. A
 * BeginBatch/EndBatch pair instead holds the changes and writes the file once. Section and key
 * names compare without ASCII case, but the trail bytes of double-byte characters are not folded.
 * Writes merge in what other writers have put in the file, leave the file alone when nothing
 * changes, and keep lines they cannot read. A refused write reports through LastError, LastFailure
 * and the OnRefusedWrite callback, and it keeps the change for the next write. Opening the file
 * removes stale temporaries of an interrupted write, and the first rewrite of a file with
 * unreadable lines first keeps a .bak copy.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"

namespace vellumar {
namespace {

class IniFileTest : public ::testing::Test {
protected:
    // Writes the content to test.ini in the test's folder and returns its path.
    std::string Make(const std::string& content) { return dir.Write("test.ini", content).string(); }
    std::string Content(const std::string& path) { return testing::ReadAll(path); }

    testing::TempDir dir;
};

TEST_F(IniFileTest, NewKeysGoToTheEndOfTheirSectionAndNewSectionsToTheEndOfTheFile) {
    auto path = Make("[a]\nx=1\n\n[b]\ny=2\n");
    IniFile ini(path);
    EXPECT_TRUE(ini.WriteString("a", "z", "3"));
    EXPECT_TRUE(ini.WriteString("B", "Y", "changed"));
    EXPECT_TRUE(ini.WriteString("c", "k", "v"));
    // The new key lands after x=1, before the blank line. The existing "y" is matched without case
    // and rewritten with the new name "Y". The new section follows with no blank line before it.
    EXPECT_EQ(Content(path), "[a]\nx=1\nz=3\n\n[b]\nY=changed\n[c]\nk=v\n");
}

TEST_F(IniFileTest, EveryWriteReachesTheFileAtOnce) {
    // The file does not exist yet, so the first write has to create it.
    auto path = (dir.Path() / "fresh.ini").string();
    IniFile ini(path);
    ini.WriteInteger("general", "n", -42);
    // A second IniFile reads the file itself, so the value was on disk with no flush or destructor
    // call.
    EXPECT_EQ(IniFile(path).ReadInteger("general", "n", 0), -42);
    ini.WriteBool("general", "b", true);
    EXPECT_EQ(Content(path), "[general]\nn=-42\nb=1\n");
}

TEST_F(IniFileTest, IntegersReadDecimalOrHexWithTheirFallback) {
    struct Case {
        const char* text;
        std::int32_t expected;
    };
    // "$" and "0x" in any case mean hex, and spaces around the number are allowed. Hex wraps to 32
    // bits, so $FFFFFFFF is -1. Decimal beyond int32 range, more than 32 bits of hex, trailing
    // junk, a bare prefix and fractions all give the fallback 99.
    const Case cases[] = {
        {"11206655", 11206655},
        {"$AAFFFF", 11206655},
        {"0xAAFFFF", 11206655},
        {"0XaaFFff", 11206655},
        {" -16 ", -16},
        {"+7", 7},
        {"$FFFFFFFF", -1},
        {"-2147483648", INT32_MIN},
        {"2147483648", 99},
        {"$1FFFFFFFF", 99},
        {"12abc", 99},
        {"", 99},
        {"$", 99},
        {"0x", 99},
        {"1.5", 99},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IniFile::ParseInteger(c.text, 99), c.expected) << c.text;
    }
}

TEST_F(IniFileTest, BooleansAreAnyNonZeroIntegerAndWrittenAsOneOrZero) {
    auto path = Make("[g]\ntwo=2\nzero=0\nminus=-1\njunk=yes\n");
    IniFile ini(path);
    EXPECT_TRUE(ini.ReadBool("g", "two", false));
    EXPECT_FALSE(ini.ReadBool("g", "zero", true));
    EXPECT_TRUE(ini.ReadBool("g", "minus", false));
    // "yes" is not an integer, so each read returns its own fallback.
    EXPECT_FALSE(ini.ReadBool("g", "junk", false));
    EXPECT_TRUE(ini.ReadBool("g", "junk", true));
    // The 2 read as true is written back as "1".
    ini.WriteBool("g", "two", ini.ReadBool("g", "two", false));
    EXPECT_EQ(ini.ReadString("g", "two", ""), "1");
}

TEST_F(IniFileTest, NamesCompareWithoutCaseButDoubleByteCharactersKeepTheirs) {
    // In GBK "\xB0\x61" and "\xB0\x41" are two different characters whose trail bytes look
    // like "a" and "A".
    auto path = Make("[Book \xB0\x61]\nKey=1\n[book \xB0\x41]\nkey=2\n");
    IniFile ini(path);
    // The section name matches regardless of the ASCII case of "BOOK" and "KEY". The second read
    // finds the other section, so the trail byte 0x61 was not folded to 0x41.
    EXPECT_EQ(ini.ReadString("BOOK \xB0\x61", "KEY", ""), "1");
    EXPECT_EQ(ini.ReadString("book \xB0\x41", "key", ""), "2");
    EXPECT_EQ(ini.SectionNames().size(), 2u);
}

TEST_F(IniFileTest, ValuesAreTrimmedAndCutTo2047Bytes) {
    std::string huge(3 * 1024 * 1024, 'x');
    auto path = Make("[s]\n  padded  =  some value \t\nhuge=" + huge + "\n");
    IniFile ini(path);
    EXPECT_EQ(ini.ReadString("s", "padded", ""), "some value");
    EXPECT_EQ(ini.ReadString("s", "huge", "").size(), IniFile::kMaxValueLength);
    // A cut never leaves half a double-byte character behind.
    ini.WriteString("s", "cjk", "x" + std::string(3000, '\xB0'));
    std::string cut = ini.ReadString("s", "cjk", "");
    EXPECT_EQ(cut.size(), IniFile::kMaxValueLength);
    EXPECT_TRUE(CodePage::Running().IsCharBoundary(cut, cut.size()));
}

TEST_F(IniFileTest, MalformedContentIsReadAroundAndKeptOnWrite) {
    // The length is given explicitly because the string holds a zero byte and would otherwise end
    // there.
    std::string junk("\x01\x02\xFF\x00garbage", 11);
    auto path = Make(junk +
                     "\n[s]\nno equals sign\n;comment=x\nk=first\nk=second\n[s]\nk=third\n"
                     "other=4\n[t]\r\nw=1\r\n");
    IniFile ini(path);
    // The first k in the first [s] wins. The repeated [s] section is not read, so "other" falls
    // back too. A line without "=" is no key, and CRLF line ends are read as line ends.
    EXPECT_EQ(ini.ReadString("s", "k", ""), "first");
    EXPECT_EQ(ini.ReadString("s", "other", "none"), "none");
    EXPECT_EQ(ini.ReadString("s", "no equals sign", "none"), "none");
    EXPECT_EQ(ini.ReadString("t", "w", ""), "1");
    EXPECT_EQ(ini.SectionNames(), (std::vector<std::string>{"s", "t"}));
    EXPECT_EQ(ini.SectionKeys("s"), (std::vector<std::string>{"k"}));
    ini.WriteString("t", "w", "2");
    std::string written = Content(path);
    // The write keeps the junk prefix, the unreadable line and the ignored second section in the
    // file.
    EXPECT_EQ(written.substr(0, junk.size()), junk);
    EXPECT_NE(written.find("no equals sign\n"), std::string::npos);
    EXPECT_NE(written.find("k=third\n"), std::string::npos);
}

// Found by fuzzing: "[fuzz\r\r\n" named a section "fuzz\r" until the file was written back with
// "\n" line ends, after which it read as "[fuzz]" and hid the "[Fuzz]" just written.
TEST_F(IniFileTest, StrayCarriageReturnsAtLineEndsDoNotChangeWhatAWriteMeans) {
    // Both the section line and the entry end in "\r\r\n", and an empty line separates them.
    auto path = Make("[fuzz\r\r\n\nk=v\r\r\n");
    IniFile ini(path);
    EXPECT_EQ(ini.ReadString("fuzz", "k", ""), "v");
    ini.WriteString("Fuzz", "key", "value");
    // A fresh reader sees the new key and the old one in one section, so the write did not start a
    // second section.
    IniFile again(path);
    EXPECT_EQ(again.ReadString("Fuzz", "key", ""), "value");
    EXPECT_EQ(again.ReadString("fuzz", "k", ""), "v");
}

TEST_F(IniFileTest, EraseRemovesSectionsAndKeys) {
    auto path = Make("[a]\nx=1\ny=2\n[b]\nz=3\n[A]\nw=4\n");
    IniFile ini(path);
    // The key name matches without case, and only the key and section named go.
    ini.DeleteKey("a", "X");
    ini.EraseSection("b");
    EXPECT_EQ(Content(path), "[a]\ny=2\n[A]\nw=4\n");
    ini.EraseSection("a");
    // Erasing "a" also removed the later [A] section, leaving the file empty.
    EXPECT_EQ(Content(path), "");
    EXPECT_FALSE(ini.SectionExists("a"));
}

TEST_F(IniFileTest, SectionEntriesListKeysAndValuesInFileOrder) {
    // The section name itself contains "]", and the values contain "?"; both come back whole.
    auto path = Make("[/books/a]b.txt]\n120=1?4?penmark\n7=2?2?penmark\n");
    IniFile ini(path);
    ASSERT_EQ(ini.SectionNames(), (std::vector<std::string>{"/books/a]b.txt"}));
    auto entries = ini.SectionEntries("/books/a]b.txt");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], (IniFile::Entry{"120", "1?4?penmark"}));
    // The entries follow file order, not numeric order: 120 comes before 7.
    EXPECT_EQ(entries[1], (IniFile::Entry{"7", "2?2?penmark"}));
}

TEST_F(IniFileTest, LineBreaksInNamesOrValuesCannotInjectEntries) {
    auto path = (dir.Path() / "inject.ini").string();
    IniFile ini(path);
    ini.WriteString("s", "file", "/tmp/a\n[general]\nface=9");
    // The value is cut at its first line break, so the following text never becomes a section or a
    // key.
    EXPECT_EQ(Content(path), "[s]\nfile=/tmp/a\n");
}

TEST_F(IniFileTest, ChangesOfAnotherWriterAreMergedNotOverwritten) {
    auto path = Make("[a]\nx=1\n");
    IniFile first(path);
    IniFile second(path);
    second.WriteString("mru", "file0", "/b.txt");
    first.WriteString("a", "x", "2");
    // first has not reread the file since second wrote it. Its write still keeps second's [mru]
    // section while changing x.
    EXPECT_EQ(Content(path), "[a]\nx=2\n[mru]\nfile0=/b.txt\n");
    EXPECT_EQ(first.ReadString("mru", "file0", ""), "/b.txt");
}

TEST_F(IniFileTest, BatchWritesTheFileOnce) {
    auto path = (dir.Path() / "batch.ini").string();
    IniFile ini(path);
    ini.BeginBatch();
    ini.WriteString("s", "a", "1");
    ini.WriteString("s", "b", "2");
    // Inside a batch no file is written, yet reads already see the pending values.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(ini.ReadString("s", "b", ""), "2");
    EXPECT_TRUE(ini.EndBatch());
    EXPECT_EQ(Content(path), "[s]\na=1\nb=2\n");
}

TEST_F(IniFileTest, ARefusedWriteReportsAndKeepsTheChangeForTheNextWrite) {
    // A plain file where the folder should be refuses every write, even for root.
    auto blocker = dir.Write("blocked", "not a folder");
    auto path = (blocker / "s.ini").string();
    IniFile ini(path);
    std::vector<std::string> refused;
    ini.OnRefusedWrite([&refused](const std::string& file) { refused.push_back(file); });
    // The folder in the path is a file, so creating s.ini must fail.
    EXPECT_FALSE(ini.WriteString("s", "first", "1"));
    EXPECT_FALSE(ini.LastError().empty());
    ini.BeginBatch();
    ini.WriteString("s", "a", "1");
    ini.WriteString("s", "b", "1");
    EXPECT_FALSE(ini.EndBatch());
    // One refusal for the single write and one for EndBatch; the writes inside the batch report
    // nothing on their own.
    EXPECT_EQ(refused, (std::vector<std::string>{path, path}));
    ini.DeleteKey("s", "a");
    ini.DeleteKey("s", "b");
    EXPECT_EQ(Content(blocker.string()), "not a folder");
    std::filesystem::remove(blocker);
    std::filesystem::create_directory(blocker);
    EXPECT_TRUE(ini.WriteString("s", "second", "2"));
    // "first" from the refused write is kept and written now. a and b were written and deleted
    // while refused, so they leave no trace.
    EXPECT_EQ(Content(path), "[s]\nfirst=1\nsecond=2\n");
}

TEST_F(IniFileTest, AFileWithLinesItCannotReadIsKeptAsBakBeforeItsFirstRewrite) {
    struct Case {
        const char* name;
        std::string content;
        bool unreadable;
    };
    // Comments, blank lines and whitespace-only lines count as readable. Text without "=", an
    // entry before any section, and a section repeated in another case do not.
    const std::vector<Case> cases = {
        {"clean", "; note\n\n[a]\nx=1\n  \n[b]\n", false},
        {"text without =", "[a]\nx=1\nhalf a line\n", true},
        {"entry before any section", "x=1\n[a]\n", true},
        {"a section twice", "[a]\nx=1\n[A]\ny=2\n", true},
    };
    for (const Case& c : cases) {
        testing::TempDir folder;
        const auto path = folder.Write("test.ini", c.content);
        const auto backup = folder.Path() / "test.ini.bak";
        IniFile ini(path.string());
        // Whether the file had unreadable lines is known as soon as it is opened, before any
        // write.
        EXPECT_EQ(ini.HadUnreadableLines(), c.unreadable) << c.name;
        ASSERT_TRUE(ini.WriteString("a", "x", "2")) << c.name;
        EXPECT_EQ(std::filesystem::exists(backup), c.unreadable) << c.name;
        if (c.unreadable) {
            EXPECT_EQ(Content(backup.string()), c.content) << c.name;
            // Once per run: the copy keeps the file as it was before this run wrote it.
            ASSERT_TRUE(ini.WriteString("a", "x", "3")) << c.name;
            EXPECT_EQ(Content(backup.string()), c.content) << c.name;
        }
    }
}

TEST_F(IniFileTest, AWriteThatChangesNothingLeavesTheFileUntouched) {
    // The hard link shows whether the write replaced the file. A rewrite puts a new file under the
    // name, so equivalent() turns false.
    auto path = Make("[a]\nx=1\n[book]\n1=0?1?penmark\n");
    // A link to the file as it is now: a rewrite puts another file under the name.
    const auto kept = dir.Path() / "kept.ini";
    std::filesystem::create_hard_link(path, kept);
    auto untouched = [&] { return std::filesystem::equivalent(path, kept); };
    IniFile ini(path);
    EXPECT_TRUE(ini.WriteString("a", "x", "1"));
    // Each of these writes changes nothing: the same value, the same section entries, an empty
    // replacement for an absent section, and 1 written as an integer over "1".
    EXPECT_TRUE(ini.ReplaceSection("book", {{"1", "0?1?penmark"}}));
    EXPECT_TRUE(ini.ReplaceSection("no marks", {}));
    ini.BeginBatch();
    ini.WriteInteger("a", "x", 1);
    EXPECT_TRUE(ini.EndBatch());
    EXPECT_TRUE(untouched());
    EXPECT_TRUE(ini.WriteString("a", "x", "2"));
    EXPECT_FALSE(untouched());
}

TEST_F(IniFileTest, AReadOnlyFileIsLeftAloneAndTheRefusalSaysSo) {
    auto path = Make("[a]\nx=1\n");
    // Only the owner may read; nobody may write.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    IniFile ini(path);
    std::vector<std::string> refused;
    ini.OnRefusedWrite([&refused](const std::string& file) { refused.push_back(file); });
    EXPECT_FALSE(ini.WriteString("a", "x", "2"));
    EXPECT_EQ(ini.LastFailure(), WriteFailure::ReadOnly);
    EXPECT_TRUE(IsReadOnlyError(ini.LastError())) << ini.LastError();
    EXPECT_EQ(refused, std::vector<std::string>{path});
    EXPECT_EQ(Content(path), "[a]\nx=1\n");
}

TEST_F(IniFileTest, OpeningTheFileRemovesTheTemporariesOfAKilledWrite) {
    auto path = Make("[a]\nx=1\n");
    // An hour-old temporary named after the file, with a leading dot, counts as left over from a
    // killed write.
    auto leftover = dir.Write(".test.ini.k1LLed", "[a]\nx=");
    std::filesystem::last_write_time(
        leftover, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    auto fresh = dir.Write(".test.ini.wr1t1n", "[a]\nx=");
    IniFile ini(path);
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_TRUE(std::filesystem::exists(fresh)) << "another instance may be writing it";
}

}  // namespace
}  // namespace vellumar
