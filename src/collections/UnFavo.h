#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <string>

#include "collections/CollectionTree.h"
#include "collections/CollectionsHost.h"
#include "collections/DialogRunner.h"
#include "collections/TreeFile.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace vellumar {

class CollectionTreeView;

/// The favourites manager: adds the current file to a folder of the favourites tree, makes,
/// renames, moves and deletes folders and favourites, opens a favourite, and keeps the
/// "F&avorite" menus of both windows in step with the tree. Created at start (loading builds
/// the menus); "Favorite.dat" is written when the tree changed.
class TFmFavorite : public QDialog {
    Q_OBJECT
public:
    struct Controls {
        QLineEdit* name;
        QLineEdit* file;
        QPushButton* add;
        QPushButton* cancel;
        QLabel* selection;
        CollectionTreeView* tree;
        QPushButton* newFolder;
        QPushButton* rename;
        QPushButton* remove;
    };

    /// Loads "Favorite.dat" from `dataDir` (ending in "/").
    TFmFavorite(const std::string& dataDir, ICollectionsHost& host, QWidget* parent = nullptr);
    /// Writes the favourites when they changed.
    ~TFmFavorite() override;

    void SetRunner(DialogRunner runner) { runner_ = std::move(runner); }
    /// Keeps `menu` (its first three entries fixed) rebuilt from the tree; not owned.
    void AttachMenu(QMenu* menu);
    /// Adds the file at `path` (bytes): fills the fields and shows the dialog (command 85).
    void ShowAdd(const std::string& path);
    /// Shows the dialog with empty fields to manage the tree (command 86).
    void ShowManage();
    /// Opens a favourite chosen in a menu; a missing file is reported by `OpenPath`.
    void OpenFavorite(const std::string& path);
    /// Writes "Favorite.dat" when the tree changed, joined with what another instance wrote
    /// there, and shows the tree as written; the error, or empty.
    std::string Save();

    CollectionTree& Tree() { return tree_; }
    const Controls& Ui() const { return ui_; }

public slots:
    void done(int result) override;

private:
    void BuildControls();
    void Present();
    void Changed();
    void RebuildMenus();
    void UpdateSelectionLabel();
    void AddCurrentFile();
    void NewFolder();
    void Rename(TreeNode* node, const QString& name);
    void DeleteSelected();
    void OpenNode(TreeNode* node);
    bool Refuse(const std::string& text, QWidget* focus);

    std::string Write();

    ICollectionsHost& host_;
    TreeFile file_;
    CollectionTree tree_;
    std::string addPath_;
    Controls ui_{};
    QList<QPointer<QMenu>> menus_;
    DialogRunner runner_ = ExecDialog;
};

}  // namespace vellumar
