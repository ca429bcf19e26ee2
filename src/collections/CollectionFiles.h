#pragma once

#include <string>

#include "collections/BookmarkFile.h"
#include "collections/BookmarkList.h"
#include "collections/CardRecord.h"
#include "collections/CollectionTree.h"
#include "collections/TreeFile.h"

namespace vellumar {

/// The file names in the data directory.
inline constexpr const char* kBookmarkFile = "vmrbm.dat";
inline constexpr const char* kFavoriteFile = "Favorite.dat";
inline constexpr const char* kCardFile = "Cards.dat";

/// Favourites: a folder has images 0 and 1 and the data "Favorite", a favourite 2 and 2.
inline constexpr const char* kFavoriteFolderData = "Favorite";
/// Cards: a type has images 0 and 1, a card 2 and 2.
inline constexpr int kEntryImage = 2;

NodeSpec FavoriteFolderSpec(std::string name);
NodeSpec FavoriteSpec(std::string name, std::string path);
NodeSpec CardTypeSpec(std::string name, std::string data);
NodeSpec CardSpec(std::string name, std::string data);

/// The favourites file at `path`; a missing or empty one holds the root "Favorite" alone.
TreeFile FavoritesFile(const std::string& path);
/// The cards file at `path`; a missing or empty one holds the root "Cards" alone, its record
/// dated `today`.
TreeFile CardsFile(const std::string& path, const CardDate& today);

/// The favourites of `path`; a missing or empty file gives the root "Favorite" alone.
CollectionTree LoadFavorites(const std::string& path);
/// The cards of `path`; a missing or empty file gives the root "Cards" alone.
CollectionTree LoadCards(const std::string& path, const CardDate& today);
/// The bookmarks of `path`; a missing file gives the empty list.
BookmarkList LoadBookmarks(const std::string& path);

}  // namespace vellumar
