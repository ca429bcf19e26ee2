/*
 * Tests the options dialog model against a real settings file in a temporary folder. Each test
 * starts a run through LoadApplicationState, builds a CfgModel on the shared ApplicationState and
 * a recording host, and drives it only through the model's methods. It then checks the scheme
 * list, the in-memory settings, the state fields and the order of host calls. Scripted dialogs
 * feed answers to prompts and confirmations in turn and record every message shown. Read looks at
 * the in-memory file, while Finish gives the text written to disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "OptionsFakes.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "app/Lifecycle.h"
#include "options/CfgModel.h"

namespace vellumar {
namespace {

namespace fs = std::filesystem;

// Keeps the order Schemes() returns, so a test can compare the whole list with one vector.
std::vector<std::string> Names(const CfgModel& model) {
    std::vector<std::string> names;
    for (const SchemeEntry& entry : model.Schemes()) {
        names.push_back(entry.name);
    }
    return names;
}

class CfgModelTest : public ::testing::Test {
protected:
    /// Starts a run on the data folder as the program does, and the dialog's model on it.
    CfgModel& Start() {
        // Start may run twice in one test, as the Default/last-scheme test does, to begin a fresh
        // run on a rewritten file; the assignment below then replaces the earlier model.
        LoadApplicationState(state_, Home(), "", Home());
        model_ = std::make_unique<CfgModel>(state_, host_);
        model_->Load();
        return *model_;
    }
    /// Ends the run: everything in memory reaches the settings file.
    std::string Finish() {
        // The model goes before the state is written; the association test finds filemask and
        // filetypeused in the returned text only after this order.
        model_.reset();
        SaveApplicationState(state_);
        return testing::ReadAll(Home() + "Vellumar.dat");
    }
    // The trailing slash lets file names be appended directly, as Finish does with Vellumar.dat.
    std::string Home() const { return dir_.Path().string() + "/"; }
    std::string Read(const std::string& section, const std::string& key) const {
        // The "<missing>" fallback lets a test tell an absent key from an empty value.
        return state_.settings->File().ReadString(section, key, "<missing>");
    }
    // Must run before Start, or the run loads whatever the folder held before.
    void Write(const std::string& settings) const { dir_.Write("Vellumar.dat", settings); }

    testing::TempDir dir_;
    testing::ScriptedDialogs dialogs_;
    testing::RecordingOptionsHost host_;
    ApplicationState state_;
    std::unique_ptr<CfgModel> model_;
};

// An empty folder yields one scheme written straight to face0; colours are stored as decimal text,
// so 11206655 appears both as the string and as the form's int.
TEST_F(CfgModelTest, ANewSettingsFileShowsOneDefaultSchemeSavedAsFace0) {
    CfgModel& model = Start();
    EXPECT_EQ(Names(model), std::vector<std::string>{"Default"});
    EXPECT_EQ(model.SelectedIndex(), 0);
    EXPECT_EQ(Read("face0", "facename"), "Default");
    EXPECT_EQ(Read("face0", "papercolor"), "11206655");
    EXPECT_EQ(model.Form().paperColor, 11206655);
}

// "DEFAULT" collides with "Default" regardless of case, so the model shows one error and prompts
// again; "Night" then lands in face1 and becomes both the selection and general.face.
TEST_F(CfgModelTest, SaveAsRefusesATakenNameInAnyCaseThenAddsTheNextSection) {
    CfgModel& model = Start();
    dialogs_.textAnswers = {"DEFAULT", "Night"};
    ASSERT_TRUE(model.SaveSchemeAs());
    EXPECT_EQ(dialogs_.prompts.size(), 2u);
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text, "Config schema name already exist!");
    EXPECT_EQ(dialogs_.messages[0].caption, "Error");
    EXPECT_EQ(Names(model), (std::vector<std::string>{"Default", "Night"}));
    EXPECT_EQ(model.SelectedIndex(), 1);
    EXPECT_EQ(state_.general.face, 1);
    EXPECT_EQ(Read("face1", "facename"), "Night");

    // A nullopt answer stands for a cancelled prompt: nothing is added and the call returns false.
    dialogs_.textAnswers = {std::nullopt};
    EXPECT_FALSE(model.SaveSchemeAs());
    EXPECT_EQ(model.Schemes().size(), 2u);
}

// Save As copies the values in force (11206655), not the unapplied form edit 255, which stays in
// the form until Apply writes it into the new current scheme face1.
TEST_F(CfgModelTest, SaveAsStoresTheAppliedValuesAndKeepsUnappliedEditsForApply) {
    CfgModel& model = Start();
    model.Form().paperColor = 255;
    dialogs_.textAnswers = {"Red"};
    ASSERT_TRUE(model.SaveSchemeAs());
    EXPECT_EQ(Read("face1", "papercolor"), "11206655");
    EXPECT_EQ(model.Form().paperColor, 255);
    ASSERT_TRUE(model.Apply());
    // The expected text also fixes the key order inside a section: facename, linecolor,
    // papercolor.
    const std::string settings = Finish();
    EXPECT_NE(settings.find("[face1]\nfacename=Red\nlinecolor=0\npapercolor=255\n"),
              std::string::npos)
        << settings;
    EXPECT_NE(settings.find("[face0]\nfacename=Default\nlinecolor=0\npapercolor=11206655\n"),
              std::string::npos);
}

// Night is applied with marginTop 77 before Sepia is saved, so Sepia inherits 77; that is how
// margintop 77 in face1 later proves Sepia moved down.
TEST_F(CfgModelTest, DeletingTheMiddleSchemeMovesTheLastDownAndAppliesTheFirst) {
    CfgModel& model = Start();
    dialogs_.textAnswers = {"Night", "Sepia"};
    ASSERT_TRUE(model.SaveSchemeAs());
    model.Form().marginTop = 77;
    ASSERT_TRUE(model.Apply());
    ASSERT_TRUE(model.SaveSchemeAs());
    model.SelectScheme(1);
    EXPECT_EQ(model.Form().marginTop, 77) << "Night as stored by Apply";

    // The first confirmation is cancelled and deletes nothing; the second is accepted.
    dialogs_.messageAnswers = {MsgResult::Cancel, MsgResult::Ok};
    EXPECT_FALSE(model.DeleteScheme());
    EXPECT_EQ(model.Schemes().size(), 3u);
    host_.calls.clear();
    ASSERT_TRUE(model.DeleteScheme());
    EXPECT_EQ(dialogs_.messages.back().text, "Really want to delete current scheme?");
    EXPECT_EQ(dialogs_.messages.back().caption, "Confirm");
    EXPECT_EQ(Names(model), (std::vector<std::string>{"Default", "Sepia"}));
    // Sepia moves from face2 into face1 and face2 is removed, so section numbers stay contiguous.
    EXPECT_EQ(Read("face1", "facename"), "Sepia");
    EXPECT_EQ(Read("face1", "margintop"), "77");
    EXPECT_FALSE(state_.settings->File().SectionExists("face2"));
    EXPECT_EQ(model.SelectedIndex(), 0);
    EXPECT_EQ(state_.general.face, 0);
    EXPECT_EQ(model.ConfirmedScheme(), 0);
    // Only ApplyAppearance runs, because Default is applied again after the delete.
    EXPECT_EQ(host_.calls, std::vector<std::string>{"ApplyAppearance"});
}

// Schemes are ordered by section number, not by where a section sits in the file.
TEST_F(CfgModelTest, SchemesAreAddressedByTheirSectionNotTheirPlaceInTheFile) {
    // Sections out of order, as a hand-edited file may have them.
    Write(
        "[face2]\nfacename=Sepia\n[general]\nface=0\n[face0]\nfacename=Default\n"
        "[face1]\nfacename=Night\nmargintop=12\n");
    CfgModel& model = Start();
    EXPECT_EQ(Names(model), (std::vector<std::string>{"Default", "Night", "Sepia"}));
    model.SelectScheme(1);
    EXPECT_EQ(model.ShownScheme(), 1);
    EXPECT_EQ(model.Form().marginTop, 12);

    // Deleting the last section needs no move; the next Save As below reuses face2.
    model.SelectScheme(2);
    dialogs_.messageAnswers = {MsgResult::Ok};
    ASSERT_TRUE(model.DeleteScheme());
    EXPECT_EQ(Names(model), (std::vector<std::string>{"Default", "Night"}));
    EXPECT_EQ(Read("face1", "facename"), "Night");
    EXPECT_FALSE(state_.settings->File().SectionExists("face2"));

    // Save As after the delete takes the next free section, named as shown.
    dialogs_.textAnswers = {"Paper"};
    ASSERT_TRUE(model.SaveSchemeAs());
    EXPECT_EQ(Read("face2", "facename"), "Paper");
    EXPECT_EQ(Names(model).back(), "Paper");
}

// Only the exact spelling "Default" is protected, so the lowercase "default" in face0 can be
// deleted.
TEST_F(CfgModelTest, OnlyTheSchemeNamedExactlyDefaultAndTheLastSchemeAreKept) {
    Write("[face0]\nfacename=default\n[face1]\nfacename=Default\n");
    CfgModel& model = Start();
    model.SelectScheme(1);
    EXPECT_FALSE(model.DeleteScheme());
    EXPECT_EQ(dialogs_.messages.back().text, "Default scheme cannot be deleted!");

    model.SelectScheme(0);
    dialogs_.messageAnswers = {MsgResult::Ok};
    ASSERT_TRUE(model.DeleteScheme());
    EXPECT_EQ(Names(model), std::vector<std::string>{"Default"});

    // A second run on a new single-scheme file checks the last-scheme refusal separately.
    Write("[face0]\nfacename=Only\n");
    CfgModel& single = Start();
    EXPECT_FALSE(single.DeleteScheme());
    EXPECT_EQ(dialogs_.messages.back().text, "Last scheme cannot be deleted!");
}

// Cancel drops scheme selection and form edits alike; the later Apply then applies scheme 0 with
// its loaded values (marginleft 30, SpeedTime 1200), not the cancelled 99 and 5.
TEST_F(CfgModelTest, CancelShowsTheSettingsInForceSoALaterOkAppliesNoCancelledEdit) {
    dir_.Write("Vellumar.dat", "[face0]\nfacename=Default\n[face1]\nfacename=Night\n");
    CfgModel& model = Start();
    const CfgForm inForce = model.Form();
    model.SelectScheme(1);
    model.Form().marginLeft = 99;
    model.Form().autoSort = !model.Form().autoSort;
    model.Form().speedTime = 5;
    model.Cancel();
    EXPECT_EQ(model.Form(), inForce);
    EXPECT_EQ(model.SelectedIndex(), 0);

    ASSERT_TRUE(model.Apply());
    EXPECT_EQ(state_.appearance.scheme.marginleft, 30);
    EXPECT_EQ(state_.general.SpeedTime, 1200);
    EXPECT_EQ(state_.general.face, 0);
    EXPECT_EQ(host_.calls, std::vector<std::string>{"ApplyAppearance"});

    // Choosing another scheme and applying keeps it.
    model.SelectScheme(1);
    ASSERT_TRUE(model.Apply());
    model.Cancel();
    EXPECT_EQ(model.SelectedIndex(), 1);
    EXPECT_EQ(state_.general.face, 1);
    EXPECT_EQ(state_.appearance.scheme.facename, "Night");
}

// Colour edits only restyle; autoSort and margin edits need the text prepared again, which first
// asks the host about the modified book. A "no" answer aborts the whole Apply and leaves autosort
// true and margintop 45.
TEST_F(CfgModelTest, ATextSwitchAsksAboutTheEditedBookAndPreparesTheTextAgain) {
    CfgModel& model = Start();
    model.Form().lineColor = 255;
    model.Form().textFont.color = 65280;
    ASSERT_TRUE(model.Apply());
    EXPECT_EQ(host_.calls, std::vector<std::string>{"ApplyAppearance"}) << "colours only";
    EXPECT_EQ(state_.appearance.textFont.color, 65280);

    host_.calls.clear();
    host_.saveModifiedAnswer = false;
    model.Form().autoSort = false;
    model.Form().marginTop = 60;
    EXPECT_FALSE(model.Apply());
    EXPECT_EQ(host_.calls, std::vector<std::string>{"QuerySaveModified"});
    EXPECT_TRUE(state_.general.autosort);
    EXPECT_EQ(state_.appearance.scheme.margintop, 45) << "nothing applied after a cancel";

    host_.calls.clear();
    host_.saveModifiedAnswer = true;
    ASSERT_TRUE(model.Apply());
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"QuerySaveModified", "PrepareTextAgain",
                                                     "ApplyAppearance"}));
    EXPECT_FALSE(state_.general.autosort);
    EXPECT_EQ(state_.appearance.scheme.margintop, 60);
}

// An empty filemask leaves just the three built-in rows txt, htm and html, so indexes below are
// 0..2 built-in, then doc 3 and nfo 4.
TEST_F(CfgModelTest, AssociationsAreCheckedAndReachTheSettingsAtExit) {
    // Settings of their own without user rows (new settings start with an EPUB row).
    Write("[general]\nfilemask=\n");
    CfgModel& model = Start();
    struct Case {
        std::string extension;
        std::string refusal;
    };
    const Case refused[] = {
        {"", "Please input file extension!"},
        {"TXT", "File extension already exist!"},
        {"a;b", "File extension cannot contain \";\" or \"|\"!"},
        {"a|b", "File extension cannot contain \";\" or \"|\"!"},
    };
    // Each refused extension must show its own message, and none may add a row.
    for (const Case& c : refused) {
        EXPECT_FALSE(model.AddAssociation(c.extension, "TXT - Text File")) << c.extension;
        EXPECT_EQ(dialogs_.messages.back().text, c.refusal) << c.extension;
    }
    EXPECT_EQ(model.FileTypes().Rows().size(), 3u);

    EXPECT_TRUE(model.AddAssociation("doc", "TXT - Text File"));
    EXPECT_TRUE(model.AddAssociation("nfo", "TXT - Text File"));
    // Row 1 is the built-in htm row: it can be toggled but not deleted, while row 0 (txt) cannot
    // even be toggled.
    EXPECT_FALSE(model.DeleteAssociation(1));
    EXPECT_EQ(dialogs_.messages.back().text, "Current type cannot be deleted!");
    EXPECT_FALSE(model.ToggleAssociation(0));
    EXPECT_TRUE(model.ToggleAssociation(1));
    EXPECT_TRUE(model.ToggleAssociation(3));
    // With htm and doc switched off, only html and nfo remain in the mask.
    EXPECT_EQ(model.FileTypes().AssociationMask(), ";*.html;*.nfo");

    const std::string settings = Finish();
    EXPECT_NE(settings.find("\nfilemask=doc;TXT - Text File;nfo;TXT - Text File;\n"),
              std::string::npos)
        << settings;
    // filetypeused begins at the htm row: htm 0, html 1, doc 0, nfo 1.
    EXPECT_NE(settings.find("\nfiletypeused=0101\n"), std::string::npos) << settings;
}

// The archive folder holds a nested link to an outside folder and a top-level link to an outside
// file. After clearing, the folder must still exist, be empty with owner-only permissions, and the
// outside file must keep its contents, so neither link was followed.
TEST_F(CfgModelTest, ClearHistoryEmptiesTheListAndTheArchiveFolderWithoutFollowingLinks) {
    Write("[mru]\nfilecnt=1\nfile0=/books/a.txt\n");
    const fs::path archive = dir_.Path() / "LsFile";
    const fs::path outside = dir_.Write("outside/keep.txt", "mine");
    dir_.Write("LsFile/TmpFiles.dat", "a.zip?x\r\n");
    dir_.Write("LsFile/sub/deeper/x.txt", "copy");
    fs::create_directory_symlink(outside.parent_path(), archive / "sub" / "link-to-folder");
    fs::create_symlink(outside, archive / "link-to-file");
    host_.archiveFolder = archive.string();

    CfgModel& model = Start();
    model.ClearHistory();
    EXPECT_FALSE(state_.settings->File().SectionExists("mru"));
    EXPECT_TRUE(fs::is_directory(archive));
    EXPECT_TRUE(fs::is_empty(archive));
    EXPECT_EQ((fs::status(archive).permissions() & fs::perms::all), fs::perms::owner_all);
    EXPECT_EQ(testing::ReadAll(outside), "mine");
    // The recent-file list reloads before the extracted files are forgotten.
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"ReloadRecentFiles", "ForgetExtractedFiles"}));
    EXPECT_TRUE(dialogs_.messages.empty());
}

// When the archive path is itself a directory link, the target's contents stay and one Error
// message reports it instead.
TEST_F(CfgModelTest, ClearHistoryLeavesAnArchiveFolderThatIsALinkAlone) {
    const fs::path elsewhere = dir_.Write("elsewhere/precious.txt", "keep");
    const fs::path archive = dir_.Path() / "LsFile";
    fs::create_directory_symlink(elsewhere.parent_path(), archive);
    host_.archiveFolder = archive.string();

    CfgModel& model = Start();
    model.ClearHistory();
    EXPECT_EQ(testing::ReadAll(elsewhere), "keep");
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].caption, "Error");
    EXPECT_NE(dialogs_.messages[0].text.find("not a folder of yours"), std::string::npos);
}

}  // namespace
}  // namespace vellumar
