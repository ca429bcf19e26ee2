#pragma once

#include <QPointer>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "collections/CollectionsHost.h"
#include "collections/DialogRunner.h"
#include "collections/UnMark.h"

class QMenu;
class QWidget;

namespace vellumar {

class BookLines;
class TBookText;
class TFmCard;
class TFmFavorite;

/// The command tags the collections serve in both windows.
inline constexpr int kTagAddFavorite = 85;
inline constexpr int kTagManageFavorites = 86;
inline constexpr int kTagNewCard = 87;
inline constexpr int kTagManageCards = 88;
inline constexpr int kTagAddBookmark = 801;
inline constexpr int kTagManageBookmarks = 802;

/// What a collection command needs of the windows at the moment it runs.
struct CollectionContext {
    /// The full path of the current file, bytes; empty when nothing is selected.
    std::string currentFile;
    /// The reading window is in use.
    bool readingActive = false;
    /// The reading book, for a new bookmark; nullptr when none is open.
    const TBookText* book = nullptr;
    /// The selected text of the reading book (or its screen's text) as UTF-8, for a new card.
    std::string selectedText;
    /// Turns the reading book's bytes into UTF-8.
    std::function<std::string(std::string_view)> toUtf8;
    /// The reading book is the clipboard's text, not the current file.
    bool clipboardBook = false;
};

/// The title a card made from the clipboard's text gets: the reading window's name for it.
inline constexpr const char* kClipboardBookTitle = "View Clipboard";

/// Whether a collection command can run now: a new bookmark or card needs the reading window
/// with a book, adding a favourite needs a current file; the managers always can. The clipboard's
/// text takes no bookmark: it is kept nowhere, so the bookmark could never be opened again.
bool CollectionCommandEnabled(int tag, const CollectionContext& context);

/// Where the reading book is, for a new bookmark of `path`.
BookmarkPlace BookmarkPlaceOf(const TBookText& book, const std::string& path,
                              const std::function<std::string(std::string_view)>& toUtf8);

/// The collections of a run: the favourites manager made at start (its loading builds the
/// favourite menus), the bookmark and card managers made on first use, and the notes export.
class Collections {
public:
    /// Asks where to write the notes, suggesting a file name; nullopt when cancelled.
    using SaveAsChooser = std::function<std::optional<std::string>(const std::string& suggested)>;

    Collections(std::string dataDir, ICollectionsHost& host, QWidget* parent);
    ~Collections();
    Collections(const Collections&) = delete;
    Collections& operator=(const Collections&) = delete;

    /// Runs the managers and the card-type chooser through `runner` (tests).
    void SetRunner(DialogRunner runner);
    void SetSaveAsChooser(SaveAsChooser chooser) { saveAs_ = std::move(chooser); }

    TFmFavorite& Favorites();
    TFmMark& Bookmarks();
    TFmCard& Cards();
    /// Keeps a window's "F&avorite" menu (three fixed entries first) in step with the tree.
    void AttachFavoriteMenu(QMenu* menu);

    /// Runs one of the six collection commands; false for any other tag or a command that
    /// cannot run now (`CollectionCommandEnabled`).
    bool Execute(int tag, const CollectionContext& context);

    /// Writes the Markdown notes of the reading book: asks where, then writes the file whole.
    /// Returns false when cancelled or when writing failed (then after telling the reader).
    bool ExportNotes(const std::string& bookPath, const BookLines& lines,
                     const std::vector<std::string>& markEntries,
                     const std::function<std::string(std::string_view)>& toUtf8);

private:
    std::string dataDir_;
    ICollectionsHost& host_;
    QPointer<QWidget> parent_;
    // Owned here, and children of `parent` for placement and modality: whichever goes first
    // deletes them, and a pointer of a dialog already gone reads as null.
    QPointer<TFmFavorite> favorites_;
    QPointer<TFmMark> bookmarks_;
    QPointer<TFmCard> cards_;
    std::optional<DialogRunner> runner_;
    SaveAsChooser saveAs_;
};

}  // namespace vellumar
