#include "collections/FavoriteMenu.h"

#include <QAction>
#include <QApplication>
#include <QStyle>

#include "collections/CollectionIcons.h"
#include "collections/StoredText.h"

namespace vellumar {
namespace {

using OpenPath = std::function<void(const std::string& path)>;

void AddFavorite(QMenu& menu, const TreeNode& favorite, const CollectionIcons& icons,
                 const OpenPath& open) {
    const QString text = QString::fromStdString(favorite.spec.name);
    QAction* action = menu.addAction(icons.entry, text);
    action->setToolTip(QString::fromStdString(DisplayPath(favorite.spec.data)));
    action->setStatusTip(action->toolTip());
    const std::string path = favorite.spec.data;  // bytes, never a round trip through text
    QObject::connect(action, &QAction::triggered, &menu, [open, path] { open(path); });
}

void AddEntries(QMenu& menu, const TreeNode& folder, const CollectionIcons& icons,
                const OpenPath& open) {
    for (const auto& child : folder.Children()) {
        const QString text = QString::fromStdString(child->spec.name);
        if (child->IsFolder()) {
            QMenu* sub = menu.addMenu(icons.folder, text);
            AddEntries(*sub, *child, icons, open);
        } else if (child->Children().empty()) {
            AddFavorite(menu, *child, icons, open);
        } else {
            // A favourite the file places under another favourite: the manager shows the
            // nodes below it, so the menu does too, after the entry that opens it.
            QMenu* sub = menu.addMenu(icons.entry, text);
            AddFavorite(*sub, *child, icons, open);
            sub->addSeparator();
            AddEntries(*sub, *child, icons, open);
        }
    }
}

}  // namespace

void RebuildFavoriteMenu(QMenu& menu, const TreeNode& root,
                         const std::function<void(const std::string& path)>& open) {
    const QList<QAction*> actions = menu.actions();
    for (qsizetype i = kFixedFavoriteEntries; i < actions.size(); ++i) {
        QAction* action = actions[i];
        menu.removeAction(action);
        // Later, not now: the entry being chosen may be the one that led to this rebuild.
        if (QMenu* sub = action->menu(); sub != nullptr) {
            if (sub->parent() == &menu) {
                sub->deleteLater();
            }
        } else if (action->parent() == &menu) {
            action->deleteLater();
        }
    }
    AddEntries(menu, root, CollectionIcons::Of(*QApplication::style()), open);
}

}  // namespace vellumar
