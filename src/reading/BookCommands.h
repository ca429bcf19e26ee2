#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/BookEncoding.h"

#include "windows/CommandTable.h"

namespace vellumar {

// The reading window's command tags. Tags it does not handle itself go to the explorer.
inline constexpr int kCmdExit = 17;
inline constexpr int kCmdOpenFile = 21;
inline constexpr int kCmdViewFile = 22;
inline constexpr int kCmdFileAttr = 23;
inline constexpr int kCmdPreFile = 24;
inline constexpr int kCmdNextFile = 25;
inline constexpr int kCmdOpenClipboard = 26;
inline constexpr int kCmdSave = 27;
inline constexpr int kCmdSaveAs = 28;
inline constexpr int kCmdRecentFile = 29;
inline constexpr int kCmdFind = 42;
inline constexpr int kCmdCopy = 43;
inline constexpr int kCmdEdit = 44;
inline constexpr int kCmdDeleteMark = 46;
inline constexpr int kCmdBrowse = 60;
inline constexpr int kCmdToolBar = 61;
inline constexpr int kCmdStatusBar = 62;
inline constexpr int kCmdFullScreen = 63;
inline constexpr int kCmdTwoPages = 64;
inline constexpr int kCmdHtmlFile = 66;
inline constexpr int kCmdRefresh = 68;
inline constexpr int kCmdFirstPage = 71;
inline constexpr int kCmdPrePage = 72;
inline constexpr int kCmdNextPage = 73;
inline constexpr int kCmdLastPage = 74;
inline constexpr int kCmdGotoPage = 75;
inline constexpr int kCmdSpeedOptions = 76;
inline constexpr int kCmdSpeedRun = 77;
inline constexpr int kCmdOptions = 81;
inline constexpr int kCmdInstall = 82;
inline constexpr int kCmdAddFavorite = 85;
inline constexpr int kCmdCleanFavorite = 86;
inline constexpr int kCmdNewCard = 87;
inline constexpr int kCmdCleanCards = 88;
inline constexpr int kCmdHelp = 91;
inline constexpr int kCmdShortcutKeys = 92;
inline constexpr int kCmdAbout = 95;
inline constexpr int kCmdPrivacy = 97;
inline constexpr int kCmdWebSite = 98;
inline constexpr int kCmdLicense = 99;
inline constexpr int kCmdMarkYellow = 450;
inline constexpr int kCmdMarkBlue = 451;
inline constexpr int kCmdMarkRed = 452;
inline constexpr int kCmdDecodeNormal = 650;
inline constexpr int kCmdDecodeMime = 651;
inline constexpr int kCmdDecodeQp = 652;
inline constexpr int kCmdDecodeHz = 653;
inline constexpr int kCmdCharNormal = 670;
inline constexpr int kCmdBig5ToGb = 671;
inline constexpr int kCmdGbToBig5 = 672;
inline constexpr int kCmdNewBookmark = 801;
inline constexpr int kCmdUseBookmark = 802;
/// The open book's marks, bookmarks and cards written as one Markdown file.
inline constexpr int kCmdExportNotes = 803;
// A book's contents and the conversions by phrases, beyond the commands of old.
inline constexpr int kCmdContents = 69;
inline constexpr int kCmdPreChapter = 78;
inline constexpr int kCmdNextChapter = 79;
/// The conversions by phrases, in the order of `PhraseConversions()`.
inline constexpr int kCmdPhraseFirst = 680;
inline constexpr int kCmdPhraseLast = 685;
/// The "Encoding" submenu: "Auto", then one tag per form in the order of `AllBookEncodings()`.
inline constexpr int kCmdEncodingAuto = 690;
inline constexpr int kCmdEncodingFirst = 691;
inline constexpr int kCmdEncodingLast = 698;
inline constexpr const char* kEncodingTitle = "Encoding";
/// Tool-bar separators.
inline constexpr int kSeparator = 999;

inline constexpr const char* kSpeedStartCaption = "Speed Read S&tart        CTRL+G";
inline constexpr const char* kSpeedStopCaption = "Speed Read S&top          CTRL+G";

/// Every command of the reading window with its caption and tool-bar hint.
std::vector<CommandSpec> BookCommandSpecs();

/// The "Encoding" submenu's tags in menu order, "Auto" first.
std::vector<int> EncodingTags();
/// The choice an "Encoding" tag stands for: none for "Auto" (and for a tag that is not one).
std::optional<BookEncoding> EncodingOfTag(int tag);

/// Forwarded commands whose windows do not exist yet: they stay disabled, never faked.
bool IsUnbuiltCommand(int tag);

/// Whether the reading window runs `tag` itself (else the explorer does).
bool IsOwnCommand(int tag);

/// One entry of a menu: a command, a separator or a submenu.
struct MenuSpec {
    enum class Kind { Command, Separator, Submenu };
    Kind kind = Kind::Command;
    int tag = 0;
    std::string title;               ///< submenus only
    std::vector<MenuSpec> children;  ///< submenus only
};

/// The menu bar: one submenu per menu, in order. The "Reopen" submenu is left empty; the
/// window fills it with its ten recent-file entries.
std::vector<MenuSpec> BookMenuBar();
/// The tool bar's tags in order; `kSeparator` separates groups.
std::vector<int> BookToolBar();
/// The pop-up menu shown without a selection; the help entry there reads "&Help".
std::vector<MenuSpec> BookPopupPlain();
/// The pop-up menu shown over a selection.
std::vector<MenuSpec> BookPopupSelection();

inline constexpr const char* kReopenTitle = "Reopen";

}  // namespace vellumar
