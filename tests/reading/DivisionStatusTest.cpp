// The reading window's status bar counts pages and times a load only from the division of the
// whole book: neither a division of the text shown before, which may end while the load runs,
// nor one stopped along the way (a new size divides again) shows either. The real explorer loads
// the book into the real reading window.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "app/Lifecycle.h"
#include "explorer/UnMain.h"
#include "platform/CodePage.h"
#include "reader/VMBook.h"
#include "reading/UnBook.h"
#include "windows/StatusPanels.h"

namespace vellumar {
namespace {

using testing::ScriptedDialogs;
using testing::TempDir;

/// A book of some megabytes, so that its division is still under way when the size changes.
std::string LargeGbkBook() {
    // 春眠不觉晓，处处闻啼鸟。夜来风雨声，花落知多少。
    const std::string line =
        "\xB4\xBA\xC3\xDF\xB2\xBB\xBE\xF5\xCF\xFE\xA3\xAC\xB4\xA6\xB4\xA6\xCE\xC5\xCC\xE4\xC4\xF1"
        "\xA1\xA3\xD2\xB9\xC0\xB4\xB7\xE7\xD3\xEA\xC9\xF9\xA3\xAC\xBB\xA8\xC2\xE4\xD6\xAA\xB6\xE0"
        "\xC9\xD9\xA1\xA3";
    std::string text;
    while (text.size() < 6'000'000) {
        for (int i = 0; i < 6; ++i) {
            text += line;
        }
        text += "\r\n";
    }
    return text;
}

/// What the status bar showed when a division's end was announced.
struct Seen {
    QString total;
    bool gauge = false;
    /// Another division was running, or lines were still coming.
    bool partial = false;
};

class DivisionStatusTest : public ::testing::Test {
protected:
    void SetUp() override {
        CodePage::SetRunning(936);
        home = dir.Path().string() + "/data/";
        books = dir.Path().string() + "/books/";
        std::filesystem::create_directories(home);
        std::filesystem::create_directories(books);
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

    TempDir dir;
    ScriptedDialogs dialogs;
    std::string home;
    std::string books;
    ApplicationState state;
    std::unique_ptr<TFmMain> explorer;
    TFmBook* reading = nullptr;
};

TEST_F(DivisionStatusTest, DivisionsBeforeTheWholeBooksShowNeitherAPageCountNorALoadTime) {
    dir.Write("books/large.txt", LargeGbkBook());
    Start();
    ASSERT_TRUE(explorer->OpenPath(books + "large.txt", true));
    TVMBook& book = reading->Book();
    StatusPanels& status = reading->Status();

    QEventLoop loaded;
    std::vector<Seen> seen;
    bool opened = false;
    bool narrowed = false;
    QObject::connect(&book, &TVMBook::divPages, &loaded, [&] {
        if (!opened) {
            return;
        }
        // Divisions of the text shown before end during the load too.
        const bool last = narrowed && !book.Book().Dividing() && !book.Loading();
        seen.push_back({status.Text(6), status.GaugeRunning(), !last});
        if (last) {
            loaded.quit();
        }
    });
    // Once the first lines are in and their division runs, a narrower book stops it and
    // divides again.
    QObject::connect(&book, &TVMBook::changed, &loaded, [&] {
        if (!narrowed && book.Book().Dividing()) {
            narrowed = true;
            book.resize(book.width() - 80, book.height());
        }
    });
    QTimer::singleShot(60000, &loaded, &QEventLoop::quit);
    opened = true;
    ASSERT_TRUE(explorer->OpenForReading());
    loaded.exec();

    ASSERT_TRUE(narrowed);
    ASSERT_FALSE(book.Book().Dividing());
    const QString total = QStringLiteral("Tot Pages:%1").arg(book.Book().PageCount() * 2);
    EXPECT_EQ(status.Text(6), total);
    EXPECT_FALSE(status.GaugeRunning());
    EXPECT_TRUE(status.Text(5).endsWith(QStringLiteral(" MS"))) << status.Text(5).toStdString();
    int partial = 0;
    for (const Seen& shown : seen) {
        if (shown.partial) {
            ++partial;
            EXPECT_TRUE(shown.total.isEmpty()) << shown.total.toStdString();
            EXPECT_TRUE(shown.gauge);
        }
    }
    EXPECT_GE(partial, 2) << "the previous text's and the stopped divisions announced their ends";
}

}  // namespace
}  // namespace vellumar
