/*
 * Sets up the real explorer and reading window over temporary data and book folders, and runs the
 * UI thread while a background preparation works. The constructor sets the running code page and
 * creates both folders; Start or StartWith must then be called once to build the windows. The
 * explorer takes ownership of the reading window when it is adopted, while `reading` keeps a plain
 * pointer to it. The destructor waits for any preparation before resetting the explorer, which
 * takes the reading window down with it.
 */
#include "BothWindows.h"

#include <QCoreApplication>
#include <QThread>
#include <filesystem>

#include "app/Lifecycle.h"
#include "explorer/UnMain.h"
#include "platform/CodePage.h"
#include "reading/UnBook.h"
#include "textconv/TextPreparation.h"

namespace vellumar::testing {

BothWindows::BothWindows() {
    CodePage::SetRunning(936);
    // Both folder paths end in a slash, so tests form a file's path by appending its name, as in
    // `books + name + ".txt"`.
    home = dir.Path().string() + "/data/";
    books = dir.Path().string() + "/books/";
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(books);
}

BothWindows::~BothWindows() {
    WaitForPreparation();
    explorer.reset();
}

void BothWindows::Start() {
    // Start passes an empty argument and the root as the working folder, then sets lastdir so the
    // explorer opens on `books`; StartWith passes `books` as the working folder instead.
    LoadApplicationState(state, home, "", "/");
    state.general.lastdir = books;
    state.general.bookmax = false;
    explorer = std::make_unique<TFmMain>(state);
    auto window = std::make_unique<TFmBook>(state, *explorer);
    // The pointer is taken before the move and stays valid while the explorer owns the window.
    reading = window.get();
    explorer->SetReadingWindow(reading);
    explorer->AdoptReadingWindow(std::move(window));
    explorer->CompleteStartup();
    explorer->resize(1000, 700);
    explorer->show();
}

void BothWindows::StartWith(const std::string& argument, IBookDialogs* bookDialogs) {
    LoadApplicationState(state, home, argument, books);
    state.general.bookmax = false;
    explorer = std::make_unique<TFmMain>(state);
    auto window = std::make_unique<TFmBook>(state, *explorer, bookDialogs);
    reading = window.get();
    explorer->SetReadingWindow(reading);
    explorer->AdoptReadingWindow(std::move(window));
    explorer->CompleteStartup();
    if (!state.readingActive) {
        explorer->show();
    }
    WaitForPreparation();
}

void BothWindows::WaitForPreparation() {
    const auto& preparation = TextPreparation::Shared();
    // At most 20000 rounds of a 500 µs sleep, about ten seconds plus the event processing;
    // reaching the limit does not fail the test.
    for (int round = 0; round < 20000 && preparation->PrepRunning(); ++round) {
        QCoreApplication::processEvents();
        QThread::usleep(500);
    }
    // Two further passes let events posted while the last ones were handled run as well.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

}  // namespace vellumar::testing
