// A file whose name has no file-type row (a README, a .log) is read as a plain text book when
// its bytes are text, whichever way it is opened; any other such file is refused with a message.
// The real explorer and reading window, their dialogs answered by the test.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "BothWindows.h"
#include "browser/LsFileListView25.h"
#include "explorer/UnMain.h"
#include "reader/VMBook.h"
#include "reading/BookCommands.h"
#include "reading/BookDialogs.h"
#include "reading/UnBook.h"

namespace vellumar {
namespace {

// The open dialog answers with the file the test names.
class OpenAnswers final : public IBookDialogs {
public:
    std::optional<std::string> ChooseOpenFile(QWidget*, const QStringList&,
                                              const std::string&) override {
        return answer;
    }
    std::optional<std::string> ChooseSaveFile(QWidget*, const std::string&) override {
        return std::nullopt;
    }
    bool RunGoPage(TFmGoPage&) override { return false; }
    bool RunEditSel(TFmEditSel&) override { return false; }
    bool OpenExternally(const std::string&) override { return false; }

    std::optional<std::string> answer;
};

class OpenTextFilesTest : public testing::BothWindows {
protected:
    void SetUp() override {
        readme = dir.Write("books/README", "About this folder\r\nread me first\r\n").string();
        log = dir.Write("books/run.log", "started\r\nstopped\r\n").string();
        text = dir.Write("books/notes.text", "a note\r\n").string();
        binary = dir.Write("books/data.bin", std::string("\x7F"
                                                         "ELF\x02\x01\x01\0\0\0",
                                                         10) +
                                                 std::string(500, '\0'))
                     .string();
    }

    /// Starts the windows as `vellumar ARGUMENT` does.
    void Start(const std::string& argument) { StartWith(argument, &bookDialogs); }

    static std::string Text(TVMBook& book) { return book.Lines().Text(); }

    std::string NotText(const std::string& path) const { return path + " is not a text file."; }

    OpenAnswers bookDialogs;
    std::string readme;
    std::string log;
    std::string text;
    std::string binary;
};

TEST_F(OpenTextFilesTest, FromTheCommandLineAndTheOpenDialog) {
    Start(readme);
    ASSERT_TRUE(state.readingActive);
    EXPECT_EQ(explorer->CurrentFile(), readme);
    EXPECT_EQ(Text(reading->Book()), "About this folder\r\nread me first\r\n");

    for (const std::string& file : {log, text}) {
        bookDialogs.answer = file;
        reading->MenuItemClick(kCmdOpenFile);
        WaitForPreparation();
        EXPECT_EQ(reading->Book().Title(), file);
        EXPECT_EQ(reading->Recent().Entries().front(), file);
    }
    EXPECT_EQ(Text(reading->Book()), "a note\r\n");
    EXPECT_TRUE(dialogs.messages.empty());

    bookDialogs.answer = binary;
    reading->MenuItemClick(kCmdOpenFile);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, NotText(binary));
    EXPECT_EQ(reading->Book().Title(), text);  // the book read before stays
}

TEST_F(OpenTextFilesTest, FromTheListWhenItsMaskShowsThem) {
    Start(books);
    ASSERT_FALSE(state.readingActive);
    explorer->FileList().SetMask(QStringLiteral("*.*"));
    for (const std::string& file : {readme, log, binary}) {
        SCOPED_TRACE(file);
        const bool isText = file != binary;
        // Selects it in the list and previews it when it is text; a preview tells nothing.
        EXPECT_EQ(explorer->OpenPath(file, false), isText);
        WaitForPreparation();
        EXPECT_EQ(explorer->FileList().State().Entries().size(), 5u);  // "..", the four files
        EXPECT_EQ(explorer->CurrentFile() == file, isText);
        if (isText) {
            EXPECT_EQ(Text(explorer->Preview()), testing::ReadAll(file));
        }
        EXPECT_TRUE(dialogs.messages.empty());

        EXPECT_EQ(explorer->OpenForReading(), isText);
        WaitForPreparation();
        if (isText) {
            EXPECT_EQ(reading->Book().Title(), file);
            reading->MenuItemClick(kCmdBrowse);
        } else {
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.messages[0].text, NotText(binary));
        }
    }
}

}  // namespace
}  // namespace vellumar
