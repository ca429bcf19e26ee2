/*
 * Drives the card manager TFmCard through its own controls against a card file in a temporary data
 * directory. ScriptedDialogs records each message box and supplies the answers queued in
 * messageAnswers. Tests read back what the tree widget shows through Shown, the manager's mode,
 * and the card file once a manager is destroyed or another one loads it. Dialog runs go through
 * SetRunner and DriveWith, so a test can work the manager or the card type chooser while it is
 * open and then learn whether it closed.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "collections/CollectionFiles.h"
#include "collections/CollectionTreeView.h"
#include "collections/UnCard.h"
#include "collections/UnSelCdtp.h"

namespace vellumar {
namespace {

using testing::DriveWith;
using testing::ReadAll;
using testing::ScriptedDialogs;
using testing::TempDir;

// Every manager gets this as today's date; it shows wherever a card has no usable date of its own.
constexpr CardDate kToday{2026, 12, 12};

// Lists the tree in depth-first preorder with one ">" per level, e.g. {"Cards", ">Poems", ">>New
// Card"}.
std::vector<std::string> Shown(const QTreeWidget& tree) {
    std::vector<std::string> names;
    std::vector<std::pair<const QTreeWidgetItem*, std::string>> stack;
    // Items are pushed in reverse so the first top-level item, and later each first child, pops
    // off the stack first, keeping the shown order.
    for (int i = tree.topLevelItemCount() - 1; i >= 0; --i) {
        stack.emplace_back(tree.topLevelItem(i), "");
    }
    while (!stack.empty()) {
        auto [item, indent] = stack.back();
        stack.pop_back();
        names.push_back(indent + item->text(0).toStdString());
        for (int i = item->childCount() - 1; i >= 0; --i) {
            stack.emplace_back(item->child(i), indent + ">");
        }
    }
    return names;
}

class CardsTest : public ::testing::Test {
protected:
    // The trailing slash separates the directory from kCardFile, which FilePath appends directly.
    std::string DataDir() const { return dir.Path().string() + "/"; }
    std::string FilePath() const { return DataDir() + kCardFile; }

    TempDir dir;
    ScriptedDialogs dialogs;
};

// With no card file a manager starts with only the root, its fixed text and today's date. It is in
// browse mode, where the fields are read-only and OK is off.
TEST_F(CardsTest, AFirstRunShowsTheRootCardInBrowseMode) {
    TFmCard cards(DataDir(), kToday);
    const TFmCard::Controls& ui = cards.Ui();
    EXPECT_EQ(Shown(*ui.tree), (std::vector<std::string>{"Cards"}));
    EXPECT_EQ(ui.content->toPlainText(),
              QStringLiteral("Book Cards Tree Root.\nCannot be deleted."));
    EXPECT_EQ(ui.date->date(), QDate(2026, 12, 12));
    EXPECT_EQ(cards.CurrentMode(), TFmCard::Mode::Browse);
    EXPECT_TRUE(ui.content->isReadOnly());
    EXPECT_FALSE(ui.date->isEnabled());
    EXPECT_FALSE(ui.ok->isEnabled());
    EXPECT_TRUE(ui.addCard->isEnabled());

    // Delete on the root is refused with a message and asks no question.
    ui.remove->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Root book card folder cannot be deleted!");
}

TEST_F(CardsTest, ANewCardNeedsContentAndIsKeptAcrossRuns) {
    {
        TFmCard cards(DataDir(), kToday);
        const TFmCard::Controls& ui = cards.Ui();
        // A new type is renamed in place and given content; types keep a record too.
        ui.addType->trigger();
        EXPECT_EQ(cards.CurrentMode(), TFmCard::Mode::Edit);
        testing::RenameInPlace(*ui.tree, QStringLiteral("Poems"));
        ui.content->setPlainText(QStringLiteral("a type may carry a record"));
        ui.ok->click();
        // The card goes under the selected type, and Add Card stays off while it is being edited.
        ui.addCard->trigger();
        EXPECT_FALSE(ui.addCard->isEnabled());
        EXPECT_EQ(ui.tree->currentItem()->parent()->text(0), QStringLiteral("Poems"));
        ui.title->setText(QStringLiteral("Title `with` marks"));
        ui.date->setDate(QDate(2020, 2, 29));
        // OK with empty content is refused with a message and leaves the manager in edit mode.
        ui.ok->click();
        EXPECT_EQ(dialogs.messages.back().text, "Card Content cannot be empty!");
        EXPECT_EQ(cards.CurrentMode(), TFmCard::Mode::Edit);
        ui.content->setPlainText(QStringLiteral("床前明月光\n疑是地上霜"));
        ui.ok->click();
        EXPECT_EQ(cards.CurrentMode(), TFmCard::Mode::Browse);
        // The node keeps the name New Card; the title typed above is a field of the record, not
        // the name.
        EXPECT_EQ(Shown(*ui.tree), (std::vector<std::string>{"Cards", ">Poems", ">>New Card"}));
    }
    TFmCard again(DataDir(), kToday);
    // The card is found through the model and selected through its item so the fields load from
    // the reloaded record. The backquotes in the title, both content lines and the leap day all
    // come back unchanged.
    TreeNode& card = *again.Tree().Root().Children()[0]->Children()[0];
    again.Ui().tree->setCurrentItem(again.Ui().tree->ItemOf(card));
    EXPECT_EQ(again.Ui().title->text(), QStringLiteral("Title `with` marks"));
    EXPECT_EQ(again.Ui().content->toPlainText(), QStringLiteral("床前明月光\n疑是地上霜"));
    EXPECT_EQ(again.Ui().memo->toPlainText(), QString());
    EXPECT_EQ(again.Ui().date->date(), QDate(2020, 2, 29));
    EXPECT_EQ(card.spec.data.back(), '`');  // an empty memo leaves the last separator
}

TEST_F(CardsTest, CancellingANewCardRemovesItAndSelectsTheNodeBefore) {
    dir.Write(kCardFile, "Cards?0?1?``20260101`\n\tA?2?2?``20260101`\n");
    // The file is read before the manager opens, so the check at the end proves that cancelling
    // wrote nothing.
    const std::string stored = ReadAll(FilePath());
    {
        TFmCard cards(DataDir(), kToday);
        const TFmCard::Controls& ui = cards.Ui();
        ui.tree->setCurrentItem(ui.tree->topLevelItem(0)->child(0));
        ui.addCard->trigger();
        testing::RenameInPlace(*ui.tree, QStringLiteral("Z"));
        EXPECT_EQ(Shown(*ui.tree), (std::vector<std::string>{"Cards", ">A", ">Z"}));
        // Cancel on a card that was never saved removes it and selects A, the node before it,
        // leaving the tree unmodified.
        ui.cancel->click();
        EXPECT_EQ(Shown(*ui.tree), (std::vector<std::string>{"Cards", ">A"}));
        EXPECT_EQ(ui.tree->currentItem()->text(0), QStringLiteral("A"));
        EXPECT_FALSE(cards.Tree().Modified());
    }
    EXPECT_EQ(ReadAll(FilePath()), stored);
}

TEST_F(CardsTest, ChangingTheSelectionWhileEditingAsksToSave) {
    dir.Write(kCardFile, "Cards?0?1?``20260101`\n\tA?2?2?``20260101`\n\tB?2?2?``20260101`\n");
    TFmCard cards(DataDir(), kToday);
    const TFmCard::Controls& ui = cards.Ui();
    QTreeWidgetItem* a = ui.tree->topLevelItem(0)->child(0);
    QTreeWidgetItem* b = ui.tree->topLevelItem(0)->child(1);
    ui.tree->setCurrentItem(a);
    ui.modify->trigger();
    ui.content->setPlainText(QStringLiteral("changed"));

    // Cancel on the save question keeps the selection on A and the manager in edit mode.
    dialogs.messageAnswers = {MsgResult::Cancel};
    ui.tree->setCurrentItem(b);
    EXPECT_EQ(ui.tree->currentItem()->text(0), QStringLiteral("A"));
    EXPECT_EQ(cards.CurrentMode(), TFmCard::Mode::Edit);

    // Yes saves the edit into A's record, moves the selection to B and returns to browse mode.
    dialogs.messageAnswers = {MsgResult::Yes};
    ui.tree->setCurrentItem(ui.tree->topLevelItem(0)->child(1));
    EXPECT_EQ(ui.tree->currentItem()->text(0), QStringLiteral("B"));
    EXPECT_EQ(cards.CurrentMode(), TFmCard::Mode::Browse);
    EXPECT_EQ(ParseCardRecord(cards.Tree().Root().Children()[0]->spec.data, kToday).content,
              "changed");

    ui.modify->trigger();
    ui.content->setPlainText(QStringLiteral("dropped"));
    // No discards the edit: the fields show A's saved content again and B's record keeps its empty
    // content.
    dialogs.messageAnswers = {MsgResult::No};
    ui.tree->setCurrentItem(ui.tree->topLevelItem(0)->child(0));
    EXPECT_EQ(ui.content->toPlainText(), QStringLiteral("changed"));
    EXPECT_EQ(ParseCardRecord(cards.Tree().Root().Children()[1]->spec.data, kToday).content, "");
    // One question is asked per selection change while editing, three in all.
    EXPECT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[0].text, "Current card modified, save it?");
}

TEST_F(CardsTest, ClosingWhileEditingAsksAndNoDiscards) {
    TFmCard cards(DataDir(), kToday);
    int stillOpen = 0;
    // The runner works the open dialog, then counts each close that left it visible.
    cards.SetRunner(DriveWith([&](QDialog& dialog) {
        cards.Ui().addCard->trigger();
        cards.Ui().content->setPlainText(QStringLiteral("draft"));
        // Cancel keeps the dialog open with the draft; No closes it and throws the new card away.
        dialogs.messageAnswers = {MsgResult::Cancel};
        cards.Ui().close->click();
        stillOpen += dialog.isVisible() ? 1 : 0;
        dialogs.messageAnswers = {MsgResult::No};
        cards.Ui().close->click();
        stillOpen += dialog.isVisible() ? 1 : 0;
    }));
    cards.ShowManage();
    EXPECT_EQ(stillOpen, 1);
    EXPECT_EQ(Shown(*cards.Ui().tree), (std::vector<std::string>{"Cards"}));
    // No card file appears, because nothing was saved during the run.
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
}

TEST_F(CardsTest, RenamingRefusesAQuestionMark) {
    dir.Write(kCardFile, "Cards?0?1?``20260101`\n\tA?2?2?``20260101`\n");
    TFmCard cards(DataDir(), kToday);
    QTreeWidgetItem* a = cards.Ui().tree->topLevelItem(0)->child(0);
    // Setting the item's text is how an in-place rename reaches the manager. A name with "?" is
    // refused and the model keeps A, while backquotes are accepted.
    a->setText(0, QStringLiteral("A?"));
    EXPECT_EQ(dialogs.messages.back().text, "Card name cannot include \"?\"!");
    EXPECT_EQ(cards.Tree().Root().Children()[0]->spec.name, "A");
    cards.Ui().tree->topLevelItem(0)->child(0)->setText(0, QStringLiteral("`quoted`"));
    EXPECT_EQ(cards.Tree().Root().Children()[0]->spec.name, "`quoted`");
}

TEST_F(CardsTest, ANewCardFromTheBookIsFiledUnderTheChosenType) {
    // The root holds a card, note, and a type, Poems, which holds a card, poem.
    dir.Write(kCardFile,
              "Cards?0?1?``20260101`\n\tnote?2?2?``20260101`\n\tPoems?0?1?New Type\n"
              "\t\tpoem?2?2?``20260101`\n");
    TFmCard cards(DataDir(), kToday);
    std::vector<std::string> chooserShows;
    bool managerEditing = false;
    cards.SetRunner(DriveWith([&](QDialog& dialog) {
        // The runner serves both dialogs: first the chooser that picks a type, then the manager.
        if (&dialog == &cards.Chooser()) {
            chooserShows = Shown(*cards.Chooser().Tree());
            cards.Chooser().OkButton()->click();  // the root stays selected
            return;
        }
        managerEditing = cards.CurrentMode() == TFmCard::Mode::Edit;
        cards.Ui().ok->click();
        cards.Ui().close->click();
    }));
    cards.NewCardFromBook("selected\ntext", "novel");
    // The chooser lists only types, so the cards note and poem are absent.
    EXPECT_EQ(chooserShows, (std::vector<std::string>{"Cards", ">Poems"}));
    EXPECT_TRUE(managerEditing);
    TreeNode& root = cards.Tree().Root();
    // The new card lands second among the root's three children, between note and Poems, and is
    // named New Card. The selected text becomes its content, the book name its title and kToday
    // its date.
    ASSERT_EQ(root.Children().size(), 3u);
    const TreeNode& added = *root.Children()[1];
    EXPECT_EQ(added.spec.name, "New Card");
    // The default date is far from kToday, so a match with kToday shows the date was stored in the
    // record.
    CardRecord card = ParseCardRecord(added.spec.data, {1999, 1, 1});
    EXPECT_EQ(card.content, "selected\ntext");
    EXPECT_EQ(card.title, "novel");
    EXPECT_EQ(card.date, kToday);
}

// The window showed the day before (its field refuses year 0) or the first day it knows
// (1752-09-14) instead, and saved that with the next edit.
TEST_F(CardsTest, TheWindowShowsTheDayTheRecordReads) {
    // The root reads 2020-02-02. noDay has year 0, old a year before 1752-09-14 (the date field's
    // default minimum), and short a February 30.
    dir.Write(kCardFile,
              "Cards?0?1?``20200202`\n\tnoDay?2?2?``00000101`\n\told?2?2?``15000101`\n"
              "\tshort?2?2?``20230230`\n");
    TFmCard cards(DataDir(), kToday);
    const struct {
        int child;
        QDate shown;
    } cases[] = {{0, QDate(2026, 12, 12)}, {1, QDate(1500, 1, 1)}, {2, QDate(2026, 12, 12)}};
    for (const auto& c : cases) {
        // Selecting the root first resets the date field to 2020-02-02, so no case can pass on a
        // date left over from the case before.
        cards.Ui().tree->setCurrentItem(cards.Ui().tree->topLevelItem(0));
        QTreeWidgetItem* item = cards.Ui().tree->topLevelItem(0)->child(c.child);
        cards.Ui().tree->setCurrentItem(item);
        EXPECT_EQ(cards.Ui().date->date(), c.shown) << item->text(0).toStdString();
    }
}

TEST_F(CardsTest, CancellingTheCardTypeChooserFilesNoCard) {
    TFmCard cards(DataDir(), kToday);
    bool managerShown = false;
    cards.SetRunner(DriveWith([&](QDialog& dialog) {
        if (&dialog == &cards.Chooser()) {
            // Cancelling the chooser ends the call before the manager opens, so no card is filed
            // and the tree stays unmodified.
            cards.Chooser().CancelButton()->click();
            return;
        }
        managerShown = true;
    }));
    cards.NewCardFromBook("selected", "novel");
    EXPECT_FALSE(managerShown);
    EXPECT_TRUE(cards.Tree().Root().Children().empty());
    EXPECT_FALSE(cards.Tree().Modified());
}

}  // namespace
}  // namespace vellumar

namespace vellumar {
namespace {

// Adds a card under the selected node through the card menu, as a reader does.
void AddCardThroughTheMenu(TFmCard& cards, const QString& name, const QString& content) {
    // The same steps a reader takes: add, rename in place, fill the content, confirm.
    const TFmCard::Controls& ui = cards.Ui();
    ui.addCard->trigger();
    testing::RenameInPlace(*ui.tree, name);
    ui.content->setPlainText(content);
    ui.ok->click();
}

TEST_F(CardsTest, TwoManagersOnOneFileKeepEachOthersCards) {
    // Both managers load the same file before either changes it.
    dir.Write(kCardFile, "Cards?0?1?``20260101`\n\tA?2?2?``20260101`\n\tB?2?2?``20260101`\n");
    TFmCard one(DataDir(), kToday);
    TFmCard two(DataDir(), kToday);

    one.Ui().tree->setCurrentItem(one.Ui().tree->topLevelItem(0));
    AddCardThroughTheMenu(one, QStringLiteral("One"), QStringLiteral("first"));
    // After One is added the root's first child is still A, which Delete then removes once Ok is
    // queued.
    one.Ui().tree->setCurrentItem(one.Ui().tree->ItemOf(*one.Tree().Root().Children()[0]));
    dialogs.messageAnswers = {MsgResult::Ok};
    one.Ui().remove->trigger();  // A
    one.Ui().close->click();

    two.Ui().tree->setCurrentItem(two.Ui().tree->topLevelItem(0));
    AddCardThroughTheMenu(two, QStringLiteral("Two"), QStringLiteral("second"));
    // Closing each manager writes its changes. The second keeps the first's card One and the
    // first's removal of A.
    two.Ui().close->click();

    const std::vector<std::string> both{"Cards", ">B", ">One", ">Two"};
    EXPECT_EQ(Shown(*two.Ui().tree), both);  // the second manager shows the first's card
    // A fresh manager reads the same merged tree back from disk.
    TFmCard again(DataDir(), kToday);
    EXPECT_EQ(Shown(*again.Ui().tree), both);
    // No backup file is left beside the card file.
    EXPECT_FALSE(std::filesystem::exists(FilePath() + ".bak"));
}

}  // namespace
}  // namespace vellumar
