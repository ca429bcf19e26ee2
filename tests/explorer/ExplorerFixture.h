#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <memory>
#include <string>

#include "FakeReadingWindow.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "app/Lifecycle.h"
#include "browser/LsFileListView25.h"
#include "explorer/UnMain.h"
#include "textconv/TextPreparation.h"

namespace vellumar::testing {

/// An explorer over a folder of books, with a fake reading window, its data files in a folder
/// of their own.
class ExplorerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        home = dir.Path().string() + "/data/";
        std::filesystem::create_directories(home);
        books = dir.Path().string() + "/books/";
        std::filesystem::create_directories(books);
    }

    void TearDown() override {
        WaitForPreparation();
        explorer.reset();
    }

    /// Loads the state and makes both windows; `lastdir` is the books' folder unless the test
    /// set it already.
    void Start() {
        LoadApplicationState(state, home, "", "/");
        if (state.general.lastdir.empty()) {
            state.general.lastdir = books;
        }
        explorer = std::make_unique<TFmMain>(state);
        auto fake = std::make_unique<FakeReadingWindow>(state);
        reading = fake.get();
        explorer->SetReadingWindow(reading);
        explorer->AdoptReadingWindow(std::move(fake));
        explorer->CompleteStartup();
        explorer->show();
    }

    std::string Book(const std::string& name, const std::string& text) {
        return dir.Write("books/" + name, text).string();
    }

    /// Lets a background preparation and the hand-overs it posted reach the book.
    static void WaitForPreparation() {
        const auto& preparation = TextPreparation::Shared();
        for (int round = 0; round < 20000 && preparation->PrepRunning(); ++round) {
            QCoreApplication::processEvents();
            QThread::usleep(500);
        }
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    /// Opens `path` in the reading window the way the reader does: from the list with Enter.
    bool Read(const std::string& path) {
        if (explorer->isVisible()) {
            if (!explorer->OpenPath(path, true)) {
                return false;
            }
            const bool opened = explorer->OpenForReading();
            WaitForPreparation();
            return opened;
        }
        const bool opened = explorer->OpenPath(path, true);
        WaitForPreparation();
        return opened;
    }

    TVMBook& ReadingBook() { return reading->Book(); }

    /// Selects the list's entry for `path` as a click would.
    bool SelectInList(const std::string& path) {
        TLsFileListView25& list = explorer->FileList();
        const auto& entries = list.State().Entries();
        for (int row = 0; row < static_cast<int>(entries.size()); ++row) {
            if (entries[static_cast<std::size_t>(row)].Path().toStdString() == path) {
                list.selectionModel()->setCurrentIndex(
                    list.model()->index(row, 0),
                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                return true;
            }
        }
        return false;
    }

    TempDir dir;
    ScriptedDialogs dialogs;
    std::string home;
    std::string books;
    ApplicationState state;
    std::unique_ptr<TFmMain> explorer;
    FakeReadingWindow* reading = nullptr;
};

}  // namespace vellumar::testing
