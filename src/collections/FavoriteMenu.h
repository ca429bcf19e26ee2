#pragma once

#include <QMenu>
#include <functional>
#include <string>

#include "collections/CollectionTree.h"

namespace vellumar {

/// Entries of a "F&avorite" menu that stay: Add to Favorite, Clean Favorite and a separator.
inline constexpr int kFixedFavoriteEntries = 3;

/// Rebuilds `menu` from the favourites: the first `kFixedFavoriteEntries` entries stay, every
/// later one is removed; then each folder becomes a submenu and each favourite an entry whose
/// tool tip is its path, in tree order; a favourite with nodes below it becomes a submenu of its
/// own entry, a separator and those nodes. Choosing a favourite calls `open` with its path.
void RebuildFavoriteMenu(QMenu& menu, const TreeNode& root,
                         const std::function<void(const std::string& path)>& open);

}  // namespace vellumar
