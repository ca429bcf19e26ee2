/*
 * Tests ExitDialogs, which changes what Dialogs() does while the program closes. Between
 * BeginGathering and FinishGathering, error messages and failed writes are gathered as one line
 * per file and told in a single Error box. Questions still reach the reader during that time.
 * After AnswerUnattended, every question gets its dismissing answer and nothing is shown at all.
 * ScriptedDialogs records whatever is shown.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "ScriptedDialogs.h"
#include "app/ExitDialogs.h"

namespace vellumar {
namespace {

TEST(ExitDialogsTest, RefusedWritesAreGatheredOneLinePerFileAndToldInOneBox) {
    testing::ScriptedDialogs shown;
    ExitDialogs exit;
    Dialogs().Message("Error", "Unable to write to /d/Vellumar.dat", MsgIcon::Error,
                      MsgButtons::Ok);
    ASSERT_EQ(shown.messages.size(), 1u) << "told at once while the program runs";

    exit.BeginGathering();
    // The same file refused again and again, as the writers tell it.
    Dialogs().Message("Error", "Unable to write to /d/Vellumar.dat", MsgIcon::Error,
                      MsgButtons::Ok);
    // These three reports about Vellumar.dat end as one line, carrying the reason from the "cannot
    // write <path>: <reason>" report.
    exit.AddFailedWrite("/d/Vellumar.dat", "cannot write /d/Vellumar.dat: No space left on device");
    exit.AddFailedWrite("/d/Vellumar.dat", "cannot create a temporary file for /d/Vellumar.dat: x");
    // A message that names no file is kept whole as its own line.
    Dialogs().Message("Vellumar", "Write mru ini fail", MsgIcon::None, MsgButtons::Ok);
    Dialogs().Message("Error", "cannot write /d/vmrtags.dat: No space left on device",
                      MsgIcon::Error, MsgButtons::Ok);
    // Permission refusal becomes "read-only, left as it was (<reason>)" rather than the bare
    // reason.
    exit.AddFailedWrite("/d/bookmarks.dat",
                        std::string("cannot write /d/bookmarks.dat: ") + std::strerror(EACCES));
    // A question still reaches the reader.
    shown.messageAnswers.push_back(MsgResult::Yes);
    EXPECT_EQ(Dialogs().Message("Confirm", "Save?", MsgIcon::Warning, MsgButtons::YesNo),
              MsgResult::Yes);
    ASSERT_EQ(shown.messages.size(), 2u);

    const std::vector<std::string> expected = {
        "/d/Vellumar.dat: No space left on device",
        "Write mru ini fail",
        "/d/vmrtags.dat: No space left on device",
        std::string("/d/bookmarks.dat: read-only, left as it was (") + std::strerror(EACCES) + ")",
    };
    EXPECT_EQ(exit.Lines(), expected);
    // The first call shows the gathered lines in one box and returns false. The second call shows
    // nothing and returns true.
    EXPECT_FALSE(exit.FinishGathering());
    ASSERT_EQ(shown.messages.size(), 3u);
    EXPECT_EQ(shown.messages[2].caption, "Error");
    std::string text = "Unable to write to these files:";
    for (const std::string& line : expected) {
        text += "\n" + line;
    }
    EXPECT_EQ(shown.messages[2].text, text);
    EXPECT_TRUE(exit.FinishGathering()) << "told once";
    EXPECT_EQ(shown.messages.size(), 3u);
}

TEST(ExitDialogsTest, UnattendedEveryQuestionGetsItsDismissingAnswerAndNothingIsShown) {
    testing::ScriptedDialogs shown;
    ExitDialogs exit;
    exit.AnswerUnattended();
    struct Case {
        MsgButtons buttons;
        MsgResult answer;
    };
    // Each button set is paired with its dismissing answer: Ok for Ok alone, Cancel when Cancel is
    // offered, and No for Yes/No.
    for (const Case& c :
         {Case{MsgButtons::Ok, MsgResult::Ok}, Case{MsgButtons::OkCancel, MsgResult::Cancel},
          Case{MsgButtons::YesNo, MsgResult::No},
          Case{MsgButtons::YesNoCancel, MsgResult::Cancel}}) {
        EXPECT_EQ(Dialogs().Message("Confirm", "?", MsgIcon::Question, c.buttons), c.answer);
    }
    // A text prompt gives no text.
    EXPECT_EQ(Dialogs().AskText("Name", "Name:", "x", false), std::nullopt);
    exit.BeginGathering();
    exit.AddFailedWrite("/d/Vellumar.dat", "cannot write /d/Vellumar.dat: No space left on device");
    // Failures still make FinishGathering return false even though no box appears.
    EXPECT_FALSE(exit.FinishGathering());
    EXPECT_TRUE(shown.messages.empty());
    EXPECT_TRUE(shown.prompts.empty());
}

}  // namespace
}  // namespace vellumar
