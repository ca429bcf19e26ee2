/*
 * Implements the book-card dialog. It loads the cards tree from its file, sorts it and shows it in
 * an editable tree view beside title, author, date, content and memo fields. Add and Modify switch
 * to Edit mode, with `editingId_` naming the node being edited; SaveCard or CancelEdit return to
 * Browse, and cancelling a just-added node removes it and restores the tree's earlier modified
 * flag. Changes made through SaveCard, Rename and tree moves pass through Changed, which marks the
 * tree modified, re-sorts it and rebuilds the view. Closing runs FinishEdit and then Save, and the
 * destructor writes again if anything is still unsaved.
 */
#include "collections/UnCard.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "collections/CollectionFiles.h"
#include "collections/CollectionTreeView.h"
#include "collections/DialogFont.h"
#include "collections/UnSelCdtp.h"
#include "platform/Dialogs.h"
#include "platform/qt/DialogPlacement.h"

namespace vellumar {
namespace {

// Card texts are held as UTF-8, and fromStdString reads them that way.
QString Q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

QDate ToQDate(const CardDate& date) {
    return QDate(date.year, date.month, date.day);
}

CardDate FromQDate(const QDate& date) {
    return {date.year(), date.month(), date.day()};
}

// Read-only fields keep their scroll bars and selection, greyed like the window.
void SetFieldEditable(QWidget* field, bool editable) {
    QPalette palette = field->palette();
    // The reference palette comes from the application, not the field, so a field greyed earlier
    // turns back to the normal base colour when it becomes editable again.
    const QPalette standard = QApplication::palette(field);
    palette.setColor(QPalette::Base, standard.color(editable ? QPalette::Base : QPalette::Window));
    field->setPalette(palette);
}

}  // namespace

// `tree_` is built from `file_.Load()`, so `file_` must stay declared before `tree_` in the class.
TFmCard::TFmCard(const std::string& dataDir, const CardDate& today, QWidget* parent)
    : QDialog(parent),
      today_(today),
      file_(CardsFile(dataDir + kCardFile, today)),
      tree_(file_.Load()) {
    tree_.Sort(LocaleNameLess);
    // Whatever the sort did to the flag, a tree that was just loaded counts as unchanged, so Write
    // does not rewrite the file for it.
    tree_.SetModified(false);
    BuildControls();
    ui_.tree->SelectNode(tree_.Root());
    ShowRecord(&tree_.Root());
    // SetMode is what applies the read-only state and grey palettes to the fields; the default
    // value of `mode_` alone does not do it.
    SetMode(Mode::Browse);
}

TFmCard::~TFmCard() {
    // The destructor writes only when the tree is still modified and shows any error. It does not
    // rebuild the view, because the dialog is going away.
    Write();
}

void TFmCard::BuildControls() {
    setWindowTitle(QStringLiteral("Book Card"));
    setFont(DialogFont());
    setMinimumSize(600, 454);
    resize(600, 454);

    // The view works directly on `tree_`, so every change to the tree must be followed by Rebuild
    // before nodes are selected in the view.
    ui_.tree = new CollectionTreeView(tree_, CollectionTreeView::Mode::Editable, this);
    ui_.title = new QLineEdit(this);
    ui_.author = new QLineEdit(this);
    ui_.date = new QDateEdit(this);
    ui_.date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    ui_.date->setCalendarPopup(true);
    // The field's own range starts in 1752: an older card would show, and be saved with, a
    // day it does not carry.
    ui_.date->setDateRange(ToQDate(kFirstCardDay), ToQDate(kLastCardDay));
    // The width fits a full date in the current font, so the chosen display format is not cut off.
    ui_.date->setMinimumWidth(
        ui_.date->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 40);
    ui_.content = new QPlainTextEdit(this);
    ui_.memo = new QPlainTextEdit(this);
    for (QPlainTextEdit* text : {ui_.content, ui_.memo}) {
        text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    ui_.edit = new QPushButton(QStringLiteral("&Edit"), this);
    ui_.ok = new QPushButton(QStringLiteral("&OK"), this);
    ui_.cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    ui_.close = new QPushButton(QStringLiteral("C&lose"), this);
    for (QPushButton* button : {ui_.edit, ui_.ok, ui_.cancel, ui_.close}) {
        // Otherwise a QDialog makes the focused button the default, and Enter in a line edit would
        // press it.
        button->setAutoDefault(false);
    }

    // One menu serves both the tree's context menu and the Edit button. SetMode enables and
    // disables its actions.
    ui_.cardMenu = new QMenu(this);
    ui_.addCard = ui_.cardMenu->addAction(QStringLiteral("&Add Card"));
    ui_.addType = ui_.cardMenu->addAction(QStringLiteral("Add &Type"));
    ui_.modify = ui_.cardMenu->addAction(QStringLiteral("&Modify"));
    ui_.cardMenu->addSeparator();
    ui_.remove = ui_.cardMenu->addAction(QStringLiteral("&Delete"));
    ui_.cardMenu->addSeparator();
    ui_.rename = ui_.cardMenu->addAction(QStringLiteral("&Rename"));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Title"), this));
    top->addWidget(ui_.title, 2);
    top->addWidget(new QLabel(QStringLiteral("Author"), this));
    top->addWidget(ui_.author, 1);
    top->addWidget(new QLabel(QStringLiteral("Date"), this));
    top->addWidget(ui_.date);
    auto* fields = new QVBoxLayout;
    fields->addLayout(top);
    fields->addWidget(new QLabel(QStringLiteral("Content"), this));
    fields->addWidget(ui_.content, 3);
    fields->addWidget(new QLabel(QStringLiteral("Memo"), this));
    fields->addWidget(ui_.memo, 1);
    auto* upper = new QHBoxLayout;
    upper->addWidget(ui_.tree, 2);
    upper->addLayout(fields, 5);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ui_.edit);
    buttons->addStretch();
    buttons->addWidget(ui_.ok);
    buttons->addWidget(ui_.cancel);
    buttons->addWidget(ui_.close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(upper, 1);
    layout->addLayout(buttons);

    ui_.tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui_.tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ui_.cardMenu->popup(ui_.tree->mapToGlobal(at)); });
    connect(ui_.edit, &QPushButton::clicked, this, [this] {
        // Above the button, from its left edge.
        const QPoint corner = ui_.edit->mapToGlobal(QPoint(0, 0));
        // The menu's height is subtracted so that it opens upward, with its bottom at the button's
        // top-left corner.
        ui_.cardMenu->popup(corner - QPoint(0, ui_.cardMenu->sizeHint().height()));
    });
    connect(ui_.addCard, &QAction::triggered, this, [this] { Add(true); });
    connect(ui_.addType, &QAction::triggered, this, [this] { Add(false); });
    connect(ui_.modify, &QAction::triggered, this, &TFmCard::Modify);
    connect(ui_.remove, &QAction::triggered, this, &TFmCard::DeleteSelected);
    // Renaming happens in the view. The new name comes back through `renamed` to Rename, which
    // checks it before the tree changes.
    connect(ui_.rename, &QAction::triggered, ui_.tree, &CollectionTreeView::StartRename);
    connect(ui_.ok, &QPushButton::clicked, this, &TFmCard::SaveCard);
    connect(ui_.cancel, &QPushButton::clicked, this, &TFmCard::CancelEdit);
    // reject goes through the overridden done, so Close and Escape also ask about an open edit and
    // save.
    connect(ui_.close, &QPushButton::clicked, this, &TFmCard::reject);
    connect(ui_.tree, &QTreeWidget::currentItemChanged, this, &TFmCard::OnCurrentChanged);
    connect(ui_.tree, &CollectionTreeView::renamed, this, &TFmCard::Rename);
    // A drag in the view has already moved the node, so only marking, sorting and rebuilding are
    // left to do.
    connect(ui_.tree, &CollectionTreeView::moved, this, &TFmCard::Changed);
}

void TFmCard::SetRunner(DialogRunner runner) {
    runner_ = runner;
    // Chooser() creates the type chooser on its first call, so setting the runner also builds the
    // chooser.
    Chooser().SetRunner(std::move(runner));
}

TFmSelCardType& TFmCard::Chooser() {
    if (chooser_ == nullptr) {
        chooser_ = std::make_unique<TFmSelCardType>(tree_, this);
    }
    return *chooser_;
}

void TFmCard::SetMode(Mode mode) {
    mode_ = mode;
    // In Edit mode the add, modify and delete actions are disabled, so a second edit cannot start.
    // Rename and the Edit button stay available.
    const bool editing = mode == Mode::Edit;
    for (QLineEdit* line : {ui_.title, ui_.author}) {
        line->setReadOnly(!editing);
        SetFieldEditable(line, editing);
    }
    for (QPlainTextEdit* text : {ui_.content, ui_.memo}) {
        text->setReadOnly(!editing);
        SetFieldEditable(text, editing);
    }
    // The date edit is disabled rather than made read-only.
    ui_.date->setEnabled(editing);
    ui_.ok->setEnabled(editing);
    ui_.cancel->setEnabled(editing);
    for (QAction* action : {ui_.addCard, ui_.addType, ui_.modify, ui_.remove}) {
        action->setEnabled(!editing);
    }
}

void TFmCard::ShowRecord(const TreeNode* node) {
    // A null node shows a blank card dated `today_`. Add uses this for a node it has just created.
    const CardRecord card = node != nullptr ? ParseCardRecord(node->spec.data, today_)
                                            : CardRecord{"", "", today_, "", ""};
    ui_.title->setText(Q(card.title));
    ui_.author->setText(Q(card.author));
    ui_.date->setDate(ToQDate(card.date));
    ui_.content->setPlainText(Q(card.content));
    ui_.memo->setPlainText(Q(card.memo));
}

CardRecord TFmCard::FieldsRecord() const {
    return {ui_.title->text().toStdString(), ui_.author->text().toStdString(),
            FromQDate(ui_.date->date()), ui_.content->toPlainText().toStdString(),
            ui_.memo->toPlainText().toStdString()};
}

void TFmCard::SelectQuietly(const TreeNode& node) {
    // The blocker holds back the view's signals until the end of scope, so a selection made by the
    // code does not run OnCurrentChanged again.
    const QSignalBlocker blocker(ui_.tree);
    ui_.tree->SelectNode(node);
}

void TFmCard::ShowManage() {
    CentreOverWindowInUse(*this);
    runner_(*this);
}

void TFmCard::NewCardFromBook(const std::string& text, const std::string& bookTitle) {
    // FinishEdit runs after the type is chosen, so a cancelled choice leaves an open edit
    // untouched. Add does nothing in Edit mode, so the edit must be over first.
    TreeNode* type = Chooser().Choose(tree_);
    if (type == nullptr || !FinishEdit()) {
        return;
    }
    // The chosen type becomes the selection that Add places the new card from. The text and title
    // are filled in after Add, because Add clears the fields.
    SelectQuietly(*type);
    Add(true);
    ui_.content->setPlainText(Q(text));
    ui_.title->setText(Q(bookTitle));
    CentreOverWindowInUse(*this);
    runner_(*this);
}

void TFmCard::OnCurrentChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous) {
    // The id is read before any question is asked, because SaveCard and CancelEdit rebuild the
    // view and may delete the `current` item; the node is found again by id later.
    const std::uint64_t chosenId =
        ui_.tree->NodeOf(current) != nullptr ? ui_.tree->NodeOf(current)->Id() : 0;
    if (mode_ == Mode::Edit) {
        const MsgResult answer = Dialogs().Message("Confirm", "Current card modified, save it?",
                                                   MsgIcon::Warning, MsgButtons::YesNoCancel);
        // Cancel, or Yes when SaveCard refuses the card (for example, empty content), keeps the
        // edit going.
        const bool stay = answer == MsgResult::Cancel || answer == MsgResult::Ok ||
                          (answer == MsgResult::Yes && !SaveCard());
        if (stay) {
            // The view has already moved to `current`, so the node being edited is selected again,
            // or the previous item if that node is gone.
            if (TreeNode* editing = tree_.Find(editingId_); editing != nullptr) {
                SelectQuietly(*editing);
            } else if (TreeNode* before = ui_.tree->NodeOf(previous); before != nullptr) {
                SelectQuietly(*before);
            }
            return;
        }
        if (answer == MsgResult::No) {
            CancelEdit();
        }
    }
    // After a rebuild the clicked node is looked up again by id. If it no longer exists, the view
    // and fields are left as they are.
    if (TreeNode* chosen = tree_.Find(chosenId); chosen != nullptr) {
        SelectQuietly(*chosen);
        ShowRecord(chosen);
    }
}

bool TFmCard::FinishEdit() {
    if (mode_ != Mode::Edit) {
        return true;
    }
    // Yes passes on SaveCard's result, which is false for an empty card. No discards the edit.
    // Cancel and any other answer keep the edit and return false.
    switch (Dialogs().Message("Confirm", "Current card modified, save it?", MsgIcon::Warning,
                              MsgButtons::YesNoCancel)) {
        case MsgResult::Yes:
            return SaveCard();
        case MsgResult::No:
            CancelEdit();
            return true;
        default:
            return false;
    }
}

void TFmCard::Add(bool card) {
    TreeNode* selected = ui_.tree->SelectedNode();
    if (selected == nullptr || mode_ == Mode::Edit) {
        return;
    }
    // The flag is remembered so that CancelEdit can undo the addition without leaving the tree
    // marked as changed.
    modifiedBeforeAdd_ = tree_.Modified();
    TreeNode& node =
        tree_.Add(tree_.PlaceFor(*selected),
                  card ? CardSpec("New Card", "New Card") : CardTypeSpec("New Type", "New Type"));
    // The tree is not sorted here; the new node stays where PlaceFor put it until Changed runs
    // after saving or renaming.
    ui_.tree->Rebuild();
    SelectQuietly(node);
    ShowRecord(nullptr);
    editingId_ = node.Id();
    newNode_ = true;
    SetMode(Mode::Edit);
    ui_.tree->StartRename();
}

void TFmCard::Modify() {
    TreeNode* selected = ui_.tree->SelectedNode();
    if (selected == nullptr || mode_ == Mode::Edit) {
        return;
    }
    // Modify only opens the edit. The node is not touched until SaveCard writes the fields into
    // it.
    editingId_ = selected->Id();
    newNode_ = false;
    SetMode(Mode::Edit);
    ui_.title->setFocus();
}

bool TFmCard::SaveCard() {
    TreeNode* node = tree_.Find(editingId_);
    if (mode_ != Mode::Edit || node == nullptr) {
        return false;
    }
    // Only the content is required. An empty title or author is saved as it is.
    if (ui_.content->toPlainText().isEmpty()) {
        Dialogs().Message("Error", "Card Content cannot be empty!", MsgIcon::Error, MsgButtons::Ok);
        ui_.content->setFocus();
        return false;
    }
    // FormatCardRecord turns the fields into the node's data string. ParseCardRecord in ShowRecord
    // reads it back.
    node->spec.data = FormatCardRecord(FieldsRecord());
    newNode_ = false;
    SetMode(Mode::Browse);
    Changed();
    return true;
}

void TFmCard::CancelEdit() {
    if (mode_ != Mode::Edit) {
        return;
    }
    SetMode(Mode::Browse);
    // If the edited node has disappeared, the dialog just returns to Browse.
    TreeNode* node = tree_.Find(editingId_);
    if (node == nullptr) {
        return;
    }
    if (!newNode_) {
        // An existing card is shown again from its stored data, which discards the typed changes.
        ShowRecord(node);
        return;
    }
    newNode_ = false;
    // The neighbour is found before Remove, because the node no longer exists afterwards. If there
    // is none, the root is shown.
    TreeNode* before = tree_.Before(*node);
    tree_.Remove(*node);
    tree_.SetModified(modifiedBeforeAdd_);
    ui_.tree->Rebuild();
    const TreeNode& shown = before != nullptr ? *before : tree_.Root();
    SelectQuietly(shown);
    ShowRecord(&shown);
}

void TFmCard::DeleteSelected() {
    TreeNode* node = ui_.tree->SelectedNode();
    if (node == nullptr || mode_ == Mode::Edit) {
        return;
    }
    // Only the root has no parent.
    if (node->Parent() == nullptr) {
        Dialogs().Message("Error", "Root book card folder cannot be deleted!", MsgIcon::Error,
                          MsgButtons::Ok);
        return;
    }
    if (Dialogs().Message("Confirm", "Do you want to delete current selected sub?",
                          MsgIcon::Warning, MsgButtons::OkCancel) != MsgResult::Ok) {
        return;
    }
    // This is found before removal, as in CancelEdit. The root is the fallback selection.
    TreeNode* before = tree_.Before(*node);
    tree_.Remove(*node);
    ui_.tree->Rebuild();
    const TreeNode& shown = before != nullptr ? *before : tree_.Root();
    SelectQuietly(shown);
    ShowRecord(&shown);
}

void TFmCard::Rename(TreeNode* node, const QString& name) {
    const std::string text = name.toStdString();
    // A rejected name leaves the tree unchanged.
    if (!IsStorableName(text)) {
        Dialogs().Message("Error", "Card name cannot include \"?\"!", MsgIcon::Error,
                          MsgButtons::Ok);
        return;
    }
    tree_.Rename(*node, text);
    Changed();
}

void TFmCard::Changed() {
    tree_.SetModified(true);
    // Re-sorting after every change keeps the tree in LocaleNameLess order, the same order
    // SaveIfModified is given.
    tree_.Sort(LocaleNameLess);
    ui_.tree->Rebuild();
}

void TFmCard::done(int result) {
    // If the user keeps the edit, or the card cannot be saved, the dialog stays open and nothing
    // is written.
    if (!FinishEdit()) {
        return;
    }
    Save();
    QDialog::done(result);
}

std::string TFmCard::Save() {
    // The flag is read before Write, so the view is rebuilt only when a write was due and
    // succeeded.
    const bool writing = tree_.Modified();
    std::string error = Write();
    if (writing && error.empty()) {
        // The tree is now the file's, with what another instance added there.
        ui_.tree->Rebuild();
        // In Edit mode the fields hold unsaved input, which must not be overwritten by the stored
        // record.
        if (mode_ == Mode::Browse) {
            ShowRecord(ui_.tree->SelectedNode());
        }
    }
    return error;
}

std::string TFmCard::Write() {
    // SaveIfModified returns an error text, or an empty string on success. The error is shown
    // here, so callers only check whether the string is empty.
    std::string error = file_.SaveIfModified(tree_, LocaleNameLess);
    if (!error.empty()) {
        Dialogs().Message("Error", error, MsgIcon::Error, MsgButtons::Ok);
    }
    return error;
}

}  // namespace vellumar
