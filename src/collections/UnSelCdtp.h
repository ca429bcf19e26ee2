#pragma once

#include <QDialog>

#include "collections/CollectionTree.h"
#include "collections/DialogRunner.h"

class QPushButton;

namespace vellumar {

class CollectionTreeView;

/// The card-type chooser: the card types of the card tree, read-only, for filing a new card.
/// Cancel (or Esc) files none.
class TFmSelCardType : public QDialog {
    Q_OBJECT
public:
    explicit TFmSelCardType(CollectionTree& cards, QWidget* parent = nullptr);

    void SetRunner(DialogRunner runner) { runner_ = std::move(runner); }
    /// Shows the types of `cards`; the chosen type, or nullptr when none was chosen.
    TreeNode* Choose(CollectionTree& cards);

    CollectionTreeView* Tree() const { return tree_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

private:
    CollectionTreeView* tree_;
    QPushButton* ok_;
    QPushButton* cancel_;
    DialogRunner runner_ = ExecDialog;
};

}  // namespace vellumar
