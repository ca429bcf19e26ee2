/*
 * Drives the Collections front end with a FakeHost, scripted dialogs and a temporary data
 * directory. Dialogs run through a replaceable runner rather than real modal loops. ShownBook lays
 * out a small book with no window, giving commands that need a reading position a real TBookText.
 * The tests cover which command tags run in which context, what a new bookmark takes from the
 * book, card creation and notes export, building the favourites menu, and dialogs outliving their
 * parent window.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>
#include <string>

#include "FakeHost.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "book/BookLines.h"
#include "book/BookOwner.h"
#include "book/BookText.h"
#include "collections/CollectionFiles.h"
#include "collections/Collections.h"
#include "collections/UnCard.h"
#include "collections/UnFavo.h"
#include "platform/CodePage.h"
#include "platform/ManualDispatcher.h"

namespace vellumar {
namespace {

using testing::DriveWith;
using testing::FakeHost;
using testing::ReadAll;
using testing::ScriptedDialogs;
using testing::TempDir;

// A book laid out without a window: ten characters a line, two lines a screen.
class ShownBook final : public IBookOwner {
public:
    ShownBook() {
        lines.AssignSilently({"first line", "second one", "third line", "fourth", "fifth"});
        book.SetSourceLines(&lines);
        // Every one of the 256 byte widths is 1, so a ten-byte line fills one row exactly.
        std::array<int, 256> widths{};
        widths.fill(1);
        book.SetWidths(widths, 2);
        book.SetGeometry(10, 2);
        // The book starts on page 2, so the bookmark checks see a position and percentage other
        // than the start.
        book.GotoPage(2, false, PageMove::Absolute);
    }
    bool LayoutEnabled() const override { return true; }
    bool Loading() const override { return false; }
    void OnDivPages() override {}
    MarkSelection Selection() const override { return {}; }
    void Redraw() override {}

    BookLines lines;
    ManualDispatcher dispatcher;
    // Declared after lines and dispatcher so both exist when the book is built from them and from
    // this owner.
    TBookText book{*this, dispatcher};
};

std::string Utf8(std::string_view bytes) {
    // Passed in each CollectionContext as the text converter, using the running code page.
    return CodePage::Running().ToUtf8(bytes);
}

class CollectionsTest : public ::testing::Test {
protected:
    std::string DataDir() const { return dir.Path().string() + "/"; }

    TempDir dir;
    FakeHost host;
    ScriptedDialogs dialogs;
};

TEST_F(CollectionsTest, CommandsRunOnlyWhenTheyCan) {
    Collections collections(DataDir(), host, nullptr);
    int shown = 0;
    // Counts each dialog run instead of showing it and returns 0 for it.
    collections.SetRunner([&](QDialog&) {
        ++shown;
        return 0;
    });
    ShownBook open;
    CollectionContext browsing{"", false, nullptr, "", Utf8};
    // With no book open, the three adding commands and the unknown tag 60 return false and show
    // nothing. The three managing commands each show one dialog, and the two adding commands while
    // reading add two more, five in all.
    for (int tag : {kTagAddBookmark, kTagNewCard, kTagAddFavorite, 60}) {
        EXPECT_FALSE(collections.Execute(tag, browsing)) << tag;
    }
    for (int tag : {kTagManageBookmarks, kTagManageFavorites, kTagManageCards}) {
        EXPECT_TRUE(collections.Execute(tag, browsing)) << tag;
    }
    CollectionContext reading{"/b/novel.txt", true, &open.book, "text", Utf8};
    for (int tag : {kTagAddBookmark, kTagAddFavorite}) {
        EXPECT_TRUE(collections.Execute(tag, reading)) << tag;
    }
    EXPECT_EQ(shown, 5);
}

TEST_F(CollectionsTest, ANewBookmarkTakesTheReadingBooksPlace) {
    ShownBook open;
    ASSERT_EQ(open.book.CurPage(), 2);
    Collections collections(DataDir(), host, nullptr);
    collections.SetRunner(DriveWith([&](QDialog&) {
        const TFmMark::Controls& ui = collections.Bookmarks().Ui();
        // The bookmark dialog is filled from the open book before Add is clicked: its start
        // offset, the percentage for page 2, and the first displayed line.
        EXPECT_EQ(ui.position->text().toLongLong(), open.book.StartOffset());
        EXPECT_EQ(ui.percent->text().toStdString(), PercentText(2, open.book.PageCount()));
        EXPECT_EQ(ui.text->text().toStdString(), open.book.DisplayLines().front());
        ui.add->click();
    }));
    collections.Execute(kTagAddBookmark, {"/b/novel.txt", true, &open.book, "", Utf8});
    EXPECT_EQ(collections.Bookmarks().List().Rows()[0].file, "/b/novel.txt");
}

TEST_F(CollectionsTest, ANewCardIsTitledWithTheBookAndTheNotesFindIt) {
    ShownBook open;
    Collections collections(DataDir(), host, nullptr);
    collections.SetRunner(DriveWith([&](QDialog& dialog) {
        if (&dialog == &collections.Cards()) {
            collections.Cards().Ui().ok->click();
        } else {
            dialog.accept();  // the chooser with the root type selected
        }
    }));
    // The two dialogs are told apart by identity: the card editor gets OK, and every other dialog
    // shown is accepted.
    collections.Execute(kTagNewCard, {"/b/novel.txt", true, &open.book, "second one", Utf8});

    std::string suggested;
    const std::string target = dir.Path().string() + "/out.md";
    // The chooser records the suggested name and answers with a path inside the temporary
    // directory, so the export lands where the test can read it.
    collections.SetSaveAsChooser([&](const std::string& name) {
        suggested = name;
        return std::optional<std::string>(target);
    });
    ASSERT_TRUE(collections.ExportNotes("/b/novel.txt", open.lines, {"14=1?10?penmark"}, Utf8));
    // The suggestion is the book's path with its extension replaced by "-notes.md".
    EXPECT_EQ(suggested, "/b/novel-notes.md");
    const std::string notes = ReadAll(target);
    EXPECT_NE(notes.find("- blue, offset 13, 10 bytes\n\n> second one\n"), std::string::npos)
        << notes;
    EXPECT_NE(notes.find("### New Card\n"), std::string::npos) << notes;

    // A chooser that returns nothing cancels the export, and ExportNotes reports false.
    collections.SetSaveAsChooser([](const std::string&) { return std::nullopt; });
    EXPECT_FALSE(collections.ExportNotes("/b/novel.txt", open.lines, {}, Utf8));
}

TEST_F(CollectionsTest, TheFavoriteMenusAreBuiltAtStart) {
    dir.Write(kFavoriteFile, "Favorite?0?1?Favorite\n\tone?2?2?/one.txt\n");
    QMenu menu;
    for (const char* fixed : {"a", "b"}) {
        menu.addAction(QString::fromLatin1(fixed));
    }
    menu.addSeparator();
    Collections collections(DataDir(), host, nullptr);
    // Favourites from the file go after the menu's own actions and separator: two fixed actions, a
    // separator, then "one" at index 3.
    collections.AttachFavoriteMenu(&menu);
    ASSERT_EQ(menu.actions().size(), 4);
    EXPECT_EQ(menu.actions()[3]->text(), QStringLiteral("one"));
}

TEST_F(CollectionsTest, TheDialogsMayEndWithTheirParentWindow) {
    auto window = std::make_unique<QWidget>();
    Collections collections(DataDir(), host, window.get());
    // Collections is created with a parent window, and the Cards dialog is built before that
    // window is destroyed.
    collections.SetRunner(DriveWith([&](QDialog&) { collections.Favorites().Ui().add->click(); }));
    collections.Execute(kTagAddFavorite, {"/x.txt", false, nullptr, "", Utf8});
    collections.Cards();
    window.reset();
    // Collections still exists after the window is gone, and the favourite added through the
    // dialog is already in the file.
    EXPECT_NE(ReadAll(dir.Path() / kFavoriteFile).find("x.txt?2?2?/x.txt"), std::string::npos);
}

}  // namespace
}  // namespace vellumar
