// The same book stored in six encodings shows the same first screen in the explorer's preview and
// in the reading window: the real explorer and the real reading window, driven headless.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "IconvText.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "app/Lifecycle.h"
#include "explorer/UnMain.h"
#include "platform/CodePage.h"
#include "reader/VMBook.h"
#include "reading/BookCommands.h"
#include "reading/UnBook.h"
#include "textconv/TextPreparation.h"
#include "windows/StatusPanels.h"

namespace vellumar {
namespace {

using test::IconvText;
using testing::ScriptedDialogs;
using testing::TempDir;

/// A novel's opening as such books have it: a title, indented paragraphs hard-wrapped at a
/// width of about 30 characters, and blank lines of full-width spaces between them.
std::string Opening() {
    std::string text = "第一章　春天\r\n\r\n";
    for (int paragraph = 1; paragraph <= 12; ++paragraph) {
        text += "　　第" + std::to_string(paragraph) +
                "段：春眠不觉晓，处处闻啼鸟。夜来风雨声，花落知多少。\r\n";
        text += "床前明月光，疑是地上霜。举头望明月，低头思故乡。白日依山尽。\r\n";
        text += "黄河入海流。欲穷千里目，更上一层楼。\r\n";
        text += "　　\r\n";
    }
    return text;
}

struct Form {
    const char* name;       ///< the file's name and the encoding the reading window shows
    const char* iconvName;  ///< how iconv makes it
    std::string mark;       ///< the byte-order mark put before it
};

class SameScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        CodePage::SetRunning(936);
        home = dir.Path().string() + "/data/";
        books = dir.Path().string() + "/books/";
        std::filesystem::create_directories(home);
        std::filesystem::create_directories(books);
    }

    void TearDown() override {
        WaitForPreparation();
        explorer.reset();
    }

    void Start() {
        LoadApplicationState(state, home, "", "/");
        state.general.lastdir = books;
        state.general.bookmax = false;
        explorer = std::make_unique<TFmMain>(state);
        auto window = std::make_unique<TFmBook>(state, *explorer);
        reading = window.get();
        explorer->SetReadingWindow(reading);
        explorer->AdoptReadingWindow(std::move(window));
        explorer->CompleteStartup();
        explorer->resize(1000, 700);
        explorer->show();
    }

    static void WaitForPreparation() {
        const auto& preparation = TextPreparation::Shared();
        for (int round = 0; round < 20000 && preparation->PrepRunning(); ++round) {
            QCoreApplication::processEvents();
            QThread::usleep(500);
        }
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    /// The visible screen as UTF-8, read in the book's own page.
    static std::string Screen(TVMBook& book) {
        book.Book().LayoutPage();
        std::string bytes;
        for (const std::string& line : book.Book().DisplayLines()) {
            bytes += line;
        }
        return book.Encoding().ToUtf8(bytes);
    }

    TempDir dir;
    ScriptedDialogs dialogs;
    std::string home;
    std::string books;
    ApplicationState state;
    std::unique_ptr<TFmMain> explorer;
    TFmBook* reading = nullptr;
};

TEST_F(SameScreenTest, ABookInSixEncodingsShowsTheSameFirstScreenInBothViews) {
    const std::string opening = Opening();
    // GB18030 differs from GBK only by its four-byte forms: its copy ends with one.
    const std::string gb18030Tail = "完。😀\r\n";
    const std::vector<Form> forms = {
        {"GBK", "GBK", ""},
        {"GB18030", "GB18030", ""},
        {"UTF-8", "UTF-8", ""},
        {"UTF-8-BOM", "UTF-8", "\xEF\xBB\xBF"},
        {"UTF-16LE", "UTF-16LE", "\xFF\xFE"},
        {"UTF-16BE", "UTF-16BE", "\xFE\xFF"},
    };
    for (const Form& form : forms) {
        const std::string text =
            std::string(form.name) == "GB18030" ? opening + gb18030Tail : opening;
        const std::string bytes = IconvText(text, form.iconvName);
        ASSERT_FALSE(bytes.empty()) << form.name;
        dir.Write("books/" + std::string(form.name) + ".txt", form.mark + bytes);
    }
    Start();

    std::string firstPreview;
    std::string firstReading;
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        const std::string path = books + form.name + ".txt";
        ASSERT_TRUE(explorer->OpenPath(path, true));
        WaitForPreparation();
        const std::string preview = Screen(explorer->Preview());
        ASSERT_TRUE(explorer->OpenForReading());
        WaitForPreparation();
        const std::string read = Screen(reading->Book());
        EXPECT_EQ(reading->Status().EncodingName().toStdString(), form.name);

        // Both views show the book's text from its start (each wraps it to its own width, so
        // the smaller screen is the start of the larger); the screens of every form agree.
        EXPECT_GT(preview.size(), 200u);
        EXPECT_TRUE(read.starts_with("第一章　春天\r\n")) << read;
        EXPECT_TRUE(preview.size() < read.size() ? read.starts_with(preview)
                                                 : preview.starts_with(read))
            << preview << "\n----\n"
            << read;
        if (firstPreview.empty()) {
            firstPreview = preview;
            firstReading = read;
        }
        EXPECT_EQ(preview, firstPreview);
        EXPECT_EQ(read, firstReading);

        reading->MenuItemClick(kCmdBrowse);
        ASSERT_TRUE(explorer->isVisible());
    }
}

}  // namespace
}  // namespace vellumar
