/*
 * Tests ShellIntegration, which writes and removes the desktop entries, service menus and
 * mimeapps.list associations that let a desktop start the program and offer it for files and
 * folders. ShellPlacesFor turns a home folder and the XDG data and config settings into four
 * places. A ShellIntegration built from those places, an EntryTarget and a MimeTypeOf callback
 * does the writing. Install takes InstallChoices and Clear removes everything; both return failure
 * texts, empty on success, and a failing step is reported while the others still run. An optional
 * fourth constructor argument is called with the applications folder after each change.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "TempDir.h"
#include "TestEnvironment.h"
#include "options/DesktopDatabase.h"
#include "options/ShellIntegration.h"

namespace vellumar {
namespace {

namespace fs = std::filesystem;

// Stands in for the system MIME lookup: "txt" and "htm" get their types, and any other extension
// gets an empty string, which counts as no known type.
std::string KnownTypes(std::string_view extension) {
    if (extension == "txt") {
        return "text/plain";
    }
    return extension == "htm" ? "text/html" : "";
}

// Knows only plain text, so the case of an unknown HTML type can be checked.
std::string OnlyText(std::string_view extension) {
    return extension == "txt" ? "text/plain" : "";
}

/// Every file under `root`, relative to it.
std::set<std::string> FilesUnder(const fs::path& root) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_directory()) {
            files.insert(fs::relative(entry.path(), root).string());
        }
    }
    return files;
}

// Checks the owner's execute bit, and a failed stat counts as not executable.
bool Executable(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && (info.st_mode & S_IXUSR) != 0;
}

bool ValidatorAccepts(const std::string& path) {
    // Machines without desktop-file-validate pass every file. Otherwise the path is single-quoted
    // so the shell receives it as one argument.
    if (std::system("command -v desktop-file-validate >/dev/null 2>&1") != 0) {
        return true;
    }
    return std::system(("desktop-file-validate '" + path + "'").c_str()) == 0;
}

class ShellIntegrationTest : public ::testing::Test {
protected:
    ShellIntegration Shell(MimeTypeOf mimeTypeOf = KnownTypes) const {
        // Only the home folder is set, so every place takes its default. The program path contains
        // a space to check that Exec quotes it.
        return ShellIntegration(ShellPlacesFor({home_, "", ""}),
                                EntryTarget{"/opt/My Books/vellumar", "vellumar"},
                                std::move(mimeTypeOf));
    }
    std::string Home(const std::string& relative) const { return home_ + "/" + relative; }

    testing::TempDir dir_;
    // Declared after dir_, so dir_ already exists when this initializer reads its path.
    std::string home_ = dir_.Path().string();
};

TEST_F(ShellIntegrationTest, PlacesFollowTheUsersXdgFolders) {
    // The comment line must be skipped, and $HOME must be replaced by the environment's home, "/h"
    // in the third case. The second file's absolute path is used as it stands.
    dir_.Write("config/user-dirs.dirs",
               "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    dir_.Write("abs/user-dirs.dirs", "XDG_DESKTOP_DIR=\"/srv/desk\"\n");
    struct Case {
        ShellEnvironment environment;
        ShellPlaces places;
    };
    // Each environment gives home, data home and config home. Relative settings are ignored like
    // empty ones, so the second case falls back to the defaults under /h. The desktop comes from
    // user-dirs.dirs in the config folder when one is there, and otherwise is Desktop under home.
    const Case cases[] = {
        {{"/h", "", ""},
         {"/h/.local/share/applications", "/h/Desktop", "/h/.local/share/kio/servicemenus",
          "/h/.config/mimeapps.list"}},
        {{"/h", "relative", "relative"},
         {"/h/.local/share/applications", "/h/Desktop", "/h/.local/share/kio/servicemenus",
          "/h/.config/mimeapps.list"}},
        {{"/h", "/data", Home("config")},
         {"/data/applications", "/h/Schreibtisch", "/data/kio/servicemenus",
          Home("config/mimeapps.list")}},
        {{"/h", "", Home("abs")},
         {"/h/.local/share/applications", "/srv/desk", "/h/.local/share/kio/servicemenus",
          Home("abs/mimeapps.list")}},
    };
    for (const Case& c : cases) {
        ShellPlaces places = ShellPlacesFor(c.environment);
        EXPECT_EQ(places.applications, c.places.applications);
        EXPECT_EQ(places.desktop, c.places.desktop);
        EXPECT_EQ(places.serviceMenus, c.places.serviceMenus);
        EXPECT_EQ(places.mimeApps, c.places.mimeApps);
    }
}

TEST_F(ShellIntegrationTest, InstallWritesValidEntriesAndClearLeavesNothing) {
    ShellIntegration shell = Shell();
    // Default InstallChoices select every entry, so all seven files appear, mimeapps.list among
    // them.
    EXPECT_TRUE(shell.Install(InstallChoices{}).empty());
    EXPECT_EQ(FilesUnder(home_), (std::set<std::string>{
                                     ".config/mimeapps.list",
                                     ".local/share/applications/Vellumar.desktop",
                                     ".local/share/applications/vellumar-read-file.desktop",
                                     ".local/share/applications/vellumar-read-folder.desktop",
                                     ".local/share/kio/servicemenus/vellumar-read-file.desktop",
                                     ".local/share/kio/servicemenus/vellumar-read-folder.desktop",
                                     "Desktop/Vellumar.desktop",
                                 }));
    for (const std::string& file : FilesUnder(home_)) {
        // The associations file has no Exec line, so it is the one file the loop skips.
        if (file == ".config/mimeapps.list") {
            continue;
        }
        const std::string path = Home(file);
        const std::string text = testing::ReadAll(path);
        EXPECT_NE(text.find("\nExec=\"/opt/My Books/vellumar\" %f\n"), std::string::npos) << file;
        // Files in the service menus folder are not given to the validator.
        if (file.find("servicemenus") == std::string::npos) {
            EXPECT_TRUE(ValidatorAccepts(path)) << file;
        }
    }
    // The folder command is offered for inode/directory. The file command lists each type
    // KnownTypes knows, with htm's before txt's.
    EXPECT_NE(testing::ReadAll(Home(".local/share/applications/vellumar-read-folder.desktop"))
                  .find("\nMimeType=inode/directory;\n"),
              std::string::npos);
    EXPECT_NE(testing::ReadAll(Home(".local/share/kio/servicemenus/vellumar-read-file.desktop"))
                  .find("\nMimeType=text/html;text/plain;\n"),
              std::string::npos);
    // Desktops run launchers and service menus only when they are executable.
    EXPECT_TRUE(Executable(Home("Desktop/Vellumar.desktop")));
    EXPECT_TRUE(Executable(Home(".local/share/kio/servicemenus/vellumar-read-folder.desktop")));

    // Clear reports no failures and leaves no file behind. The associations file goes too, because
    // it held only this program's lines.
    EXPECT_TRUE(shell.Clear().empty());
    EXPECT_TRUE(FilesUnder(home_).empty());
}

TEST_F(ShellIntegrationTest, EachChoiceWritesOnlyItsOwnEntries) {
    struct Case {
        InstallChoices choices;
        MimeTypeOf types;
        std::set<std::string> files;
    };
    // Choices in order, as the cases show: applications launcher, desktop launcher, folder
    // command, file command. The folder command writes two entries plus the associations file, and
    // the file command writes nothing when no extension has a type.
    const Case cases[] = {
        {{true, false, false, false}, KnownTypes, {".local/share/applications/Vellumar.desktop"}},
        {{false, true, false, false}, KnownTypes, {"Desktop/Vellumar.desktop"}},
        {{false, false, true, false},
         KnownTypes,
         {".config/mimeapps.list", ".local/share/applications/vellumar-read-folder.desktop",
          ".local/share/kio/servicemenus/vellumar-read-folder.desktop"}},
        // No type for the system: nothing to offer the command for.
        {{false, false, false, true}, [](std::string_view) { return std::string(); }, {}},
        {{false, false, false, false}, KnownTypes, {}},
    };
    for (const Case& c : cases) {
        testing::TempDir home;
        // A fresh home for each case keeps one case's files out of the next.
        ShellIntegration shell(ShellPlacesFor({home.Path().string(), "", ""}),
                               EntryTarget{"/usr/bin/vellumar", "vellumar"}, c.types);
        EXPECT_TRUE(shell.Install(c.choices).empty());
        EXPECT_EQ(FilesUnder(home.Path()), c.files);
    }
}

// File managers offer an "Open With" entry only when it is associated with the type; as an added
// association it is offered without becoming the program that opens the type by default.
TEST_F(ShellIntegrationTest, ReadWithIsAnAddedAssociationAndClearTakesOnlyOursOut) {
    const std::string mine =
        "# my associations\n"
        "[Default Applications]\n"
        "text/plain=gedit.desktop;\n"
        "\n"
        "[Added Associations]\n"
        "text/plain=gedit.desktop;mousepad.desktop;\n"
        "image/png=gimp.desktop;\n"
        "\n"
        "[Removed Associations]\n"
        "text/html=vellumar-read-file.desktop;\n";
    dir_.Write(".config/mimeapps.list", mine);
    std::vector<std::string> refreshed;
    // Records each folder it is asked to refresh and returns an empty string, which counts as
    // success.
    ShellIntegration shell(ShellPlacesFor({home_, "", ""}),
                           EntryTarget{"/opt/My Books/vellumar", "vellumar"}, KnownTypes,
                           [&refreshed](const std::string& folder) {
                               refreshed.push_back(folder);
                               return std::string();
                           });
    EXPECT_TRUE(shell.Install(InstallChoices{}).empty());
    // Our id is appended to the existing text/plain list, and new keys go after image/png but
    // before the blank line. The [Removed Associations] section is left as it is, even though it
    // names ours.
    const std::string installed =
        "# my associations\n"
        "[Default Applications]\n"
        "text/plain=gedit.desktop;\n"
        "\n"
        "[Added Associations]\n"
        "text/plain=gedit.desktop;mousepad.desktop;vellumar-read-file.desktop;\n"
        "image/png=gimp.desktop;\n"
        "inode/directory=vellumar-read-folder.desktop;\n"
        "text/html=vellumar-read-file.desktop;\n"
        "\n"
        "[Removed Associations]\n"
        "text/html=vellumar-read-file.desktop;\n";
    EXPECT_EQ(testing::ReadAll(Home(".config/mimeapps.list")), installed);
    EXPECT_TRUE(shell.Install(InstallChoices{}).empty());
    EXPECT_EQ(testing::ReadAll(Home(".config/mimeapps.list")), installed) << "named once";

    // Clear restores the user's file exactly. The refresher has run three times: after each
    // install and after the clear.
    EXPECT_TRUE(shell.Clear().empty());
    EXPECT_EQ(testing::ReadAll(Home(".config/mimeapps.list")), mine);
    EXPECT_EQ(refreshed, std::vector<std::string>(3, Home(".local/share/applications")))
        << "the desktop's cache follows each change";
}

TEST_F(ShellIntegrationTest, AMimeAppsListThatCannotBeReadIsLeftAlone) {
    // A directory in the file's place cannot be read. The association step fails on its own and
    // leaves the directory, and the folder's entry is still written.
    fs::create_directories(Home(".config/mimeapps.list"));  // a folder in the file's place
    const std::vector<std::string> failures = Shell().Install({false, false, true, false});
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("mimeapps.list"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(Home(".config/mimeapps.list")));
    EXPECT_TRUE(fs::exists(Home(".local/share/applications/vellumar-read-folder.desktop")))
        << "the other steps still ran";
}

// A settings folder kept elsewhere and linked in: the file it leads to is changed.
TEST_F(ShellIntegrationTest, ALinkedMimeAppsListIsChangedWhereItLeads) {
    const fs::path real = dir_.Write("dotfiles/mimeapps.list", "[Default Applications]\n");
    fs::create_directories(Home(".config"));
    fs::create_symlink(real, Home(".config/mimeapps.list"));
    // Install writes through the link: the link stays a link, and the file it leads to gains the
    // Added section after its existing line.
    EXPECT_TRUE(Shell().Install({false, false, true, false}).empty());
    EXPECT_TRUE(fs::is_symlink(Home(".config/mimeapps.list")));
    EXPECT_EQ(testing::ReadAll(real.string()),
              "[Default Applications]\n[Added Associations]\n"
              "inode/directory=vellumar-read-folder.desktop;\n");
}

// The real cache program, when the machine has it: file managers read its mimeinfo.cache.
TEST_F(ShellIntegrationTest, TheDesktopsCacheOffersTheEntryForItsTypes) {
    if (std::system("command -v update-desktop-database >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "update-desktop-database is not installed";
    }
    // RunUpdateDesktopDatabase runs on the applications folder after Install and again after
    // Clear, so mimeinfo.cache first gains the entries and then loses them.
    ShellIntegration shell(ShellPlacesFor({home_, "", ""}),
                           EntryTarget{"/usr/bin/vellumar", "vellumar"}, KnownTypes,
                           RunUpdateDesktopDatabase);
    EXPECT_TRUE(shell.Install({false, false, true, true}).empty());
    const std::string cache = testing::ReadAll(Home(".local/share/applications/mimeinfo.cache"));
    EXPECT_NE(cache.find("text/plain=vellumar-read-file.desktop;"), std::string::npos) << cache;
    EXPECT_NE(cache.find("inode/directory=vellumar-read-folder.desktop;"), std::string::npos);
    EXPECT_TRUE(shell.Clear().empty());
    EXPECT_EQ(testing::ReadAll(Home(".local/share/applications/mimeinfo.cache")).find("vellumar"),
              std::string::npos);
}

TEST(DesktopDatabaseTest, RunsTheProgramOnTheFolderAndSaysNothingWhenItIsMissing) {
    testing::TempDir dir;
    const fs::path program =
        dir.Write("bin/update-desktop-database", "#!/bin/sh\necho \"$@\" > \"${0%/*}/args\"\n");
    // owner_all includes execute permission, so the script can run when found on PATH.
    fs::permissions(program, fs::perms::owner_all);
    const std::string failing = dir.Write("failing/update-desktop-database", "#!/bin/sh\nexit 3\n");
    fs::permissions(failing, fs::perms::owner_all);
    {
        testing::ScopedEnv path("PATH", (dir.Path() / "bin").string());
        // An empty result means success, and the fake received -q followed by the folder.
        EXPECT_EQ(RunUpdateDesktopDatabase("/some/applications"), "");
    }
    EXPECT_EQ(testing::ReadAll(dir.Path() / "bin/args"), "-q /some/applications\n");
    {
        testing::ScopedEnv path("PATH", (dir.Path() / "failing").string());
        // A non-zero exit comes back as a failure text.
        EXPECT_NE(RunUpdateDesktopDatabase("/some/applications"), "");
    }
    {
        testing::ScopedEnv path("PATH", (dir.Path() / "empty").string());
        // Nothing is ever written to this folder, so the program is not found on PATH, and that is
        // not reported as a failure.
        EXPECT_EQ(RunUpdateDesktopDatabase("/some/applications"), "") << "not installed";
    }
}

TEST_F(ShellIntegrationTest, AnUnknownHtmlTypeStillGivesTextFilesTheCommand) {
    ShellIntegration shell = Shell(OnlyText);
    // Only the file command is chosen, and with htm unknown its two entries list text/plain alone.
    EXPECT_TRUE(shell.Install({false, false, false, true}).empty());
    for (const char* file : {".local/share/applications/vellumar-read-file.desktop",
                             ".local/share/kio/servicemenus/vellumar-read-file.desktop"}) {
        EXPECT_NE(testing::ReadAll(Home(file)).find("\nMimeType=text/plain;\n"), std::string::npos);
    }
}

TEST_F(ShellIntegrationTest, AFailingStepIsSkippedAndTheOthersStillRun) {
    // The desktop folder is a file, so its launcher cannot be written.
    dir_.Write("Desktop", "not a folder");
    ShellIntegration shell = Shell();
    // The single failure names the desktop launcher's path. The applications launcher and both
    // commands' entries are still written.
    const std::vector<std::string> failures = shell.Install(InstallChoices{});
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("Desktop/Vellumar.desktop"), std::string::npos);
    EXPECT_TRUE(fs::exists(Home(".local/share/applications/Vellumar.desktop")));
    EXPECT_TRUE(fs::exists(Home(".local/share/kio/servicemenus/vellumar-read-file.desktop")));
    EXPECT_TRUE(fs::exists(Home(".local/share/applications/vellumar-read-folder.desktop")));
}

TEST_F(ShellIntegrationTest, AProgramPathThatIsNotUtf8IsToldAndNothingIsWritten) {
    // The program path holds bytes that are not valid UTF-8, and Install refuses before writing
    // any file.
    ShellIntegration shell(ShellPlacesFor({home_, "", ""}),
                           EntryTarget{"/opt/\xb6\xc1\xca\xe9/vellumar", "vellumar"}, KnownTypes);
    const std::vector<std::string> failures = shell.Install(InstallChoices{});
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("not UTF-8"), std::string::npos);
    EXPECT_TRUE(FilesUnder(home_).empty());
}

TEST_F(ShellIntegrationTest, ClearRemovesTheProgramsFolderOnlyWhenItBecomesEmpty) {
    // Clear removes a launcher left in a subfolder of the applications folder, and removes the
    // subfolder too only when nothing else remains in it.
    const std::string programs = Home(".local/share/applications/Tessaly软件");
    dir_.Write(".local/share/applications/Tessaly软件/Vellumar.desktop", "[Desktop Entry]\n");
    EXPECT_TRUE(Shell().Clear().empty());
    EXPECT_FALSE(fs::exists(programs));

    dir_.Write(".local/share/applications/Tessaly软件/Vellumar.desktop", "[Desktop Entry]\n");
    dir_.Write(".local/share/applications/Tessaly软件/Other.desktop", "[Desktop Entry]\n");
    EXPECT_TRUE(Shell().Clear().empty());
    EXPECT_EQ(FilesUnder(home_),
              std::set<std::string>{".local/share/applications/Tessaly软件/Other.desktop"});
}

TEST_F(ShellIntegrationTest, ClearRemovesALinkInAnEntrysPlaceButNotWhatItPointsTo) {
    const fs::path kept = dir_.Write("keep/mine.desktop", "[Desktop Entry]\n");
    fs::create_directories(Home("Desktop"));
    // A link in the desktop launcher's place is removed as a link, and the file it points to
    // stays.
    fs::create_symlink(kept, Home("Desktop/Vellumar.desktop"));
    EXPECT_TRUE(Shell().Clear().empty());
    EXPECT_FALSE(fs::is_symlink(Home("Desktop/Vellumar.desktop")));
    EXPECT_TRUE(fs::exists(kept));
}

}  // namespace
}  // namespace vellumar
