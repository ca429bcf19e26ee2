/*
 * Implements the favourites dialog. It loads the favourites tree, shows it in an editable view,
 * and rebuilds every attached QMenu from the same tree. ShowAdd, which remembers a file path, and
 * ShowManage both go through Present. AddCurrentFile files the remembered path as a favourite
 * beside or in the selected node. Each change goes through Changed, which marks, sorts and
 * rebuilds the view, the selection label and the menus. Every close saves through done. Opening a
 * favourite first asks the host whether the current document may be left, then asks it to open the
 * path.
 */
#include "collections/UnFavo.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "collections/CollectionFiles.h"
#include "collections/CollectionTreeView.h"
#include "collections/DialogFont.h"
#include "collections/FavoriteMenu.h"
#include "collections/StoredText.h"
#include "platform/Dialogs.h"
#include "platform/qt/DialogPlacement.h"

namespace vellumar {
namespace {

// Shared by AddCurrentFile and Rename, which both check names with IsStorableName.
constexpr char kNameWithMark[] = "Favorite or favorite folder name cannot include \"?\"!";

QString Q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

}  // namespace

TFmFavorite::TFmFavorite(const std::string& dataDir, ICollectionsHost& host, QWidget* parent)
    : QDialog(parent),
      host_(host),
      file_(FavoritesFile(dataDir + kFavoriteFile)),
      tree_(file_.Load()) {
    tree_.Sort(LocaleNameLess);
    // As with the cards, a tree that was just loaded and sorted counts as unchanged, so nothing is
    // written for it.
    tree_.SetModified(false);
    BuildControls();
}

TFmFavorite::~TFmFavorite() {
    Write();
}

void TFmFavorite::BuildControls() {
    setWindowTitle(QStringLiteral("Vellumar Favorite Folder Manager"));
    setFont(DialogFont());
    setFixedSize(451, 407);

    ui_.name = new QLineEdit(this);
    ui_.file = new QLineEdit(this);
    // The field only shows the path in display form. `addPath_` keeps the path as it was given,
    // and that is what gets stored.
    ui_.file->setReadOnly(true);
    ui_.file->setEnabled(false);
    ui_.add = new QPushButton(QStringLiteral("&Add"), this);
    ui_.cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    ui_.selection = new QLabel(this);
    ui_.tree = new CollectionTreeView(tree_, CollectionTreeView::Mode::Editable, this);
    ui_.newFolder = new QPushButton(QStringLiteral("&New"), this);
    ui_.rename = new QPushButton(QStringLiteral("&Rename"), this);
    ui_.remove = new QPushButton(QStringLiteral("&Delete"), this);
    // With Add as the default button, Enter in the name field adds the favourite.
    ui_.add->setDefault(true);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Favorite Name"), this), 0, 0);
    fields->addWidget(ui_.name, 0, 1);
    fields->addWidget(ui_.add, 0, 2);
    fields->addWidget(new QLabel(QStringLiteral("File Name"), this), 1, 0);
    fields->addWidget(ui_.file, 1, 1);
    fields->addWidget(ui_.cancel, 1, 2);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ui_.newFolder);
    buttons->addWidget(ui_.rename);
    buttons->addWidget(ui_.remove);
    buttons->addStretch();
    auto* lower = new QHBoxLayout;
    lower->addWidget(ui_.tree, 1);
    lower->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(line);
    layout->addWidget(ui_.selection);
    layout->addLayout(lower, 1);

    connect(ui_.add, &QPushButton::clicked, this, &TFmFavorite::AddCurrentFile);
    connect(ui_.cancel, &QPushButton::clicked, this, &TFmFavorite::reject);
    connect(ui_.newFolder, &QPushButton::clicked, this, &TFmFavorite::NewFolder);
    connect(ui_.rename, &QPushButton::clicked, ui_.tree, &CollectionTreeView::StartRename);
    connect(ui_.remove, &QPushButton::clicked, this, &TFmFavorite::DeleteSelected);
    connect(ui_.tree, &CollectionTreeView::renamed, this, &TFmFavorite::Rename);
    connect(ui_.tree, &CollectionTreeView::moved, this, &TFmFavorite::Changed);
    connect(ui_.tree, &QTreeWidget::currentItemChanged, this, &TFmFavorite::UpdateSelectionLabel);
    // Double-clicking opens a favourite and closes the dialog. OpenNode ignores folders.
    connect(ui_.tree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { OpenNode(ui_.tree->NodeOf(item)); });
}

void TFmFavorite::AttachMenu(QMenu* menu) {
    // QPointer turns into null when a menu is destroyed, and RebuildMenus skips it. A newly
    // attached menu is filled straight away.
    menus_.append(menu);
    RebuildMenus();
}

void TFmFavorite::RebuildMenus() {
    for (const QPointer<QMenu>& menu : menus_) {
        if (menu != nullptr) {
            // Each menu is rebuilt from the root, and choosing an entry opens its stored path
            // through OpenFavorite.
            RebuildFavoriteMenu(*menu, tree_.Root(),
                                [this](const std::string& path) { OpenFavorite(path); });
        }
    }
}

void TFmFavorite::ShowAdd(const std::string& path) {
    // The name defaults to the file-name part of the path, which the user may edit before adding.
    addPath_ = path;
    ui_.name->setText(Q(DisplayPath(FileNamePart(path))));
    ui_.file->setText(Q(DisplayPath(path)));
    Present();
}

void TFmFavorite::ShowManage() {
    // With `addPath_` empty, Add is refused with "File name cannot be empty!", so managing the
    // tree cannot add a favourite.
    addPath_.clear();
    ui_.name->clear();
    ui_.file->clear();
    Present();
}

void TFmFavorite::Present() {
    // A selection left from an earlier showing is kept. The root is selected only when nothing is
    // selected.
    if (ui_.tree->SelectedNode() == nullptr) {
        ui_.tree->SelectNode(tree_.Root());
    }
    UpdateSelectionLabel();
    ui_.tree->setFocus();
    CentreOverWindowInUse(*this);
    runner_(*this);
}

void TFmFavorite::done(int result) {
    // Save runs on every close, including Cancel, so tree changes made in the dialog are written
    // either way.
    Save();
    QDialog::done(result);
}

std::string TFmFavorite::Save() {
    // The flag is read before the write, so the view and menus are rebuilt only after a write that
    // was due and succeeded.
    const bool writing = tree_.Modified();
    std::string error = Write();
    if (writing && error.empty()) {
        // The tree is now the file's, with what another instance added there.
        ui_.tree->Rebuild();
        UpdateSelectionLabel();
        RebuildMenus();
    }
    return error;
}

std::string TFmFavorite::Write() {
    std::string error = file_.SaveIfModified(tree_, LocaleNameLess);
    if (!error.empty()) {
        Dialogs().Message("Error", error, MsgIcon::Error, MsgButtons::Ok);
    }
    return error;
}

void TFmFavorite::Changed() {
    tree_.SetModified(true);
    tree_.Sort(LocaleNameLess);
    ui_.tree->Rebuild();
    UpdateSelectionLabel();
    RebuildMenus();
}

void TFmFavorite::UpdateSelectionLabel() {
    const TreeNode* node = ui_.tree->SelectedNode();
    ui_.selection->setText(
        node == nullptr ? QString() : Q(node->spec.name + ": " + DisplayPath(node->spec.data)));
}

bool TFmFavorite::Refuse(const std::string& text, QWidget* focus) {
    Dialogs().Message("Error", text, MsgIcon::Error, MsgButtons::Ok);
    // Focus goes to the control the user has to correct.
    focus->setFocus();
    return false;
}

void TFmFavorite::AddCurrentFile() {
    TreeNode* selected = ui_.tree->SelectedNode();
    const std::string name = ui_.name->text().toStdString();
    // The checks run in order and only the first failure is reported. On any refusal the dialog
    // stays open.
    if (selected == nullptr) {
        Refuse("Please select favorite folder to add!", ui_.tree);
    } else if (name.empty()) {
        Refuse("Favorite name cannot be empty!", ui_.name);
    } else if (!IsStorableName(name)) {
        Refuse(kNameWithMark, ui_.name);
    } else if (addPath_.empty()) {
        Refuse("File name cannot be empty!", ui_.file);
    } else if (addPath_.find_first_of("\r\n") != std::string::npos) {
        Refuse("A file name with a line break cannot be kept as a favorite!", ui_.file);
    } else {
        TreeNode& node = tree_.Add(tree_.PlaceFor(*selected), FavoriteSpec(name, addPath_));
        // The view is rebuilt and the node selected before Changed, so the selection is on the new
        // favourite when Changed sorts and rebuilds. accept then closes the dialog through done,
        // which saves.
        ui_.tree->Rebuild();
        ui_.tree->SelectNode(node);
        Changed();
        accept();
    }
}

void TFmFavorite::NewFolder() {
    TreeNode* selected = ui_.tree->SelectedNode();
    if (selected == nullptr) {
        return;
    }
    TreeNode& node = tree_.Add(tree_.PlaceFor(*selected), FavoriteFolderSpec("New Favorite"));
    ui_.tree->Rebuild();
    ui_.tree->SelectNode(node);
    // Changed comes before StartRename, so the rename starts in the sorted, rebuilt view.
    Changed();
    ui_.tree->StartRename();
}

void TFmFavorite::Rename(TreeNode* node, const QString& name) {
    const std::string text = name.toStdString();
    if (!IsStorableName(text)) {
        Dialogs().Message("Error", kNameWithMark, MsgIcon::Error, MsgButtons::Ok);
        return;
    }
    tree_.Rename(*node, text);
    Changed();
}

void TFmFavorite::DeleteSelected() {
    TreeNode* node = ui_.tree->SelectedNode();
    if (node == nullptr) {
        return;
    }
    if (node->Parent() == nullptr) {
        Dialogs().Message("Error", "Root favorite folder cannot be deleted!", MsgIcon::Error,
                          MsgButtons::Ok);
        return;
    }
    if (Dialogs().Message("Confirm", "Do you want to delete current selected sub?",
                          MsgIcon::Warning, MsgButtons::OkCancel) != MsgResult::Ok) {
        return;
    }
    // The neighbour is found before Remove destroys the node, and the root is the fallback.
    TreeNode* next = tree_.Before(*node);
    tree_.Remove(*node);
    ui_.tree->Rebuild();
    ui_.tree->SelectNode(next != nullptr ? *next : tree_.Root());
    Changed();
}

void TFmFavorite::OpenNode(TreeNode* node) {
    // A folder opens as a folder in the tree (the view expands it); only favourites open files.
    if (node == nullptr || node->IsFolder() || !host_.QuerySaveModified()) {
        return;
    }
    // On success the dialog closes. On failure it stays open with its own message, unlike
    // OpenFavorite, which leaves any report to OpenPath.
    if (host_.OpenPath(node->spec.data, true)) {
        accept();
        return;
    }
    Dialogs().Message("Information", "File " + DisplayPath(node->spec.data) + " not found!",
                      MsgIcon::Warning, MsgButtons::Ok);
}

void TFmFavorite::OpenFavorite(const std::string& path) {
    // Menu entries open the path without closing or showing this dialog.
    if (host_.QuerySaveModified()) {
        host_.OpenPath(path, false);
    }
}

}  // namespace vellumar
