/*
 * Test doubles for the reading window's explorer and dialogs. FakeExplorer keeps a real file list
 * over a test folder. It selects a path in that list, then loads the selected file's bytes through
 * encoding detection and text preparation into a TVMBook, counting loads and recording each call.
 * OpenPath calls Select before LoadBook because LoadBook reads CurrentFile(). The test sets the
 * reading pointer; it receives command refreshes, the load gauge, the caption and recent files,
 * and each of these steps is skipped while it is null. ScriptedBookDialogs returns answers a test
 * has set and records what it was asked, and ReadingFixtureState roots application state in a test
 * folder.
 */
#include "FakeExplorer.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <fstream>
#include <sstream>

#include "platform/Dialogs.h"
#include "platform/qt/PathText.h"
#include "reader/PreparedVMBook.h"
#include "reader/VMBook.h"
#include "textconv/BookDecoding.h"
#include "textconv/TextPreparation.h"

namespace vellumar::testing {

FakeExplorer::FakeExplorer() {
    list.resize(400, 300);
}

// Forwards only when a reading window is attached; with none the call does nothing.
void FakeExplorer::RefreshCommandStates() {
    if (reading != nullptr) {
        reading->RefreshOwnCommandStates();
    }
}

// Makes the entry whose full path equals the given path the current, selected row, so
// CurrentFile() then returns it. The folder is compared in the form with a trailing slash that
// SetDirectory is given. When that folder is already listed, the list is refreshed rather than
// reset, so a file written since the last listing appears. A path with no matching entry records a
// test failure.
void FakeExplorer::Select(const std::string& path) {
    const QString full = QString::fromStdString(path);
    const QString folder = QFileInfo(full).absolutePath() + QLatin1Char('/');
    if (list.Directory() == folder) {
        list.UpdateFileList();
    } else {
        list.SetDirectory(folder);
    }
    // Entry i is taken to be model row i, so the entries must stay in the model's row order.
    const auto& entries = list.State().Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].Path() == full) {
            const QModelIndex index = list.model()->index(static_cast<int>(i), 0);
            list.selectionModel()->setCurrentIndex(
                index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            return;
        }
    }
    ADD_FAILURE() << path << " is not listed";
}

// Records every requested path, missing ones included. A missing file returns false without
// loading, and warns only when not silent. A load runs only with a reading window attached, and
// only a successful load adds the path to the recent files.
bool FakeExplorer::OpenPath(const std::string& path, bool silent) {
    opened.push_back(path);
    if (!std::filesystem::exists(path)) {
        if (!silent) {
            Dialogs().Message("Information", "File " + path + " not found!", MsgIcon::Warning,
                              MsgButtons::Ok);
        }
        return false;
    }
    Select(path);
    if (reading == nullptr || !LoadBook(reading->Book(), false, false)) {
        return false;
    }
    reading->AddRecentFile(path);
    return true;
}

// Reads the whole selected file as bytes; an unreadable file returns false before any counter or
// book state changes. The preview flag is ignored.
bool FakeExplorer::LoadBook(TVMBook& book, bool, bool reread) {
    const std::string path = CurrentFile();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    ++loads;
    // Marks a load as pending so the next FinishLoadTimer call reports it.
    loadPending = true;
    rereads += reread ? 1 : 0;
    if (reading != nullptr) {
        reading->BeginLoadGauge();
    }
    flags.clipboardBook = false;
    book.Book().MarkEntries().clear();
    book.Book().SetStartOffset(1);
    book.Book().SetThreaded(false);
    book.SetTitle(path);
    // As the explorer does: each book is read in the form chosen for it, else in the form
    // detection finds.
    const std::optional<BookEncoding> chosen =
        choices != nullptr ? choices->Find(path) : std::nullopt;
    // chosen is empty when no choices object is attached or none is stored for this path; decoding
    // then relies on detection with the running code page.
    DecodedBook decoded = DecodeBookFile(bytes.str(), chosen, CodePage::Running());
    book.SetBookEncoding(decoded.encoding);
    const std::shared_ptr<TextPreparation>& preparation = TextPreparation::Shared();
    // The shared preparation gets the decoded page before PrepareText, so the text is prepared in
    // the page it was decoded from.
    preparation->SetEncoding(decoded.Page());
    preparation->PrepareText(true, decoded.text, PreparedVMBook::For(book));
    if (reading != nullptr) {
        // As the explorer does: its window text, where a name keeps its bytes.
        reading->SetCaption(PathText(path).toStdString() + " - Vellumar");
    }
    return true;
}

// Reports one finished load per LoadBook: the first call afterwards returns a fixed 3 and clears
// the flag, and later calls return nothing until the next load.
std::optional<std::int64_t> FakeExplorer::FinishLoadTimer() {
    if (!loadPending) {
        return std::nullopt;
    }
    loadPending = false;
    return 3;
}

// Dereferences reading when the clipboard flag is off, so a reading window must be attached for a
// file book.
void FakeExplorer::SaveBookState() {
    savedStates.push_back(flags.clipboardBook ? std::string("(clipboard)")
                                              : reading->Book().Title());
}

// Records the filters and folder it was shown, then returns the scripted answer, which stays empty
// unless a test sets it.
std::optional<std::string> ScriptedBookDialogs::ChooseOpenFile(QWidget*, const QStringList& filters,
                                                               const std::string& folder) {
    lastFilters = filters;
    lastFolder = folder;
    return openAnswer;
}

std::optional<std::string> ScriptedBookDialogs::ChooseSaveFile(QWidget*,
                                                               const std::string& proposed) {
    lastProposal = proposed;
    return saveAnswer;
}

// Counts every run; returns true only when a test has set goPage and goPage returns true.
bool ScriptedBookDialogs::RunGoPage(TFmGoPage& dialog) {
    ++goPageRuns;
    return goPage ? goPage(dialog) : false;
}

bool ScriptedBookDialogs::RunEditSel(TFmEditSel& dialog) {
    ++editRuns;
    return editSel ? editSel(dialog) : false;
}

// Opens nothing: it records the path and reports success.
bool ScriptedBookDialogs::OpenExternally(const std::string& path) {
    openedExternally.push_back(path);
    return true;
}

ReadingFixtureState::ReadingFixtureState(const std::filesystem::path& home) {
    // programDir gets its trailing slash first, because the settings store and the choices file
    // path are both built from it.
    state.programDir = home.string() + "/";
    state.settings = std::make_unique<SettingsStore>(state.programDir);
    state.encodingChoices =
        std::make_unique<BookEncodingChoices>(state.programDir + BookEncodingChoices::kFileName);
    state.general.bookmax = false;
}

}  // namespace vellumar::testing
