#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/ApplicationState.h"
#include "browser/LsFileListView25.h"
#include "reading/BookDialogs.h"
#include "reading/UnBook.h"
#include "windows/WindowLinks.h"

namespace vellumar::testing {

/// The explorer as the reading window sees it: a real file list over a test folder and book
/// loading through the text preparation, inline; every call is recorded.
class FakeExplorer final : public IExplorer {
public:
    FakeExplorer();

    void ExecuteCommand(int tag) override { executed.push_back(tag); }
    void RefreshCommandStates() override;
    bool OpenPath(const std::string& path, bool silent) override;
    bool LoadBook(TVMBook& book, bool preview, bool reread) override;
    void SaveBookState() override;
    void ShowFileStatus(StatusPanels&) override {}
    void ShowExplorer() override { ++explorerShown; }
    void MinimizeApplication() override { ++minimized; }
    void CloseProgram() override { ++closed; }
    TLsFileListView25& FileList() override { return list; }
    std::string CurrentFile() const override { return list.SelectedFile().toStdString(); }
    SessionFlags& Flags() override { return flags; }
    std::optional<std::int64_t> FinishLoadTimer() override;
    bool IsCommandAvailable(int tag) const override { return available.contains(tag); }

    /// Lists `folder` and selects `path` in it, as the explorer's selection does.
    void Select(const std::string& path);

    TLsFileListView25 list;
    SessionFlags flags;
    IReadingWindow* reading = nullptr;
    /// The encodings chosen by hand, which every load uses as the explorer does; may be null.
    BookEncodingChoices* choices = nullptr;
    std::set<int> available;
    bool loadPending = false;
    std::vector<int> executed;
    std::vector<std::string> opened;
    /// The titles of the books whose state was saved, in order.
    std::vector<std::string> savedStates;
    int loads = 0;
    int rereads = 0;
    int explorerShown = 0;
    int minimized = 0;
    int closed = 0;
};

/// Answers the reading window's file choosers and modal dialogs from what a test sets.
class ScriptedBookDialogs final : public IBookDialogs {
public:
    std::optional<std::string> ChooseOpenFile(QWidget*, const QStringList& filters,
                                              const std::string& folder) override;
    std::optional<std::string> ChooseSaveFile(QWidget*, const std::string& proposed) override;
    bool RunGoPage(TFmGoPage& dialog) override;
    bool RunEditSel(TFmEditSel& dialog) override;
    bool OpenExternally(const std::string& path) override;

    std::optional<std::string> openAnswer;
    std::optional<std::string> saveAnswer;
    QStringList lastFilters;
    std::string lastFolder;
    std::string lastProposal;
    /// Sets the dialog up and says whether it closes with OK.
    std::function<bool(TFmGoPage&)> goPage;
    std::function<bool(TFmEditSel&)> editSel;
    std::vector<std::string> openedExternally;
    int goPageRuns = 0;
    int editRuns = 0;
};

/// A settings store and the encoding choices in a test folder, general settings with full
/// screen off.
struct ReadingFixtureState {
    explicit ReadingFixtureState(const std::filesystem::path& home);
    ApplicationState state;
};

}  // namespace vellumar::testing
