// The reading window's file commands: open, save, clipboard, file information, previous and
// next file, recent files, find, go to page and the edit dialog.
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <filesystem>
#include <system_error>

#include "app/ApplicationState.h"
#include "browser/FileEntry.h"
#include "browser/LsFileListView25.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/qt/DialogPlacement.h"
#include "platform/qt/PathText.h"
#include "reader/BookName.h"
#include "reader/PreparedVMBook.h"
#include "reader/VMBook.h"
#include "reading/BookCommands.h"
#include "reading/BookDialogs.h"
#include "reading/DesktopText.h"
#include "reading/FileStep.h"
#include "reading/FindDialog.h"
#include "reading/OpenFilter.h"
#include "reading/UnBook.h"
#include "reading/UnEditSel.h"
#include "reading/UnGoPage.h"
#include "textconv/SourceSplice.h"
#include "textconv/TextPreparation.h"

namespace vellumar {
namespace {

constexpr const char* kClipboardTitle = "View Clipboard";
constexpr const char* kStillReading =
    "The book is still being read. It can be saved once all of it is in.";

using FileStamp = std::pair<std::uintmax_t, std::filesystem::file_time_type>;

std::optional<FileStamp> StampOf(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        return std::nullopt;
    }
    const std::filesystem::file_time_type time = std::filesystem::last_write_time(path, error);
    if (error) {
        return std::nullopt;
    }
    return FileStamp{size, time};
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return !b.empty() && std::filesystem::equivalent(a, b, error) && !error;
}

// The book's lines as the splice reads them.
class BookShownLines final : public ShownLines {
public:
    explicit BookShownLines(const BookLines& lines) : lines_(lines) {}
    std::size_t Size() const override { return lines_.Size(); }
    std::string Line(std::size_t index) const override { return lines_.Line(index); }

private:
    const BookLines& lines_;
};

std::string FolderOf(const std::string& path) {
    const std::size_t cut = path.find_last_of("/|");
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string FileNameOf(const std::string& path) {
    const std::size_t cut = path.find_last_of("/|");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

std::string TFmBook::BookPath() const {
    // The load gives the book its file's path as title; the clipboard's text has none.
    return explorer_.Flags().clipboardBook ? std::string() : book_->Title();
}

std::string TFmBook::PathForPeople(const std::string& path) const {
    return BookNameText(path, book_->GetBookEncoding(), CodePage::Running());
}

BookSource TFmBook::Source() const {
    const std::string path = BookPath();
    return ClassifyBook(path, state_.fileTypes.FileKind(FileNameOf(path)),
                        explorer_.Flags().clipboardBook);
}

void TFmBook::OpenFile() {
    if (!QuerySaveModified()) {
        return;
    }
    explorer_.Flags().dialogShown = true;
    const std::optional<std::string> chosen = dialogs_.ChooseOpenFile(
        this, OpenDialogFilters(state_.fileTypes), FolderOf(explorer_.CurrentFile()));
    if (chosen) {
        explorer_.OpenPath(*chosen, false);
    }
}

void TFmBook::ViewFile() {
    const std::string path = explorer_.CurrentFile();
    if (!path.empty() && !dialogs_.OpenExternally(path)) {
        Dialogs().Message("Error", "No program could open " + path, MsgIcon::Error, MsgButtons::Ok);
    }
}

void TFmBook::FileInformation() {
    std::string name = explorer_.CurrentFile();
    std::string size;
    std::string date;
    if (explorer_.Flags().clipboardBook) {
        name = kClipboardTitle;
        size = std::to_string(book_->Lines().TextSize());
    } else {
        for (const FileEntry& entry : explorer_.FileList().State().Entries()) {
            if (PathBytes(entry.Path()) == name) {
                size = entry.subItems[FileEntry::Size].toStdString();
                date = entry.subItems[FileEntry::Date].toStdString();
                break;
            }
        }
    }
    TBookText& text = book_->Book();
    // A large book's words are counted by its division in the background; until that has
    // ended the count is not the book's. A division stopped before the end counted nothing.
    if (text.WordCountPending() && !text.Dividing()) {
        text.CountWords();
    }
    const std::string words = text.WordCountPending() && text.Dividing()
                                  ? "being counted..."
                                  : std::to_string(text.WordCount());
    const std::string info = "File Name: " + PathForPeople(name) + "\r\nFile Size: " + size +
                             " Bytes\r\nModified Date: " + date + "\r\nFile Pages: " +
                             std::to_string(text.PageCount() * book_->PageShows()) +
                             "\r\nWord Count: " + words;
    explorer_.Flags().dialogShown = true;
    Dialogs().Message("Vellumar", info, MsgIcon::None, MsgButtons::Ok);
}

int TFmBook::SelectedRow() {
    TLsFileListView25& list = explorer_.FileList();
    if (list.selectionModel() != nullptr) {
        const QModelIndexList rows = list.selectionModel()->selectedRows();
        if (!rows.isEmpty()) {
            return rows.constFirst().row();
        }
    }
    const QString current = QString::fromStdString(explorer_.CurrentFile());
    const auto& entries = list.State().Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].Path() == current) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void TFmBook::StepFile(int step) {
    if (!QuerySaveModified()) {
        return;
    }
    TLsFileListView25& list = explorer_.FileList();
    const std::optional<int> row = StepToFile(list.State().Entries(), SelectedRow(), step);
    if (!row) {
        return;
    }
    const QModelIndex index = list.model()->index(*row, 0);
    list.selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list.scrollTo(index);
    explorer_.LoadBook(*book_, false, false);
}

void TFmBook::OpenRecentFile(std::size_t index) {
    if (index >= recent_.Count() || !QuerySaveModified()) {
        return;
    }
    // Copied: a successful open moves the entry to the top.
    const std::string path = recent_.Entries()[index];
    explorer_.OpenPath(path, false);
    explorer_.RefreshCommandStates();
}

void TFmBook::OpenClipboard() {
    if (!QuerySaveModified()) {
        return;
    }
    const QString clipboardText = QGuiApplication::clipboard()->text();
    // Held in the running code page when that holds it all, else as UTF-8: nothing the
    // desktop copied becomes "?".
    const CodePage& page = PageForDesktopText(clipboardText);
    const std::string bytes = page.FromUtf8(clipboardText.toStdString());
    SessionFlags& flags = explorer_.Flags();
    if (!flags.clipboardBook) {
        explorer_.SaveBookState();  // the book being left keeps its place and marks
    }
    flags.clipboardBook = true;
    TBookText& text = book_->Book();
    text.MarkEntries().clear();
    book_->SetTitle(kClipboardTitle);
    SetCaption(std::string(kClipboardTitle) + " - Vellumar");
    text.StopDivision();
    preparation_->StopPreparation();
    preparation_->SetPrepRunning(false);
    text.SetStartOffset(1);
    text.SetThreaded(bytes.size() > TextPreparation::kInlineLimit);
    book_->SetBookEncoding(PlainEncodingOf(page));
    formBeforeConversion_.reset();
    preparation_->SetEncoding(book_->Encoding());
    preparation_->PrepareText(true, bytes, PreparedVMBook::For(*book_));
    // Prepared in one go: a chunked hand-over has nothing more to wait for.
    if (book_->Loading()) {
        book_->SetLoading(false);
    }
    saveAllowed_ = false;
}

bool TFmBook::StillLoading() const {
    return preparation_->PrepRunning() || book_->Loading();
}

bool TFmBook::Save() {
    const std::string path = BookPath();
    if (Source() != BookSource::TextFile || path.empty() || !book_->SourceKnown()) {
        return SaveAs();
    }
    if (StillLoading() || !book_->TextWhole()) {
        Dialogs().Message("Information", kStillReading, MsgIcon::Warning, MsgButtons::Ok);
        return false;
    }
    bool reread = false;
    const std::string error = SaveInPlace(path, reread);
    if (!error.empty()) {
        Dialogs().Message("Error", error, MsgIcon::Error, MsgButtons::Ok);
        return false;
    }
    explorer_.Flags().textModified = false;
    RefreshOwnCommandStates();
    if (reread) {
        explorer_.LoadBook(*book_, false, true);
    }
    return true;
}

// The file is read again and only what the edits changed is written back: a reflowed book
// written out whole would come back with its paragraphs joined and its breaks, tabs and blank
// lines gone, none of which the reader edited.
std::string TFmBook::SaveInPlace(const std::string& path, bool& reread) {
    const std::string tail = " Save As can write the shown text under another name.";
    const std::optional<FileStamp> stamp = StampOf(path);
    if (!stamp || (fileStamp_ && *stamp != *fileStamp_)) {
        return path +
               " was changed or removed since it was read, so the edit was not saved into it." +
               tail;
    }
    const std::optional<std::string> bytes = ReadWholeFile(path);
    if (!bytes) {
        return "Could not read " + path + "." + tail;
    }
    const BookShownLines shown(book_->Lines());
    const BookEncoding encoding = book_->GetBookEncoding();
    SpliceResult spliced =
        SpliceEdits(*bytes, encoding, book_->Source(), book_->Edits().Spans(), shown);
    if (!spliced.error.empty()) {
        return "Could not save into " + path + ": " + spliced.error + tail;
    }
    const std::string written = WriteFileAtomically(path, spliced.bytes);
    if (!written.empty()) {
        return written;
    }
    // The next save maps the book's lines to the file again: when the saved text, prepared
    // again, is the book as shown, the edits are simply in the file now; otherwise (an edit
    // that changed how its paragraph joins) the book is read again from the file.
    reread = !SpliceEdits(spliced.bytes, encoding, book_->Source(), {}, shown).error.empty();
    book_->EditsSaved();
    fileStamp_ = StampOf(path);
    return {};
}

bool TFmBook::SaveAs() {
    if (StillLoading()) {
        Dialogs().Message("Information", kStillReading, MsgIcon::Warning, MsgButtons::Ok);
        return false;
    }
    std::string proposal = explorer_.CurrentFile();
    if (explorer_.Flags().clipboardBook || proposal.empty()) {
        proposal = FolderOf(proposal) + "Clipboard";
    }
    explorer_.Flags().dialogShown = true;
    const std::optional<std::string> chosen =
        dialogs_.ChooseSaveFile(this, ProposedSaveName(proposal));
    if (!chosen) {
        return false;
    }
    // A book whose reading stopped part way holds only its start: written over its own file it
    // would take the rest of the book with it.
    if (!book_->TextWhole() && SameFile(*chosen, BookPath())) {
        Dialogs().Message("Error",
                          "Only part of " + *chosen +
                              " was read, so it cannot be saved over itself. Choose another name.",
                          MsgIcon::Error, MsgButtons::Ok);
        return false;
    }
    const std::string error = book_->Book().SaveToFile(*chosen, book_->GetBookEncoding());
    if (!error.empty()) {
        Dialogs().Message("Error", error, MsgIcon::Error, MsgButtons::Ok);
        return false;
    }
    explorer_.Flags().textModified = false;
    RefreshOwnCommandStates();
    explorer_.OpenPath(*chosen, false);
    return true;
}

void TFmBook::Refresh() {
    if (!QuerySaveModified()) {
        return;
    }
    explorer_.LoadBook(*book_, false, true);
}

void TFmBook::Find() {
    explorer_.Flags().dialogShown = true;
    if (findDialog_ == nullptr) {
        findDialog_ = new FindDialog(this);
        connect(findDialog_, &FindDialog::findNext, this,
                [this](const QString& text) { FindFrom(text, firstSearch_); });
        connect(findDialog_, &FindDialog::closed, this, [this] { firstSearch_ = true; });
    }
    if (findDialog_->isHidden()) {
        CentreOver(*findDialog_, this);
    }
    findDialog_->show();
    findDialog_->raise();
    findDialog_->activateWindow();
}

void TFmBook::FindNext() {
    if (findDialog_ == nullptr || findDialog_->FindText().isEmpty()) {
        return;
    }
    FindFrom(findDialog_->FindText(), book_->Book().FoundOffset() < 0);
}

void TFmBook::FindFrom(const QString& text, bool fromScreen) {
    // A text the book's encoding cannot hold is in no book of that encoding.
    const std::optional<std::string> pattern = BookBytes(text, book_->Encoding());
    const bool found = pattern && book_->Book().Find(*pattern, fromScreen);
    firstSearch_ = false;
    if (!found) {
        Dialogs().Message("Information", "String not found!", MsgIcon::Warning, MsgButtons::Ok);
    }
}

void TFmBook::Copy() {
    // Text on a Linux clipboard ends its lines with line feeds alone.
    QGuiApplication::clipboard()->setText(
        DesktopText(book_->GetSelText(), book_->Encoding())
            .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TFmBook::EditText() {
    if (editSel_ == nullptr) {
        editSel_ = new TFmEditSel(this);
    }
    editSel_->SetEncoding(book_->Encoding());
    editSel_->SetBytes(book_->GetSelText());
    explorer_.Flags().dialogShown = true;
    CentreOver(*editSel_, this);
    if (!dialogs_.RunEditSel(*editSel_) || !editSel_->Changed()) {
        return;
    }
    // Only the dialog's own flag says whether this edit changed anything; an earlier edit not
    // yet saved stays marked whatever this one does.
    if (book_->Edits().Empty()) {
        fileStamp_ = StampOf(BookPath());
    }
    book_->ReplaceSelection(editSel_->Bytes());
    explorer_.Flags().textModified = true;
    saveAllowed_ = ShowsPlainForm() && Source() == BookSource::TextFile;
    RefreshOwnCommandStates();
}

void TFmBook::GotoPage() {
    explorer_.Flags().dialogShown = true;
    if (goPage_ == nullptr) {
        goPage_ = new TFmGoPage(this);
    }
    goPage_->SetTotalPages(book_->Book().PageCount() * book_->PageShows());
    if (!dialogs_.RunGoPage(*goPage_)) {
        return;
    }
    const PageJump jump =
        GoPageJump(goPage_->PageNumber(), book_->PageShows(), goPage_->FromFirstPage());
    TurnScreens(jump.index, jump.mode);
}

}  // namespace vellumar
