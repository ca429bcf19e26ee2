/*
 * Exercises the install dialog and the install-only start mode against a temporary home folder.
 * The dialog's check boxes choose which shell entries a ShellIntegration writes when OK is
 * clicked. Button1 on a fresh dialog clears them, Cancel writes nothing, and failed steps reach
 * the user as one error message recorded by the scripted dialogs. RunInstallMode is checked end to
 * end with HOME and the XDG folders pointed into temporary folders, so the launcher's Exec line
 * must name the running test binary.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "TestEnvironment.h"
#include "options/FmInstall.h"
#include "options/InstallMode.h"

namespace vellumar {
namespace {

namespace fs = std::filesystem;

using testing::ScopedEnv;

// Counts only files below root, skipping directories, so a tree of empty folders left behind still
// counts as 0.
int FileCount(const fs::path& root) {
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        count += entry.is_directory() ? 0 : 1;
    }
    return count;
}

class FmInstallTest : public ::testing::Test {
protected:
    ShellIntegration Shell() const {
        // Only the home folder is given, so every place takes its default under it.
        // SystemMimeTypeOf asks the system for each extension's type.
        return ShellIntegration(ShellPlacesFor({home_.Path().string(), "", ""}),
                                EntryTarget{"/usr/bin/vellumar", "vellumar"}, SystemMimeTypeOf);
    }
    std::string Home(const std::string& relative) const {
        return (home_.Path() / relative).string();
    }

    testing::TempDir home_;
    testing::ScriptedDialogs dialogs_;
};

TEST_F(FmInstallTest, OkWritesTheCheckedChoicesAndClearTakesThemAway) {
    TFmInstall dialog(Shell());
    EXPECT_EQ(dialog.windowTitle(), "Vellumar Install Configure");
    EXPECT_EQ(dialog.CheckBox3->text(), "Add Program Icon to Start Menu");
    EXPECT_EQ(dialog.CheckBox4->text(), "Add Program Icon to Desktop");
    // CheckBox4 is the desktop launcher and CheckBox5 the folder command, as the missing Desktop
    // folder and folder entry show.
    dialog.CheckBox4->setChecked(false);
    dialog.CheckBox5->setChecked(false);
    dialog.OKBtn->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(fs::exists(Home(".local/share/applications/Vellumar.desktop")));
    EXPECT_FALSE(fs::exists(Home("Desktop")));
    EXPECT_FALSE(fs::exists(Home(".local/share/applications/vellumar-read-folder.desktop")));
    // The system's own MIME database knows both types.
    EXPECT_NE(testing::ReadAll(Home(".local/share/applications/vellumar-read-file.desktop"))
                  .find("\nMimeType=text/html;text/plain;\n"),
              std::string::npos);
    EXPECT_TRUE(dialogs_.messages.empty());

    // A second dialog over the same home, whose Button1 removes everything the first one wrote,
    // including the associations file.
    TFmInstall again(Shell());
    again.Button1->click();
    EXPECT_EQ(FileCount(home_.Path()), 0);
}

TEST_F(FmInstallTest, CancelWritesNothingAndFailuresAreToldOnce) {
    TFmInstall dialog(Shell());
    dialog.CancelBtn->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(FileCount(home_.Path()), 0);

    // A plain file where the Desktop folder belongs makes the desktop launcher fail. The other
    // steps still run, and the failure arrives as a single message.
    home_.Write("Desktop", "a file where the desktop folder should be");
    TFmInstall failing(Shell());
    failing.OKBtn->click();
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].caption, "Error");
    EXPECT_NE(dialogs_.messages[0].text.find("Desktop/Vellumar.desktop"), std::string::npos);
    EXPECT_TRUE(fs::exists(Home(".local/share/applications/Vellumar.desktop")));
}

TEST_F(FmInstallTest, InstallModeShowsOnlyItsDialogAndTouchesNoDataFile) {
    testing::TempDir data;
    const fs::path dataDir = data.Path() / "vellumar-home";
    ScopedEnv vellumarHome("VELLUMAR_HOME", dataDir.string());
    ScopedEnv home("HOME", home_.Path().string());
    ScopedEnv dataHome("XDG_DATA_HOME", Home("xdg-data"));
    ScopedEnv configHome("XDG_CONFIG_HOME", Home("xdg-config"));

    // Starts at -1, so a runner that is never called fails the count check.
    int windows = -1;
    std::string title;
    // The runner stands in for showing the dialog: it counts the top-level widgets, keeps the
    // title and clicks OK, so install mode finishes without a user.
    const int exitCode = RunInstallMode([&](QDialog& dialog) {
        windows = static_cast<int>(QApplication::topLevelWidgets().size());
        title = dialog.windowTitle().toStdString();
        dialog.findChild<QPushButton*>("OKBtn")->click();
    });
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(title, "Vellumar Install Configure");
    EXPECT_FALSE(fs::exists(dataDir)) << "the data directory is not even chosen";

    const std::string launcher = testing::ReadAll(Home("xdg-data/applications/Vellumar.desktop"));
    // /proc/self/exe resolves to the running binary. That path is expected in Exec, quoted and
    // followed by %f.
    const std::string executable = fs::read_symlink("/proc/self/exe").string();
    EXPECT_NE(launcher.find("\nExec=\"" + executable + "\" %f\n"), std::string::npos) << launcher;
    // The XDG config folder holds no user-dirs.dirs, so the desktop folder defaults to Desktop
    // under HOME, while service menus go under XDG_DATA_HOME.
    EXPECT_TRUE(fs::exists(Home("Desktop/Vellumar.desktop")));
    EXPECT_TRUE(fs::exists(Home("xdg-data/kio/servicemenus/vellumar-read-folder.desktop")));
    // Offered by file managers for the types, without becoming their default.
    const std::string associations = testing::ReadAll(Home("xdg-config/mimeapps.list"));
    EXPECT_NE(associations.find("[Added Associations]\n"), std::string::npos) << associations;
    EXPECT_NE(associations.find("\ntext/plain=vellumar-read-file.desktop;\n"), std::string::npos)
        << associations;
    EXPECT_EQ(associations.find("[Default Applications]"), std::string::npos) << associations;
}

}  // namespace
}  // namespace vellumar
