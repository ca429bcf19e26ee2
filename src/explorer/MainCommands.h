#pragma once

#include <string>
#include <vector>

#include "windows/CommandTable.h"

namespace vellumar {

/// The explorer's command tags.
namespace tag {
inline constexpr int kOpenDir = 11;
inline constexpr int kUpDirectory = 12;
inline constexpr int kNewFolder = 13;
inline constexpr int kDelete = 14;
inline constexpr int kRename = 15;
inline constexpr int kAttributes = 16;
inline constexpr int kExit = 17;
inline constexpr int kCut = 31;
inline constexpr int kCopy = 32;
inline constexpr int kPaste = 33;
inline constexpr int kSelectAll = 34;
inline constexpr int kReadMode = 50;
inline constexpr int kLarge = 53;
inline constexpr int kSmall = 54;
inline constexpr int kList = 55;
inline constexpr int kDetail = 56;
inline constexpr int kRefresh = 58;
inline constexpr int kSpeedOptions = 76;
inline constexpr int kOptions = 81;
inline constexpr int kInstall = 82;
inline constexpr int kAddFavorite = 85;
inline constexpr int kCleanFavorite = 86;
inline constexpr int kNewCard = 87;
inline constexpr int kCleanCards = 88;
inline constexpr int kContents = 91;
inline constexpr int kKeyboard = 92;
inline constexpr int kAbout = 95;
inline constexpr int kPrivacy = 97;
inline constexpr int kWebSite = 98;
inline constexpr int kLicense = 99;
inline constexpr int kToolbar = 511;
inline constexpr int kStatusbar = 512;
inline constexpr int kPreview = 513;
inline constexpr int kPreviewLeft = 521;
inline constexpr int kPreviewRight = 522;
inline constexpr int kByName = 571;
inline constexpr int kByDate = 574;
inline constexpr int kAddBookmark = 801;
inline constexpr int kUseBookmark = 802;
/// Marks a tool-bar separator in a list of tool-bar tags.
inline constexpr int kSeparator = 999;
}  // namespace tag

/// The explorer's commands: every tag it executes, its own and those the reading window passes
/// on, with the captions and tool-bar hints shown.
std::vector<CommandSpec> ExplorerCommandSpecs();

/// Commands whose dialogs or engines belong to parts of the program not built yet; they stay
/// disabled until those parts wire them.
bool IsUnbuiltExplorerCommand(int tag);

/// One entry of a menu: a command (tag > 0), a separator (tag 0 without children), or a holder
/// that opens a sub-menu (`children` not empty).
struct MenuNode {
    std::string caption;
    int tag = 0;
    std::vector<MenuNode> children;
};

/// The menu bar, left to right, each menu a holder node.
std::vector<MenuNode> ExplorerMenuBar();

/// `ToolBar2`'s buttons in order; `tag::kSeparator` between groups.
std::vector<int> ExplorerToolBar();

}  // namespace vellumar
