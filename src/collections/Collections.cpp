/*
 * Serves the six collection commands for both windows and writes a book's notes as Markdown.
 * Collections owns the favourites manager from construction and makes the bookmark and card
 * managers on first use, giving each the dialog runner whether SetRunner came before or after.
 * Execute checks CollectionCommandEnabled before dispatching, so each case can rely on what the
 * check demands, such as a non-null book for a bookmark. ExportNotes asks for a target through
 * saveAs_, then takes bookmarks and cards from an existing manager or else from the stored files,
 * and writes the result in one piece.
 */
#include "collections/Collections.h"

#include <QFileDialog>
#include <QMenu>
#include <ctime>
#include <filesystem>

#include "book/BookText.h"
#include "browser/ArchivePath.h"
#include "collections/CollectionFiles.h"
#include "collections/NotesExport.h"
#include "collections/StoredText.h"
#include "collections/UnCard.h"
#include "collections/UnFavo.h"
#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "platform/qt/DialogPlacement.h"

namespace vellumar {
namespace {

std::optional<std::string> AskSaveAs(QWidget* parent, const std::string& suggested) {
    // Over the reading window, where the command is given, not over the hidden explorer.
    const QString chosen = QFileDialog::getSaveFileName(
        WindowInUse(parent), QStringLiteral("Export notes"), QString::fromStdString(suggested),
        QStringLiteral("Markdown (*.md);;All files (*)"));
    // The dialog returns an empty string on cancel, which becomes nullopt.
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return chosen.toStdString();
}

std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's struct, so no shared static buffer is involved. The result is
    // handed to the bookmark dialog.
    localtime_r(&now, &local);
    return local;
}

}  // namespace

bool CollectionCommandEnabled(int tag, const CollectionContext& context) {
    switch (tag) {
        case kTagAddBookmark:
            // The clipboard's text is refused here, although a card can still be made from it.
            return context.readingActive && context.book != nullptr && !context.clipboardBook;
        case kTagNewCard:
            return context.readingActive && context.book != nullptr;
        case kTagAddFavorite:
            return !context.currentFile.empty();
        case kTagManageFavorites:
        case kTagManageCards:
        case kTagManageBookmarks:
            return true;
        // Unknown tags are refused, so Execute rejects them as well.
        default:
            return false;
    }
}

BookmarkPlace BookmarkPlaceOf(const TBookText& book, const std::string& path,
                              const std::function<std::string(std::string_view)>& toUtf8) {
    BookmarkPlace place;
    place.path = path;
    place.startOffset = book.StartOffset();
    place.curPage = book.CurPage();
    place.pageCount = book.PageCount();
    // firstLine stays empty when the book shows no lines.
    if (!book.DisplayLines().empty()) {
        place.firstLine = toUtf8(book.DisplayLines().front());
    }
    return place;
}

Collections::Collections(std::string dataDir, ICollectionsHost& host, QWidget* parent)
    : dataDir_(std::move(dataDir)),
      host_(host),
      parent_(parent),
      favorites_(new TFmFavorite(dataDir_, host_, parent)) {
    // This is the default chooser; SetSaveAsChooser can replace it.
    saveAs_ = [this](const std::string& suggested) { return AskSaveAs(parent_, suggested); };
}

Collections::~Collections() {
    // The reverse of their creation, as the run's windows end.
    delete cards_;
    delete bookmarks_;
    delete favorites_;
}

void Collections::SetRunner(DialogRunner runner) {
    // The runner is kept for managers not made yet and passed on to those that already exist.
    runner_ = runner;
    favorites_->SetRunner(runner);
    if (bookmarks_ != nullptr) {
        bookmarks_->SetRunner(runner);
    }
    if (cards_ != nullptr) {
        cards_->SetRunner(runner);
    }
}

TFmFavorite& Collections::Favorites() {
    return *favorites_;
}

TFmMark& Collections::Bookmarks() {
    if (bookmarks_ == nullptr) {
        bookmarks_ = new TFmMark(dataDir_, host_, parent_);
        if (runner_) {
            bookmarks_->SetRunner(*runner_);
        }
    }
    return *bookmarks_;
}

TFmCard& Collections::Cards() {
    if (cards_ == nullptr) {
        // Today() is read once, when the card manager is made.
        cards_ = new TFmCard(dataDir_, Today(), parent_);
        if (runner_) {
            cards_->SetRunner(*runner_);
        }
    }
    return *cards_;
}

void Collections::AttachFavoriteMenu(QMenu* menu) {
    favorites_->AttachMenu(menu);
}

bool Collections::Execute(int tag, const CollectionContext& context) {
    // Every case below relies on this check having passed.
    if (!CollectionCommandEnabled(tag, context)) {
        return false;
    }
    switch (tag) {
        case kTagAddBookmark:
            Bookmarks().ShowAdd(BookmarkPlaceOf(*context.book, context.currentFile, context.toUtf8),
                                LocalNow());
            return true;
        case kTagManageBookmarks:
            Bookmarks().ShowManage();
            return true;
        case kTagAddFavorite:
            favorites_->ShowAdd(context.currentFile);
            return true;
        case kTagManageFavorites:
            favorites_->ShowManage();
            return true;
        case kTagNewCard:
            // The current file is the book read before the clipboard's text: the card is not its.
            Cards().NewCardFromBook(context.selectedText, context.clipboardBook
                                                              ? std::string(kClipboardBookTitle)
                                                              : BookTitleOf(context.currentFile));
            return true;
        case kTagManageCards:
            Cards().ShowManage();
            return true;
        default:
            return false;
    }
}

bool Collections::ExportNotes(const std::string& bookPath, const BookLines& lines,
                              const std::vector<std::string>& markEntries,
                              const std::function<std::string(std::string_view)>& toUtf8) {
    // Beside the book (an archive member's notes beside its archive).
    const std::string disk = IsArchivePath(bookPath) ? ArchivePart(bookPath) : bookPath;
    const std::string folder = std::filesystem::path(disk).parent_path().string();
    std::optional<std::string> target =
        saveAs_(DisplayPath(folder) + "/" + BookTitleOf(bookPath) + "-notes.md");
    if (!target) {
        return false;
    }
    BookNotes notes;
    notes.bookPath = bookPath;
    // notes keeps pointers to lines and to the cards' root, so both must outlive
    // FormatNotesMarkdown.
    notes.lines = &lines;
    notes.toUtf8 = toUtf8;
    notes.markEntries = markEntries;
    // The managers hold the newest state when they exist; otherwise the files do.
    notes.bookmarks = bookmarks_ != nullptr ? bookmarks_->List().Rows()
                                            : LoadBookmarks(dataDir_ + kBookmarkFile).Rows();
    // Declared outside the branch so the loaded tree lives until after writing, since notes.cards
    // points into it.
    std::optional<CollectionTree> storedCards;
    if (cards_ != nullptr) {
        notes.cards = &cards_->Tree().Root();
    } else {
        storedCards.emplace(LoadCards(dataDir_ + kCardFile, Today()));
        notes.cards = &storedCards->Root();
    }
    const std::string error = WriteFileAtomically(*target, FormatNotesMarkdown(notes));
    // An empty error string means the write succeeded.
    if (!error.empty()) {
        Dialogs().Message("Error", "Cannot write " + *target + ": " + error, MsgIcon::Error,
                          MsgButtons::Ok);
        return false;
    }
    return true;
}

}  // namespace vellumar
