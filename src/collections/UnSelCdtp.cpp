/*
 * A dialog that shows only the folders of a card tree so the user can pick one. The constructor
 * builds the view and the OK and Cancel buttons. Choose rebinds the view to the given tree, falls
 * back to selecting the root, runs the dialog through runner_, and returns the selected node only
 * when the dialog was accepted.
 */
#include "collections/UnSelCdtp.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "collections/CollectionTreeView.h"
#include "collections/DialogFont.h"
#include "platform/qt/DialogPlacement.h"

namespace vellumar {

TFmSelCardType::TFmSelCardType(CollectionTree& cards, QWidget* parent)
    : QDialog(parent),
      tree_(new CollectionTreeView(cards, CollectionTreeView::Mode::FoldersOnly, this)),
      ok_(new QPushButton(QStringLiteral("&OK"), this)),
      cancel_(new QPushButton(QStringLiteral("&Cancel"), this)) {
    setWindowTitle(QStringLiteral("Please select card type"));
    setFont(DialogFont());
    setFixedSize(206, 415);
    ok_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tree_, 1);
    layout->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, &TFmSelCardType::accept);
    connect(cancel_, &QPushButton::clicked, this, &TFmSelCardType::reject);
    // A double-click accepts with the clicked folder as the selection.
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, &TFmSelCardType::accept);
}

TreeNode* TFmSelCardType::Choose(CollectionTree& cards) {
    tree_->SetTree(cards);
    // A selection already in the view is kept. When there is none, the root is selected, so OK
    // pressed without a click returns the root.
    if (tree_->SelectedNode() == nullptr) {
        tree_->SelectNode(cards.Root());
    }
    tree_->setFocus();
    CentreOverWindowInUse(*this);
    return runner_(*this) == QDialog::Accepted ? tree_->SelectedNode() : nullptr;
}

}  // namespace vellumar
