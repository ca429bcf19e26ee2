#include "collections/CollectionFiles.h"

#include <optional>

#include "platform/AtomicFile.h"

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

CollectionTree LoadFavorites(const std::string& path) {
    CollectionTree tree(FavoriteFolderSpec("Favorite"));
    if (std::optional<std::string> text = ReadWholeFile(path)) {
        tree.Parse(*text);
    }
    return tree;
}

CollectionTree LoadCards(const std::string& path, const CardDate& today) {
    CollectionTree tree(CardTypeSpec("Cards", FormatCardRecord(RootCardRecord(today))));
    if (std::optional<std::string> text = ReadWholeFile(path)) {
        tree.Parse(*text);
    }
    return tree;
}

BookmarkList LoadBookmarks(const std::string& path) {
    std::optional<std::string> text = ReadWholeFile(path);
    return text ? BookmarkList::Parse(*text) : BookmarkList();
}

std::string SaveIfModified(CollectionTree& tree, const std::string& path) {
    if (!tree.Modified()) {
        return {};
    }
    std::string error = WriteFileAtomically(path, tree.Format());
    if (error.empty()) {
        tree.SetModified(false);
    }
    return error;
}

std::string SaveIfModified(BookmarkList& list, const std::string& path) {
    if (!list.Modified()) {
        return {};
    }
    std::string error = WriteFileAtomically(path, list.Format());
    if (error.empty()) {
        list.SetModified(false);
    }
    return error;
}

}  // namespace vellumar
