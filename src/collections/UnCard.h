#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>

#include "collections/CardRecord.h"
#include "collections/CollectionTree.h"
#include "collections/DialogRunner.h"
#include "collections/TreeFile.h"

class QAction;
class QTreeWidgetItem;
class QDateEdit;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace vellumar {

class CollectionTreeView;
class TFmSelCardType;

/// The book-card manager: a tree of card types and cards, each card a title, author, date,
/// content and memo. Browse mode shows the selected card; edit mode (after Add Card, Add Type
/// or Modify) lets the fields change until OK or Cancel. Created on first use; "Cards.dat" is
/// written when the tree changed, as the dialog closes and when it is destroyed.
class TFmCard : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Browse, Edit };

    struct Controls {
        CollectionTreeView* tree;
        QLineEdit* title;
        QLineEdit* author;
        QDateEdit* date;
        QPlainTextEdit* content;
        QPlainTextEdit* memo;
        QPushButton* edit;
        QPushButton* ok;
        QPushButton* cancel;
        QPushButton* close;
        QMenu* cardMenu;
        QAction* addCard;
        QAction* addType;
        QAction* modify;
        QAction* remove;
        QAction* rename;
    };

    /// Reads "Cards.dat" from `dataDir` (ending in "/"); `today` dates new cards.
    TFmCard(const std::string& dataDir, const CardDate& today, QWidget* parent = nullptr);
    ~TFmCard() override;

    /// Runs this dialog and the type chooser.
    void SetRunner(DialogRunner runner);
    /// Shows the manager (command 88).
    void ShowManage();
    /// Asks for a card type and files a new card there whose content is `text` and whose title
    /// is `bookTitle`, then shows the manager to finish it (command 87). Texts are UTF-8.
    void NewCardFromBook(const std::string& text, const std::string& bookTitle);
    /// Writes "Cards.dat" when the tree changed, joined with what another instance wrote there,
    /// and shows the tree as written; the error, or empty.
    std::string Save();

    Mode CurrentMode() const { return mode_; }
    CollectionTree& Tree() { return tree_; }
    const Controls& Ui() const { return ui_; }
    TFmSelCardType& Chooser();

public slots:
    void done(int result) override;

private:
    void BuildControls();
    void SetMode(Mode mode);
    void ShowRecord(const TreeNode* node);
    CardRecord FieldsRecord() const;
    void OnCurrentChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    /// The save question of an open edit; true when the edit is over and the caller may go on.
    bool FinishEdit();
    void Add(bool card);
    void Modify();
    bool SaveCard();
    void CancelEdit();
    void DeleteSelected();
    void Rename(TreeNode* node, const QString& name);
    void Changed();
    void SelectQuietly(const TreeNode& node);
    std::string Write();

    CardDate today_;
    TreeFile file_;
    CollectionTree tree_;
    Controls ui_{};
    Mode mode_ = Mode::Browse;
    /// The node the open edit belongs to.
    std::uint64_t editingId_ = 0;
    bool newNode_ = false;
    /// The tree's modified flag before a new node was added, for a cancelled addition.
    bool modifiedBeforeAdd_ = false;
    std::unique_ptr<TFmSelCardType> chooser_;
    DialogRunner runner_ = ExecDialog;
};

}  // namespace vellumar
