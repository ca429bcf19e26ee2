/*
 * Describes the explorer's commands as data: the command table's specs, the set still waiting for
 * their parts, the menu-bar tree and the tool-bar order. The window's builders turn these into
 * actions, menus and buttons. A menu node or tool-bar entry names only a tag and takes its caption
 * and hint from the spec with that tag.
 */
#include "explorer/MainCommands.h"

#include <algorithm>
#include <array>

namespace vellumar {

std::vector<CommandSpec> ExplorerCommandSpecs() {
    // Each spec is a tag, a caption and a tool-bar hint. A '&' marks the mnemonic letter, and the
    // spaced key text is part of the caption itself. The nine entries with a fourth value of true
    // are the ones the handlers flip with SetChecked. The arrange tags 571 to 574 map to list
    // columns 0 to 3 in this order.
    return {
        {tag::kOpenDir, "&Open Dir...           CTRL+O", "Open Folder"},
        {tag::kUpDirectory, "Dir &Back Up           Backspace", "Back up"},
        {tag::kNewFolder, "&New Folder...", ""},
        {tag::kDelete, "&Delete                   Delete", ""},
        {tag::kRename, "Rena&me                F2", ""},
        {tag::kAttributes, "", ""},
        {tag::kExit, "&Exit", ""},
        {tag::kCut, "Cu&t            CTRL+X", "Cut File"},
        {tag::kCopy, "&Copy         CTRL+C", "Copy File"},
        {tag::kPaste, "&Paste        CTRL+V", "Paste File"},
        {tag::kSelectAll, "Select &All", ""},
        {tag::kReadMode, "&Reading Mode      Enter", "Read Mode"},
        {tag::kLarge, "Lar&ge", "Icon Type", true},
        {tag::kSmall, "S&mall", "", true},
        {tag::kList, "&List", "", true},
        {tag::kDetail, "&Detail", "", true},
        {tag::kRefresh, "&Refresh                 F5", ""},
        {tag::kSpeedOptions, "Speed Read &Options", ""},
        {tag::kOptions, "&Options...             CTRL+T", "Options"},
        {tag::kInstall, "&Install...", ""},
        {tag::kAddFavorite, "&Add to Favorite...", "Add to Favorite"},
        {tag::kCleanFavorite, "&Clean Favorite         CTRL+L", ""},
        {tag::kNewCard, "&New Card...         CTRL+K", ""},
        {tag::kCleanCards, "Clean Cards          CTRL+D", "Clean Book Cards"},
        {tag::kContents, "&Content              F1", "Help"},
        {tag::kKeyboard, "Shortcut &Keys", ""},
        {tag::kAbout, "&About", ""},
        {tag::kPrivacy, "&Privacy Policy", ""},
        {tag::kWebSite, "&Visit Our WebSite", ""},
        {tag::kLicense, "&License Agreement", ""},
        {tag::kToolbar, "&ToolBar", "", true},
        {tag::kStatusbar, "&Status Bar", "", true},
        {tag::kPreview, "&Preview Area", "", true},
        {tag::kPreviewLeft, "&Left", "", true},
        {tag::kPreviewRight, "&Right", "", true},
        {571, "by &Name", ""},
        {572, "by Si&ze", ""},
        {573, "by &Type", ""},
        {574, "by &Date", ""},
        {tag::kAddBookmark, "New Book&mark...  CTRL+M", ""},
        {tag::kUseBookmark, "Use &Bookmark       CTRL+B", ""},
    };
}

bool IsUnbuiltExplorerCommand(int tag) {
    // ExecuteCommand drops these sixteen tags while they are disabled. RefreshCommandStates keeps
    // each of them disabled until a handler is registered for it.
    static constexpr std::array kUnbuilt = {
        tag::kNewFolder, tag::kDelete,     tag::kRename,      tag::kAttributes,
        tag::kCut,       tag::kCopy,       tag::kPaste,       tag::kSpeedOptions,
        tag::kOptions,   tag::kInstall,    tag::kAddFavorite, tag::kCleanFavorite,
        tag::kNewCard,   tag::kCleanCards, tag::kAddBookmark, tag::kUseBookmark,
    };
    return std::find(kUnbuilt.begin(), kUnbuilt.end(), tag) != kUnbuilt.end();
}

namespace {

// A leaf names only its tag, and the menu builder takes the action for that tag, so the caption
// here stays empty.
MenuNode Item(int tag) {
    return MenuNode{"", tag, {}};
}

// Tag 0 with no children is what AddMenuNodes reads as a separator.
MenuNode Separator() {
    return MenuNode{};
}

// A holder has tag 0 and children; with an empty children list it would be read as a separator
// instead.
MenuNode Holder(std::string caption, std::vector<MenuNode> children) {
    return MenuNode{std::move(caption), 0, std::move(children)};
}

}  // namespace

// Seven menus. The View menu nests the Control, Preview and Arrange sub-menus, and AddMenuNodes
// walks the nesting recursively.
std::vector<MenuNode> ExplorerMenuBar() {
    return {
        Holder("&File",
               {Item(tag::kOpenDir), Item(tag::kUpDirectory), Separator(), Item(tag::kNewFolder),
                Item(tag::kDelete), Item(tag::kRename), Separator(), Item(tag::kExit)}),
        Holder("&Edit", {Item(tag::kCut), Item(tag::kCopy), Item(tag::kPaste), Separator(),
                         Item(tag::kSelectAll)}),
        Holder(
            "&View",
            {Item(tag::kReadMode),
             Holder("&Control", {Item(tag::kToolbar), Item(tag::kStatusbar), Item(tag::kPreview)}),
             Holder("&Preview", {Item(tag::kPreviewLeft), Item(tag::kPreviewRight)}), Separator(),
             Item(tag::kLarge), Item(tag::kSmall), Item(tag::kList), Item(tag::kDetail),
             Separator(), Holder("&Arrange", {Item(571), Item(572), Item(573), Item(574)}),
             Separator(), Item(tag::kRefresh)}),
        Holder("&Speed", {Item(tag::kSpeedOptions)}),
        Holder("F&avorite", {Item(tag::kAddFavorite), Item(tag::kCleanFavorite), Separator()}),
        Holder("&Tools",
               {Item(tag::kUseBookmark), Item(tag::kCleanCards), Separator(), Item(tag::kOptions)}),
        Holder("&Help",
               {Item(tag::kContents), Item(tag::kKeyboard), Item(tag::kLicense), Separator(),
                Item(tag::kWebSite), Item(tag::kPrivacy), Separator(), Item(tag::kAbout)}),
    };
}

// BuildToolBars turns kLarge into the "Icon Type" drop-down that holds all four view styles. Every
// other tag becomes a button with its hint as text.
std::vector<int> ExplorerToolBar() {
    return {tag::kReadMode,   tag::kSeparator, tag::kOpenDir,   tag::kUpDirectory,
            tag::kSeparator,  tag::kCut,       tag::kCopy,      tag::kPaste,
            tag::kSeparator,  tag::kLarge,     tag::kSeparator, tag::kAddFavorite,
            tag::kCleanCards, tag::kOptions,   tag::kContents};
}

}  // namespace vellumar
