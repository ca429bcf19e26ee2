#include <gtest/gtest.h>

#include <QWidget>

#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "app/Lifecycle.h"
#include "app/WindowStartup.h"

namespace vellumar {
namespace {

TEST(WindowStartupTest, TheLastBookComesFirstOnlyWhenTheReadingWindowWasInFront) {
    struct Case {
        bool mainexit;
        const char* lastfile;
        const char* expected;
    };
    const Case cases[] = {
        {false, "/books/a.txt", "/books/a.txt"},
        {true, "/books/a.txt", ""},
        // A command-line file that does not exist leaves nothing to open.
        {false, "", ""},
        {true, "", ""},
    };
    for (const Case& c : cases) {
        ApplicationState state;
        state.general.mainexit = c.mainexit;
        state.general.lastfile = c.lastfile;
        state.commandLinePath = "/books";
        EXPECT_EQ(FirstBookPath(state), c.expected) << c.mainexit << " " << c.lastfile;
    }
}

TEST(WindowStartupTest, ALastBookThatIsGoneIsReportedOnceAndNotTriedAgain) {
    testing::TempDir dir;
    testing::ScriptedDialogs dialogs;
    std::string home = dir.Path().string() + "/";
    std::string gone = home + "gone.txt";
    dir.Write("Vellumar.dat", "[general]\nlastfile=" + gone + "\nmainexit=0\n");
    ApplicationState state;
    LoadApplicationState(state, home, "", "/");

    std::unique_ptr<QWidget> window = StartWindows(state);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].text.find(gone), std::string::npos);
    EXPECT_TRUE(window) << "the default book opens instead";
    EXPECT_TRUE(state.general.mainexit);
    window.reset();
    EXPECT_TRUE(SaveApplicationState(state));
    EXPECT_NE(testing::ReadAll(dir.Path() / "Vellumar.dat").find("mainexit=1\n"),
              std::string::npos);
}

TEST(WindowStartupTest, ABookNamedOnTheCommandLineThatDoesNotExistIsReported) {
    testing::TempDir dir;
    testing::ScriptedDialogs dialogs;
    std::string home = dir.Path().string() + "/";
    std::string missing = home + "missing.txt";
    ApplicationState state;
    LoadApplicationState(state, home, missing, "/");

    std::unique_ptr<QWidget> window = StartWindows(state);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, "Information");
    EXPECT_EQ(dialogs.messages[0].text, "File " + missing + " not found!");
    EXPECT_TRUE(window) << "the default book opens instead";
    EXPECT_TRUE(state.general.mainexit);
}

}  // namespace
}  // namespace vellumar
