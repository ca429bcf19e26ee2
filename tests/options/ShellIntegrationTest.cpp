#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "TempDir.h"
#include "options/ShellIntegration.h"

namespace vellumar {
namespace {

namespace fs = std::filesystem;

std::string KnownTypes(std::string_view extension) {
    if (extension == "txt") {
        return "text/plain";
    }
    return extension == "htm" ? "text/html" : "";
}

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

bool Executable(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && (info.st_mode & S_IXUSR) != 0;
}

bool ValidatorAccepts(const std::string& path) {
    if (std::system("command -v desktop-file-validate >/dev/null 2>&1") != 0) {
        return true;
    }
    return std::system(("desktop-file-validate '" + path + "'").c_str()) == 0;
}

class ShellIntegrationTest : public ::testing::Test {
protected:
    ShellIntegration Shell(MimeTypeOf mimeTypeOf = KnownTypes) const {
        return ShellIntegration(ShellPlacesFor({home_, "", ""}),
                                EntryTarget{"/opt/My Books/vellumar", "vellumar"},
                                std::move(mimeTypeOf));
    }
    std::string Home(const std::string& relative) const { return home_ + "/" + relative; }

    testing::TempDir dir_;
    std::string home_ = dir_.Path().string();
};

TEST_F(ShellIntegrationTest, PlacesFollowTheUsersXdgFolders) {
    dir_.Write("config/user-dirs.dirs",
               "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    dir_.Write("abs/user-dirs.dirs", "XDG_DESKTOP_DIR=\"/srv/desk\"\n");
    struct Case {
        ShellEnvironment environment;
        ShellPlaces places;
    };
    const Case cases[] = {
        {{"/h", "", ""},
         {"/h/.local/share/applications", "/h/Desktop", "/h/.local/share/kio/servicemenus"}},
        {{"/h", "relative", "relative"},
         {"/h/.local/share/applications", "/h/Desktop", "/h/.local/share/kio/servicemenus"}},
        {{"/h", "/data", Home("config")},
         {"/data/applications", "/h/Schreibtisch", "/data/kio/servicemenus"}},
        {{"/h", "", Home("abs")},
         {"/h/.local/share/applications", "/srv/desk", "/h/.local/share/kio/servicemenus"}},
    };
    for (const Case& c : cases) {
        ShellPlaces places = ShellPlacesFor(c.environment);
        EXPECT_EQ(places.applications, c.places.applications);
        EXPECT_EQ(places.desktop, c.places.desktop);
        EXPECT_EQ(places.serviceMenus, c.places.serviceMenus);
    }
}

TEST_F(ShellIntegrationTest, InstallWritesValidEntriesAndClearLeavesNothing) {
    ShellIntegration shell = Shell();
    EXPECT_TRUE(shell.Install(InstallChoices{}).empty());
    EXPECT_EQ(FilesUnder(home_), (std::set<std::string>{
                                     ".local/share/applications/Vellumar.desktop",
                                     ".local/share/applications/vellumar-read-file.desktop",
                                     ".local/share/applications/vellumar-read-folder.desktop",
                                     ".local/share/kio/servicemenus/vellumar-read-file.desktop",
                                     ".local/share/kio/servicemenus/vellumar-read-folder.desktop",
                                     "Desktop/Vellumar.desktop",
                                 }));
    for (const std::string& file : FilesUnder(home_)) {
        const std::string path = Home(file);
        const std::string text = testing::ReadAll(path);
        EXPECT_NE(text.find("\nExec=\"/opt/My Books/vellumar\" %f\n"), std::string::npos) << file;
        if (file.find("servicemenus") == std::string::npos) {
            EXPECT_TRUE(ValidatorAccepts(path)) << file;
        }
    }
    EXPECT_NE(testing::ReadAll(Home(".local/share/applications/vellumar-read-folder.desktop"))
                  .find("\nMimeType=inode/directory;\n"),
              std::string::npos);
    EXPECT_NE(testing::ReadAll(Home(".local/share/kio/servicemenus/vellumar-read-file.desktop"))
                  .find("\nMimeType=text/html;text/plain;\n"),
              std::string::npos);
    // Desktops run launchers and service menus only when they are executable.
    EXPECT_TRUE(Executable(Home("Desktop/Vellumar.desktop")));
    EXPECT_TRUE(Executable(Home(".local/share/kio/servicemenus/vellumar-read-folder.desktop")));

    EXPECT_TRUE(shell.Clear().empty());
    EXPECT_TRUE(FilesUnder(home_).empty());
}

TEST_F(ShellIntegrationTest, EachChoiceWritesOnlyItsOwnEntries) {
    struct Case {
        InstallChoices choices;
        MimeTypeOf types;
        std::set<std::string> files;
    };
    const Case cases[] = {
        {{true, false, false, false}, KnownTypes, {".local/share/applications/Vellumar.desktop"}},
        {{false, true, false, false}, KnownTypes, {"Desktop/Vellumar.desktop"}},
        {{false, false, true, false},
         KnownTypes,
         {".local/share/applications/vellumar-read-folder.desktop",
          ".local/share/kio/servicemenus/vellumar-read-folder.desktop"}},
        // No type for the system: nothing to offer the command for.
        {{false, false, false, true}, [](std::string_view) { return std::string(); }, {}},
        {{false, false, false, false}, KnownTypes, {}},
    };
    for (const Case& c : cases) {
        testing::TempDir home;
        ShellIntegration shell(ShellPlacesFor({home.Path().string(), "", ""}),
                               EntryTarget{"/usr/bin/vellumar", "vellumar"}, c.types);
        EXPECT_TRUE(shell.Install(c.choices).empty());
        EXPECT_EQ(FilesUnder(home.Path()), c.files);
    }
}

TEST_F(ShellIntegrationTest, AnUnknownHtmlTypeStillGivesTextFilesTheCommand) {
    ShellIntegration shell = Shell(OnlyText);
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
    const std::vector<std::string> failures = shell.Install(InstallChoices{});
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("Desktop/Vellumar.desktop"), std::string::npos);
    EXPECT_TRUE(fs::exists(Home(".local/share/applications/Vellumar.desktop")));
    EXPECT_TRUE(fs::exists(Home(".local/share/kio/servicemenus/vellumar-read-file.desktop")));
    EXPECT_TRUE(fs::exists(Home(".local/share/applications/vellumar-read-folder.desktop")));
}

TEST_F(ShellIntegrationTest, AProgramPathThatIsNotUtf8IsToldAndNothingIsWritten) {
    ShellIntegration shell(ShellPlacesFor({home_, "", ""}),
                           EntryTarget{"/opt/\xb6\xc1\xca\xe9/vellumar", "vellumar"}, KnownTypes);
    const std::vector<std::string> failures = shell.Install(InstallChoices{});
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("not UTF-8"), std::string::npos);
    EXPECT_TRUE(FilesUnder(home_).empty());
}

TEST_F(ShellIntegrationTest, ClearRemovesTheProgramsFolderOnlyWhenItBecomesEmpty) {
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
    fs::create_symlink(kept, Home("Desktop/Vellumar.desktop"));
    EXPECT_TRUE(Shell().Clear().empty());
    EXPECT_FALSE(fs::is_symlink(Home("Desktop/Vellumar.desktop")));
    EXPECT_TRUE(fs::exists(kept));
}

}  // namespace
}  // namespace vellumar
