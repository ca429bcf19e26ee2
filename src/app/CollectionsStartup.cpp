/*
 * Wires the collection dialogs (bookmarks, favourites, cards) into the explorer window.
 * WindowsHost answers the dialogs by passing each request to the explorer, its reading window or
 * the shared state. CollectionsOwner keeps that host beside the collections and, as a Qt child of
 * the explorer, is deleted with it. Each registered command builds a fresh CollectionContext at
 * the moment it runs, so it sees the current file, selection and encoding. FindCollections finds
 * the owner again by its object name.
 */
#include "app/CollectionsStartup.h"

#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <memory>

#include "collections/Collections.h"
#include "explorer/UnMain.h"
#include "platform/CodePage.h"
#include "reader/VMBook.h"
#include "windows/WindowLinks.h"

namespace vellumar {
namespace {

// Handled apart from the tag commands because it works only while a book is being read.
constexpr int kExportNotes = 803;

std::string RunningToUtf8(std::string_view bytes) {
    return CodePage::Running().ToUtf8(bytes);
}

// The two windows as the collection dialogs see them.
class WindowsHost final : public ICollectionsHost {
public:
    WindowsHost(TFmMain& explorer, ApplicationState& state) : explorer_(explorer), state_(state) {}

    std::string CurrentFile() const override { return explorer_.CurrentFile(); }
    bool ReadingActive() const override { return state_.readingActive; }
    // Does nothing without a reading window; after the move it redraws so the page shown matches
    // the new offset.
    void GotoOffset(std::int64_t offset) override {
        if (IReadingWindow* reading = explorer_.ReadingWindow(); reading != nullptr) {
            reading->Book().Book().GotoOffset(offset);
            reading->Book().Redraw();
        }
    }
    void RememberPosition(const std::string& path, std::int64_t offset) override {
        state_.readingPositions.Remember(path, offset);
    }
    bool OpenPath(const std::string& path, bool silent) override {
        return explorer_.OpenPath(path, silent);
    }
    void OpenForReading() override { explorer_.OpenForReading(); }
    // Without a reading window there is nothing unsaved, so the caller may go on.
    bool QuerySaveModified() override {
        IReadingWindow* reading = explorer_.ReadingWindow();
        return reading == nullptr || reading->QuerySaveModified();
    }

private:
    TFmMain& explorer_;
    ApplicationState& state_;
};

// Ties the collections' life to the explorer window's: a child object, deleted with it.
class CollectionsOwner final : public QObject {
public:
    // Parenting to the explorer hands ownership to Qt. host is declared before collections, so it
    // is built before it is passed to them and is destroyed after them.
    CollectionsOwner(TFmMain& explorer, ApplicationState& state)
        : QObject(&explorer),
          host(explorer, state),
          collections(state.programDir, host, &explorer) {
        setObjectName(QStringLiteral("Collections"));
    }

    WindowsHost host;
    Collections collections;
};

// Matches the menu's text exactly, accelerator ampersand included; a missing bar or no match gives
// nullptr.
QMenu* FavoriteMenuOf(QMenuBar* bar) {
    if (bar == nullptr) {
        return nullptr;
    }
    for (QAction* action : bar->actions()) {
        if (action->menu() != nullptr && action->text() == QLatin1String("F&avorite")) {
            return action->menu();
        }
    }
    return nullptr;
}

// Text is converted from the running code page by default; a reading window switches conversion to
// its book's encoding, and the selection is converted the same way.
CollectionContext ContextOf(TFmMain& explorer, const ApplicationState& state) {
    CollectionContext context;
    context.currentFile = explorer.CurrentFile();
    context.readingActive = state.readingActive;
    context.toUtf8 = RunningToUtf8;
    context.clipboardBook = explorer.Flags().clipboardBook;
    if (IReadingWindow* reading = explorer.ReadingWindow(); reading != nullptr) {
        context.book = &reading->Book().Book();
        // The book's bytes are in its own encoding, which need not be the running one.
        const CodePage* page = &reading->Book().Encoding();
        context.toUtf8 = [page](std::string_view bytes) { return page->ToUtf8(bytes); };
        context.selectedText = context.toUtf8(reading->Book().GetSelText());
    }
    return context;
}

}  // namespace

// The owner is not deleted here: the explorer owns it. The commands capture explorer, state and
// collections by reference, and the collections live exactly as long as the explorer does.
Collections& StartCollections(TFmMain& explorer, ApplicationState& state) {
    auto* owner = new CollectionsOwner(explorer, state);
    Collections& collections = owner->collections;
    collections.AttachFavoriteMenu(FavoriteMenuOf(explorer.menuBar()));
    if (IReadingWindow* reading = explorer.ReadingWindow(); reading != nullptr) {
        collections.AttachFavoriteMenu(FavoriteMenuOf(reading->Widget()->findChild<QMenuBar*>()));
    }
    for (int tag : {kTagAddFavorite, kTagManageFavorites, kTagNewCard, kTagManageCards,
                    kTagAddBookmark, kTagManageBookmarks}) {
        explorer.RegisterCommand(tag, [&explorer, &state, &collections, tag] {
            explorer.Flags().dialogShown = true;
            collections.Execute(tag, ContextOf(explorer, state));
        });
    }
    explorer.RegisterCommand(kExportNotes, [&explorer, &state, &collections] {
        IReadingWindow* reading = explorer.ReadingWindow();
        // Without a book open for reading there are no notes, so the command is ignored.
        if (reading == nullptr || !state.readingActive) {
            return;
        }
        explorer.Flags().dialogShown = true;
        const TVMBook& book = reading->Book();
        collections.ExportNotes(explorer.CurrentFile(), book.Lines(), book.Book().MarkEntries(),
                                RunningToUtf8);
    });
    return collections;
}

// Searches direct children only, where StartCollections places the owner.
Collections* FindCollections(TFmMain& explorer) {
    // Only `StartCollections` names a child of the explorer so.
    QObject* owner =
        explorer.findChild<QObject*>(QStringLiteral("Collections"), Qt::FindDirectChildrenOnly);
    return owner != nullptr ? &static_cast<CollectionsOwner*>(owner)->collections : nullptr;
}

}  // namespace vellumar
