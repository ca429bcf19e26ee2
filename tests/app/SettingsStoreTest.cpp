/*
 * Checks the store that reads and writes the settings file kept in a home folder. Load fills
 * GeneralSettings and an Appearance, Save writes them back, and the scheme calls read, write and
 * renumber the numbered face sections. Each test writes a file into a fresh temporary folder,
 * builds a store on that folder, and compares either the loaded fields or the written text.
 * ScriptedDialogs records the message boxes the store raises, so the tests can check that a failed
 * write is reported and that a good run reports nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "app/SettingsStore.h"

namespace vellumar {
namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    // The store takes the folder with a trailing slash, and the file name is joined straight after
    // it, as SettingsPath does.
    std::string Home() const { return dir.Path().string() + "/"; }
    std::string SettingsPath() const { return Home() + "Vellumar.dat"; }
    void WriteSettings(const std::string& content) const { dir.Write("Vellumar.dat", content); }
    std::string Settings() const { return testing::ReadAll(SettingsPath()); }

    /// Loads and saves as one run does.
    void Run() {
        SettingsStore store(Home());
        GeneralSettings general;
        Appearance appearance;
        store.Load(general, appearance);
        store.Save(general, appearance);
    }

    testing::TempDir dir;
    testing::ScriptedDialogs dialogs;
};

// This is the exact [general] section that a default GeneralSettings saves, with keys in their
// written order. The tests compare whole files, so a changed default or key order must be changed
// here too.
const char kDefaultGeneral[] =
    "[general]\nlastdir=\nlastfile=\nmainexit=1\nlastpagex=1\nfilemask=epub;EPUB - EPUB Book;\n"
    "filetypeused=\n"
    "mainleft=10\nmaintop=10\nmainheight=460\nmainwidth=620\nbookleft=10\nbooktop=10\n"
    "bookheight=460\nbookwidth=620\nmainmax=0\nbookwinmax=0\nbookmax=1\ntrayicon=1\n"
    "autohtml=1\nautosort=1\nfontsmooth=1\ntoolbar=1\nstatusbar=1\ntoolbar2=1\nstatusbar2=1\n"
    "previewright=0\npreview=1\ngbbig5=0\nSpeedTime=1200\nSpeedMode=0\nface=0\n"
    "chapterrule=\n";

// This is the face0 section that SaveFirstScheme writes for a default Appearance.
const char kDefaultFace0[] =
    "[face0]\nfacename=Default\nlinecolor=0\npapercolor=11206655\nshowlines=1\nlinespace=10\n"
    "showpagecnt=1\nshowtitle=1\nbookfont=Tahoma,1,0,-16,0,0,0,0\n"
    "titlefont=Tahoma,1,0,-16,0,0,0,0\nmargintop=45\nmarginleft=30\nmarginright=30\n"
    "marginbottom=30\n";

// Load on a missing file must overwrite fields already set (lastdir, bold) with defaults, not keep
// them. Sections then appear in the order they were first written: face0 from SaveFirstScheme, mru
// from the direct write, then general from Save.
TEST_F(SettingsStoreTest, AMissingFileGivesDefaultsAndIsWrittenInOrder) {
    SettingsStore store(Home());
    GeneralSettings general;
    general.lastdir = "changed";
    Appearance appearance;
    appearance.textFont.bold = true;
    store.Load(general, appearance);
    EXPECT_EQ(general, GeneralSettings{});
    EXPECT_EQ(appearance.scheme, AppearanceScheme{});
    EXPECT_EQ(appearance.textFont, DefaultTextFont());

    store.SaveFirstScheme(appearance);
    store.File().WriteInteger("mru", "filecnt", 0);
    store.Save(general, appearance);
    EXPECT_EQ(Settings(), std::string(kDefaultFace0) + "[mru]\nfilecnt=0\n" + kDefaultGeneral);
    EXPECT_TRUE(dialogs.messages.empty());
}

// Hand-written values are parsed leniently. mainmax=2 counts as true, gbbig5=2 falls back to 0,
// and $20 is hex 32. A non-numeric SpeedTime keeps 1200, and both $AAFFFF and 0xAAFFFF give
// 0xAAFFFF = 11206655.
TEST_F(SettingsStoreTest, HandEditedValuesAreReadAndWrittenBackInTheirOwnForm) {
    WriteSettings(
        "[general]\nmainmax=2\ngbbig5=2\ntoolbar2=0\nstatusbar2=0\nmainleft=$20\n"
        "SpeedTime=fast\n[face0]\npapercolor=$AAFFFF\nlinecolor=0xAAFFFF\n");
    SettingsStore store(Home());
    GeneralSettings general;
    Appearance appearance;
    store.Load(general, appearance);
    EXPECT_TRUE(general.mainmax);
    EXPECT_EQ(general.gbbig5, 0);
    EXPECT_FALSE(general.toolbar2);
    EXPECT_EQ(general.mainleft, 32);
    EXPECT_EQ(general.SpeedTime, 1200);
    EXPECT_EQ(appearance.scheme.papercolor, 11206655);
    EXPECT_EQ(appearance.scheme.linecolor, 11206655);

    store.Save(general, appearance);
    // A second store on the same folder reads the saved file. These checks therefore see each
    // value in the form Save writes: 1, 0, 32, and the colour in decimal.
    SettingsStore again(Home());
    const IniFile& file = again.File();
    EXPECT_EQ(file.ReadString("general", "mainmax", ""), "1");
    EXPECT_EQ(file.ReadString("general", "gbbig5", ""), "0");
    EXPECT_EQ(file.ReadString("general", "toolbar2", ""), "0");
    EXPECT_EQ(file.ReadString("general", "statusbar2", ""), "0");
    EXPECT_EQ(file.ReadString("general", "mainleft", ""), "32");
    EXPECT_EQ(file.ReadString("face0", "papercolor", ""), "11206655");
}

// LoadScheme(n) reads section face<n>. face1's titlefont has too few fields, so the title font set
// before the call is kept.
TEST_F(SettingsStoreTest, SchemeFontsFollowTheirStringsButABrokenStringKeepsTheFont) {
    WriteSettings(
        "[face1]\nfacename=Night\nbookfont=Arial,0,255,-20,0,1,0,0\ntitlefont=Arial,0,0\n"
        "[face2]\nbookfont=Serif,0,0,-18,1,0,0,0\ntitlefont=Serif,0,x,-18,0,0,0,0\n");
    SettingsStore store(Home());
    Appearance appearance;
    appearance.textFont.bold = true;
    appearance.titleFont = FontRecord{"Title", 1, 0, -30, true, false, false, false};
    store.LoadScheme(1, appearance);
    EXPECT_EQ(appearance.scheme.facename, "Night");
    EXPECT_EQ(appearance.textFont, (FontRecord{"Arial", 0, 255, -20, false, true, false, false}));
    EXPECT_EQ(appearance.titleFont.name, "Title");

    // face2 has no facename, so it becomes Default. Its bookfont is well formed and sets bold,
    // while its titlefont has "x" in a numeric field and so leaves the title font alone.
    store.LoadScheme(2, appearance);
    EXPECT_EQ(appearance.scheme.facename, "Default");
    EXPECT_TRUE(appearance.textFont.bold);
    EXPECT_EQ(appearance.titleFont.name, "Title");
    // Saving writes the fonts in use, so the broken string is mended.
    store.SaveScheme(2, appearance);
    // The booleans of FontRecord are written as 1 and 0, so {Title,1,0,-30,true,false,false,false}
    // becomes this string.
    EXPECT_EQ(store.File().ReadString("face2", "titlefont", ""), "Title,1,0,-30,1,0,0,0");

    // There is no face7 section, so the scheme and text font go back to their defaults instead of
    // keeping face2's values.
    store.LoadScheme(7, appearance);
    EXPECT_EQ(appearance.scheme, AppearanceScheme{});
    EXPECT_EQ(appearance.textFont, DefaultTextFont());
}

TEST_F(SettingsStoreTest, LongSchemeNamesAreCutAtACharacterBoundary) {
    WriteSettings("[face0]\nfacename=x" + std::string(300, '\xB0') + "\n");
    SettingsStore store(Home());
    Appearance appearance;
    store.LoadScheme(0, appearance);
    // The 301-byte name loads as its first 255 bytes: "x" followed by 254 of the repeated bytes.
    EXPECT_EQ(appearance.scheme.facename, "x" + std::string(254, '\xB0'));
}

// [FACE1] counts as scheme 1 while [facebook] is not a scheme, so the numbers are 0..3 and the
// next is 4. Deleting 1 moves face2 to face1 and face3 to face2, then removes face3. The moved
// values arrive in the store's own form: $FF as 255 and the font field 2 as 0. Deleting the absent
// scheme 9 still returns true and changes nothing.
TEST_F(SettingsStoreTest, DeletingASchemeMovesTheLaterOnesDown) {
    WriteSettings(
        "[general]\nface=0\n[face0]\nfacename=A\n[FACE1]\nfacename=B\n[face2]\nfacename=C\n"
        "papercolor=$FF\nbookfont=Serif,0,0,-18,2,0,0,0\n[face3]\nfacename=D\n"
        "[facebook]\nx=1\n");
    SettingsStore store(Home());
    EXPECT_EQ(store.SchemeNumbers(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(store.NextSchemeNumber(), 4);
    EXPECT_TRUE(store.DeleteScheme(1));
    EXPECT_EQ(store.SchemeNumbers(), (std::vector<int>{0, 1, 2}));
    const IniFile& file = store.File();
    EXPECT_EQ(file.ReadString("face1", "facename", ""), "C");
    EXPECT_EQ(file.ReadString("face1", "papercolor", ""), "255");
    EXPECT_EQ(file.ReadString("face1", "bookfont", ""), "Serif,0,0,-18,0,0,0,0");
    EXPECT_EQ(file.ReadString("face2", "facename", ""), "D");
    EXPECT_FALSE(file.SectionExists("face3"));
    EXPECT_TRUE(file.SectionExists("facebook"));
    EXPECT_TRUE(store.DeleteScheme(9));
    EXPECT_EQ(store.SchemeNumbers().size(), 3u);
}

// The file has junk before any section, a line without "=", a duplicate key, a 4 MiB value, a
// second [general] header and an empty value. The first lastdir wins, the huge SpeedMode and the
// later face=3 leave 0, and the empty linespace keeps 10. Save keeps the leading junk byte for
// byte.
TEST_F(SettingsStoreTest, MalformedFilesLoadWithoutHarm) {
    // The length is given explicitly because the text begins with a zero byte, which would
    // otherwise end the string.
    std::string junk("\x00\x01\xFE\xFF[[]]==\n", 11);
    WriteSettings(junk +
                  "[general]\nno equals here\nlastdir=/first\nlastdir=/second\n"
                  "SpeedMode=" +
                  std::string(4 * 1024 * 1024, '7') + "\n[general]\nface=3\n[face0]\nlinespace=\n");
    SettingsStore store(Home());
    GeneralSettings general;
    Appearance appearance;
    store.Load(general, appearance);
    EXPECT_EQ(general.lastdir, "/first");
    EXPECT_EQ(general.SpeedMode, 0);
    EXPECT_EQ(general.face, 0);
    EXPECT_EQ(appearance.scheme.linespace, 10);
    EXPECT_TRUE(store.Save(general, appearance));
    EXPECT_EQ(testing::ReadAll(SettingsPath()).substr(0, junk.size()), junk);
}

// Save fails and one Error box names the full file path. A later direct write through File()
// raises a second, identical box. At the end the temp folder holds only the blocker, so no partial
// file is left.
TEST_F(SettingsStoreTest, AnUnwritableFolderIsReportedOnceAndLeavesNothingBehind) {
    // A plain file where the data folder should be refuses every write, even for root.
    auto blocker = dir.Write("data", "");
    SettingsStore store(blocker.string() + "/");
    GeneralSettings general;
    Appearance appearance;
    store.Load(general, appearance);
    EXPECT_FALSE(store.Save(general, appearance));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, "Error");
    EXPECT_EQ(dialogs.messages[0].text, "Unable to write to " + blocker.string() + "/Vellumar.dat");
    // Sections other parts write through the store are reported alike.
    EXPECT_FALSE(store.File().WriteInteger("mru", "filecnt", 0));
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text, dialogs.messages[0].text);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

// Each case writes one key into [general] or [face0] and reads the field back through whichever
// member pointer is set. The expected values are the clamped limits: SpeedTime 1..60000, SpeedMode
// 0..2, positions -32768..32767, window sizes 100..32767, and linespace and margins 1..100.
TEST_F(SettingsStoreTest, NumbersOutOfRangeLoadAsTheNearestValueThatWorks) {
    struct Case {
        const char* line;
        int GeneralSettings::*general;
        int AppearanceScheme::*scheme;
        int expected;
    };
    const Case cases[] = {
        {"SpeedTime=0", &GeneralSettings::SpeedTime, nullptr, 1},
        {"SpeedTime=2147483647", &GeneralSettings::SpeedTime, nullptr, 60000},
        {"SpeedMode=-1", &GeneralSettings::SpeedMode, nullptr, 0},
        {"SpeedMode=99", &GeneralSettings::SpeedMode, nullptr, 2},
        {"face=-3", &GeneralSettings::face, nullptr, 0},
        {"mainleft=-2147483648", &GeneralSettings::mainleft, nullptr, -32768},
        {"booktop=99999999", &GeneralSettings::booktop, nullptr, 32767},
        {"mainwidth=0", &GeneralSettings::mainwidth, nullptr, 100},
        {"bookheight=-460", &GeneralSettings::bookheight, nullptr, 100},
        {"bookwidth=$7FFFFFFF", &GeneralSettings::bookwidth, nullptr, 32767},
        {"linespace=0", nullptr, &AppearanceScheme::linespace, 1},
        {"linespace=-50", nullptr, &AppearanceScheme::linespace, 1},
        {"linespace=100000", nullptr, &AppearanceScheme::linespace, 100},
        // Margins wider than any page.
        {"margintop=5000", nullptr, &AppearanceScheme::margintop, 100},
        {"marginleft=2147483647", nullptr, &AppearanceScheme::marginleft, 100},
        {"marginright=-1", nullptr, &AppearanceScheme::marginright, 1},
        {"marginbottom=0", nullptr, &AppearanceScheme::marginbottom, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Each round rewrites the file and builds a new store, so no value from an earlier case
        // carries over.
        WriteSettings(std::string(c.general ? "[general]\n" : "[face0]\n") + c.line + "\n");
        SettingsStore store(Home());
        GeneralSettings general;
        Appearance appearance;
        store.Load(general, appearance);
        EXPECT_EQ(c.general ? general.*c.general : appearance.scheme.*c.scheme, c.expected);
    }
}

// Font heights are clamped in size to 4..256 with their sign kept, and 0 loads as -16. For
// example, -1 becomes -4 and 2000000 becomes 256. Book and title fonts follow the same rule.
TEST_F(SettingsStoreTest, FontHeightsOutOfRangeLoadInRangeWithTheirSignKept) {
    struct Case {
        const char* height;
        int expected;
    };
    const Case cases[] = {
        {"2000000", 256}, {"20000", 256}, {"-2000000", -256}, {"-2147483648", -256},
        {"0", -16},       {"-1", -4},     {"3", 4},           {"-256", -256},
        {"12", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        const std::string font = std::string("Tahoma,1,0,") + c.height + ",0,0,0,0";
        WriteSettings("[face0]\nbookfont=" + font + "\ntitlefont=" + font + "\n");
        SettingsStore store(Home());
        GeneralSettings general;
        Appearance appearance;
        store.Load(general, appearance);
        EXPECT_EQ(appearance.textFont.height, c.expected);
        EXPECT_EQ(appearance.titleFont.height, c.expected);
    }
}

}  // namespace
}  // namespace vellumar
