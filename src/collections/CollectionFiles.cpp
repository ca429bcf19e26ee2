/*
 * Builds the node specs of the favourites and cards trees, putting folders and types on images 0
 * and 1 and entries on image 2, and opens or loads each data file with its default root.
 */
#include "collections/CollectionFiles.h"

namespace vellumar {

NodeSpec FavoriteFolderSpec(std::string name) {
    return {std::move(name), 0, 1, kFavoriteFolderData};
}

NodeSpec FavoriteSpec(std::string name, std::string path) {
    return {std::move(name), kEntryImage, kEntryImage, std::move(path)};
}

NodeSpec CardTypeSpec(std::string name, std::string data) {
    return {std::move(name), 0, 1, std::move(data)};
}

NodeSpec CardSpec(std::string name, std::string data) {
    return {std::move(name), kEntryImage, kEntryImage, std::move(data)};
}

TreeFile FavoritesFile(const std::string& path) {
    return TreeFile(path, FavoriteFolderSpec("Favorite"));
}

TreeFile CardsFile(const std::string& path, const CardDate& today) {
    // The root's data is a stored card record dated today, so a new cards tree starts with a
    // readable root card.
    return TreeFile(path, CardTypeSpec("Cards", FormatCardRecord(RootCardRecord(today))));
}

// Each loader builds a temporary file object only to read through it.
CollectionTree LoadFavorites(const std::string& path) {
    return FavoritesFile(path).Load();
}

CollectionTree LoadCards(const std::string& path, const CardDate& today) {
    return CardsFile(path, today).Load();
}

BookmarkList LoadBookmarks(const std::string& path) {
    return BookmarkFile(path).Load();
}

}  // namespace vellumar
