/*
 * Exercises loading and saving ApplicationState against a temporary data folder.
 * LoadApplicationState fills the state from the files under the home path. SaveApplicationState
 * writes the state back and releases the settings and mark file. The tests cover defaults on a
 * fresh folder, a command-line path overriding the stored place, the file-type table's round trip,
 * and a failed settings write that is reported once without stopping the other files from being
 * written.
 */
#include <gtest/gtest.h>

#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "app/Lifecycle.h"

namespace vellumar {
namespace {

TEST(LifecycleTest, AFreshDataFolderLoadsDefaultsAndIsWrittenAtTheEnd) {
    testing::TempDir dir;
    testing::ScriptedDialogs dialogs;
    // File names are appended directly to home, as the expected error text shows, so home must end
    // in a slash.
    std::string home = dir.Path().string() + "/";
    ApplicationState state;
    LoadApplicationState(state, home, "", "/");
    EXPECT_EQ(state.general, GeneralSettings{});
    EXPECT_TRUE(state.readingPositions.Entries().empty());
    ASSERT_TRUE(state.markFile);
    // The mark file writes through at once: vmrtags.dat holds the entry before any save.
    EXPECT_TRUE(state.markFile->Store("/books/a.txt", {"1=0?4?penmark"}));
    EXPECT_EQ(testing::ReadAll(dir.Path() / "vmrtags.dat"), "[/books/a.txt]\n1=0?4?penmark\n");
    EXPECT_TRUE(state.commandLinePath.empty());

    state.readingPositions.Remember("/books/a.txt", 120);
    state.general.SpeedTime = 600;
    EXPECT_TRUE(SaveApplicationState(state));
    // After a successful save, both the settings and markFile pointers are empty.
    EXPECT_FALSE(state.settings);
    EXPECT_FALSE(state.markFile);
    EXPECT_EQ(testing::ReadAll(dir.Path() / "bookmarks.dat"), "/books/a.txt=120\n");

    ApplicationState next;
    LoadApplicationState(next, home, "", "/");
    EXPECT_EQ(next.general.SpeedTime, 600);
    EXPECT_EQ(next.readingPositions.OffsetOf("/books/a.txt"), 120);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(LifecycleTest, ACommandLinePathOverridesTheStoredPlace) {
    testing::TempDir dir;
    std::string home = dir.Path().string() + "/";
    dir.Write("Vellumar.dat", "[general]\nlastdir=/old\nlastfile=/old/b.txt\nmainexit=0\n");
    dir.Write("books/new.txt", "x");
    ApplicationState state;
    // The relative "books" is resolved against the last argument, giving the temporary folder plus
    // "/books". That path replaces the stored lastdir, and lastfile is cleared.
    LoadApplicationState(state, home, "books", dir.Path().string());
    EXPECT_EQ(state.commandLinePath, dir.Path().string() + "/books");
    EXPECT_EQ(state.general.lastdir, dir.Path().string() + "/books");
    EXPECT_EQ(state.general.lastfile, "");
    EXPECT_TRUE(state.general.mainexit);
}

TEST(LifecycleTest, FileTypeTableIsFilledAtStartAndStoredAtTheEnd) {
    testing::TempDir dir;
    std::string home = dir.Path().string() + "/";
    dir.Write("Vellumar.dat", "[general]\nfilemask=doc;TXT - Text File;\nfiletypeused=0\n");
    ApplicationState state;
    LoadApplicationState(state, home, "", "/");
    EXPECT_EQ(state.fileTypes.ListMask(), "*.txt;*.html;*.doc");
    ASSERT_EQ(state.fileTypes.Add("pdf", "PDF - Acrobat"), FileTypeEdit::Done);
    EXPECT_TRUE(SaveApplicationState(state));

    IniFile stored(home + "Vellumar.dat");
    EXPECT_EQ(stored.ReadString("general", "filemask", ""),
              "doc;TXT - Text File;pdf;PDF - Acrobat;");
    // The stored mask string gains the added pdf pair after the stored doc and TXT pairs, and the
    // used-flags string becomes "0111".
    EXPECT_EQ(stored.ReadString("general", "filetypeused", ""), "0111");
}

TEST(LifecycleTest, EverythingIsSavedEvenWhenTheSettingsCannotBe) {
    testing::TempDir dir;
    testing::ScriptedDialogs dialogs;
    std::string home = dir.Path().string() + "/";
    dir.Write("Vellumar.dat/blocker", "");  // a folder where the settings file should be
    ApplicationState state;
    LoadApplicationState(state, home, "", "/");
    state.readingPositions.Remember("/a.txt", 5);
    // The save reports failure for the blocked settings file but still writes bookmarks.dat. The
    // single message names the full settings path.
    EXPECT_FALSE(SaveApplicationState(state));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Unable to write to " + home + "Vellumar.dat");
    EXPECT_EQ(testing::ReadAll(dir.Path() / "bookmarks.dat"), "/a.txt=5\n");
}

}  // namespace
}  // namespace vellumar
