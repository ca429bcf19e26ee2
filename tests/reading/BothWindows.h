#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "app/ApplicationState.h"

namespace vellumar {

class IBookDialogs;
class TFmMain;
class TFmBook;

namespace testing {

/// The real explorer and the real reading window started as the program starts them, over a
/// data folder and a folder of books in a temporary folder; every message box is answered by
/// the test.
class BothWindows : public ::testing::Test {
protected:
    BothWindows();
    ~BothWindows() override;

    /// Creates both windows and completes the start-up; the explorer shows `books`.
    void Start();
    /// Starts the windows as `vellumar ARGUMENT` run in `books` does, the reading window asking
    /// `bookDialogs` for files when given, and waits for the book to be prepared. The explorer
    /// shows unless a book is being read.
    void StartWith(const std::string& argument, IBookDialogs* bookDialogs = nullptr);
    /// Runs the UI thread until a background preparation has handed over the whole book.
    static void WaitForPreparation();

    TempDir dir;
    ScriptedDialogs dialogs;
    std::string home;
    std::string books;
    ApplicationState state;
    std::unique_ptr<TFmMain> explorer;
    TFmBook* reading = nullptr;
};

}  // namespace testing
}  // namespace vellumar
