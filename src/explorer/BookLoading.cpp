#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>
#include <new>
#include <system_error>

#include "app/ApplicationState.h"
#include "app/QtFont.h"
#include "browser/ArchivePath.h"
#include "browser/LsFileListView25.h"
#include "explorer/FileStatus.h"
#include "explorer/PathBox.h"
#include "explorer/PathText.h"
#include "explorer/UnMain.h"
#include "platform/Dialogs.h"
#include "reader/PreparedVMBook.h"
#include "reader/VMBook.h"
#include "reading/BookSource.h"
#include "textconv/BookDecoding.h"
#include "textconv/ProcTextThread.h"
#include "textconv/TextPreparation.h"
#include "windows/StatusPanels.h"

namespace vellumar {
namespace {

constexpr std::int64_t kPreviewBytes = 4096;
// What the reading book reads before it returns: enough for the first screens and to tell the
// file's form; the rest is read by the preparation thread.
constexpr std::int64_t kHeadBytes = 1 << 20;

/// The file on disk a path stands for: the archive itself for an archive member.
bool PathExists(const std::string& path) {
    const std::string disk = IsArchivePath(path) ? ArchivePart(path) : path;
    // Asked with the name's bytes: Qt would look for the UTF-8 of a name kept in PathText's
    // form, and never find a book named in GBK or Big5.
    std::error_code error;
    return !disk.empty() && std::filesystem::exists(disk, error);
}

void NotFound(const std::string& path) {
    Dialogs().Message("Information", "File " + path + " not found!", MsgIcon::Warning,
                      MsgButtons::Ok);
}

Color ToColor(std::int32_t stored) {
    return static_cast<Color>(static_cast<std::uint32_t>(stored) & 0xFFFFFFu);
}

}  // namespace

bool TFmMain::SelectPath(const std::string& path) {
    const QString wanted = PathToText(path);
    const auto select = [&] {
        const auto& entries = list_->State().Entries();
        for (int row = 0; row < static_cast<int>(entries.size()); ++row) {
            if (entries[static_cast<std::size_t>(row)].Path() == wanted) {
                const QModelIndex index = list_->model()->index(row, 0);
                list_->selectionModel()->setCurrentIndex(
                    index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                if (list_->isVisible()) {
                    list_->scrollTo(index);
                }
                return true;
            }
        }
        return false;
    };
    // A file the list's mask hides (a README, a .log) is listed once it is asked for by name.
    return select() || (list_->State().Reveal(wanted) && select());
}

bool TFmMain::OpenPath(const std::string& path, bool silent) {
    // A path that is gone leaves the list, the current file and `lastfile` as they were.
    if (!PathExists(path)) {
        if (!silent) {
            NotFound(path);
        }
        return false;
    }
    // Up to the last "/" or the archive's "|": a file on disk may have a "|" in its name.
    list_->SetDirectory(PathToText(ParentPart(path)));
    cbPath_->ShowFolder(list_->Directory());
    if (!SelectPath(path)) {
        // The folder may have been listed before the file was written (a book saved under a
        // new name, a file another program made): it is read again before giving up.
        list_->UpdateFileList();
    }
    if (!SelectPath(path)) {
        if (!silent) {
            NotFound(path);
        }
        return false;
    }
    const FileEntry* entry = SelectedEntry();
    if (entry != nullptr && IsReadable(*entry)) {
        if (isVisible() || reading_ == nullptr) {
            return LoadBook(*vmBook1_, true, false);
        }
        // Another book replaces the text shown: an unsaved edit is asked about first.
        if (!reading_->QuerySaveModified()) {
            return false;
        }
        const bool loaded = LoadBook(reading_->Book(), false, false);
        if (loaded) {
            reading_->AddRecentFile(path);
        }
        return loaded;
    }
    if (!isVisible() && reading_ != nullptr && reading_->QuerySaveModified()) {
        // Browse mode: the explorer comes back showing the folder or archive.
        SaveBookState();
        reading_->HideWindow();
        ShowExplorer();
    }
    return false;
}

bool TFmMain::LoadBook(TVMBook& book, bool preview, bool reread) {
    loadTimer_.Start();
    const FileEntry* entry = SelectedEntry();
    if (entry == nullptr) {
        return false;
    }
    const std::string path = TextToPath(entry->Path());
    const bool readingBook = reading_ != nullptr && &book == &reading_->Book();

    // Read first: a file that cannot be read changes nothing, so the state of the book being
    // left is never stored under the name of a book that did not open. Memory that runs out
    // while the text is read or decoded is such a failure too, not the end of the program.
    FileListState& files = list_->State();
    std::string text;
    std::unique_ptr<BookTextStream> stream;
    BookEncoding encoding;
    try {
        if (preview) {
            files.LoadFile(entry->Path(), kPreviewBytes, reread);
        } else {
            files.LoadFileHead(entry->Path(), kHeadBytes, reread);
        }
        const std::int64_t length = files.LoadedLength();
        if (length < 0) {
            if (length == FileLoader::kUnknownType && !preview) {
                Dialogs().Message("Information", NotTextMessage(path), MsgIcon::Warning,
                                  MsgButtons::Ok);
            }
            return false;
        }
        text = files.TakeLoadedText();
        text.resize(static_cast<std::size_t>(length));
        ReadMore rest = files.TakeRest();
        // A converted document says its form; a plain file is read as chosen for it, else as
        // found.
        std::optional<BookEncoding> form = files.LoadedEncoding();
        if (!form && app_.encodingChoices) {
            form = app_.encodingChoices->Find(path);
        }
        // A large book goes on being read and decoded on the preparation thread.
        if (rest) {
            stream = std::make_unique<BookTextStream>(std::move(text), std::move(rest), form,
                                                      CodePage::Running());
            encoding = stream->Encoding();
        } else {
            DecodedBook decoded = DecodeBookFile(text, form, CodePage::Running());
            text = std::move(decoded.text);
            encoding = decoded.encoding;
        }
    } catch (const std::bad_alloc&) {
        std::string().swap(text);
        stream.reset();
        Dialogs().Message("Information", "Not enough memory to open " + path + ".",
                          MsgIcon::Warning, MsgButtons::Ok);
        return false;
    }

    currentFile_ = path;
    std::vector<std::string> marks;
    if (!preview) {
        if (readingBook) {
            reading_->BeginLoadGauge();
        }
        if (!isVisible() && readingBook) {
            SaveBookState();  // the reader goes from one book straight to the next
        }
        if (app_.markFile) {
            marks = app_.markFile->EntriesOf(path);
        }
    }
    if (readingBook) {
        flags_.clipboardBook = false;
    }
    const std::int64_t offset = preview ? 1 : app_.readingPositions.OffsetOf(path);

    const std::shared_ptr<TextPreparation>& preparation = TextPreparation::Shared();
    book.Book().StopDivision();
    preparation->StopPreparation();
    if (!preview) {
        book.Book().MarkEntries() = std::move(marks);
    }
    book.Book().SetStartOffset(offset);
    book.SetBookEncoding(encoding);
    preparation->SetEncoding(HeldCodePage(encoding));
    preparation->SetReflow(app_.general.autosort);
    // The automatic GB2312/Big5 conversion works on double-byte text: a Unicode book's bytes
    // would be taken for GB or Big5 pairs and garbled.
    preparation->SetMode(GbBig5CommandsApply(encoding)
                             ? static_cast<ConversionMode>(std::clamp(app_.general.gbbig5, 0, 2))
                             : ConversionMode::None);
    PreparedVMBook& target = PreparedVMBook::For(book);
    const bool background = stream || text.size() > TextPreparation::kInlineLimit;
    book.Book().SetThreaded(background);
    if (stream) {
        TProcTextThread::StartStream(preparation, target, std::move(stream), path, dispatcher_);
    } else if (background) {
        TProcTextThread::Start(preparation, true, target, std::move(text), dispatcher_);
    } else {
        preparation->PrepareText(true, text, target);
    }

    const QString caption = PathToText(path) + QStringLiteral(" - ") + appTitle_;
    setWindowTitle(caption);
    book.SetTitle(path);
    if (readingBook) {
        reading_->SetCaption(caption.toStdString());
        ShowFileStatus(reading_->Status());
    }
    return true;
}

void TFmMain::SaveBookState() {
    if (reading_ == nullptr) {
        return;
    }
    if (flags_.clipboardBook) {
        return;  // the clipboard's text has no file to remember it by
    }
    TVMBook& book = reading_->Book();
    const std::int64_t offset = book.Book().StartOffset();
    const std::string& title = book.Title();
    app_.general.lastpagex = static_cast<std::int32_t>(
        std::min<std::int64_t>(offset, std::numeric_limits<std::int32_t>::max()));
    if (title.empty()) {
        return;  // nothing was ever loaded
    }
    app_.readingPositions.Remember(title, offset);
    if (app_.markFile && !app_.markFile->Store(title, book.Book().MarkEntries())) {
        Dialogs().Message("Error", app_.markFile->LastError(), MsgIcon::Error, MsgButtons::Ok);
    }
}

void TFmMain::ApplyAppearance(TVMBook& book) {
    const Appearance& appearance = app_.appearance;
    const AppearanceScheme& scheme = appearance.scheme;
    setFont(ToQFont(appearance.textFont));
    book.SetFont(ToCanvasFont(appearance.textFont));
    book.SetTitleFont(ToCanvasFont(appearance.titleFont));
    book.SetPaperColor(ToColor(scheme.papercolor));
    book.SetShowLines(scheme.showlines);
    book.SetLineSpace(scheme.linespace);
    book.SetLineColor(ToColor(scheme.linecolor));
    book.SetMarginTop(scheme.margintop);
    book.SetMarginLeft(scheme.marginleft);
    book.SetMarginRight(scheme.marginright);
    book.SetMarginBottom(scheme.marginbottom);
    book.SetFontSmooth(app_.general.fontsmooth);
    book.SetMarginColor(ToColor(scheme.linecolor));
    if (book.objectName().toUpper() == QLatin1String("VMBOOK2") ||
        (reading_ != nullptr && &book == &reading_->Book())) {
        book.SetShowMargin(scheme.showtitle);
        book.SetShowPageCnt(scheme.showpagecnt);
        book.SetTimerDisTp(static_cast<TTimerDisTp>(std::clamp(app_.general.SpeedMode, 0, 2)));
        book.SetTimerInter(std::clamp(app_.general.SpeedTime, 1, 60000));
    }
}

bool TFmMain::OpenForReading() {
    const FileEntry* entry = SelectedEntry();
    if (entry == nullptr || !IsReadable(*entry) || reading_ == nullptr) {
        return false;
    }
    const std::string path = TextToPath(entry->Path());
    if (!LoadBook(reading_->Book(), false, false)) {
        return false;
    }
    reading_->ShowForReading();
    app_.readingActive = true;
    hide();
    reading_->AddRecentFile(path);
    return true;
}

void TFmMain::CompleteStartup() {
    if (startupCompleted_) {
        return;
    }
    startupCompleted_ = true;
    if (app_.settings) {
        app_.settings->LoadScheme(app_.general.face, app_.appearance);
    }
    const std::string& lastfile = app_.general.lastfile;
    const bool selected = !lastfile.empty() && SelectPath(lastfile);
    if (reading_ != nullptr) {
        ApplyAppearance(reading_->Book());
    }
    ApplyAppearance(*vmBook1_);
    if (reading_ != nullptr) {
        reading_->Book().SetLayoutEnabled(true);
    }
    vmBook1_->SetLayoutEnabled(true);
    if (!selected) {
        return;
    }
    if (app_.general.mainexit) {
        OnSelectItem();
    } else {
        OpenForReading();
    }
}

void TFmMain::TrimMarkFile() {
    TextPreparation::Shared()->StopPreparation();
    if (app_.markFile && !app_.markFile->Trim()) {
        Dialogs().Message("Error", app_.markFile->LastError(), MsgIcon::Error, MsgButtons::Ok);
    }
}

}  // namespace vellumar
