/*
 * Describes the reading window's commands as plain data: `BookCommandSpecs` gives each tag its
 * caption, hint and whether it can be checked, and the menu bar, toolbar and popups refer to those
 * tags. The phrase and encoding specs are appended after the fixed list by walking tag ranges, so
 * those ranges must line up with `PhraseConversions` and `AllBookEncodings`. `EncodingTags` and
 * `EncodingOfTag` convert between tags and encodings by their offset from `kCmdEncodingFirst`.
 * `IsUnbuiltCommand` and `IsOwnCommand` sort tags by looking them up in two fixed lists.
 */
#include "reading/BookCommands.h"

#include <algorithm>
#include <array>
#include <span>

#include "platform/BookEncodingChoices.h"
#include "platform/PhraseConverter.h"

namespace vellumar {
namespace {

// A command item carries only its tag; its caption comes from the spec with the same tag.
MenuSpec Cmd(int tag) {
    return {MenuSpec::Kind::Command, tag, {}, {}};
}

// Separators have tag 0, no title and no children.
MenuSpec Sep() {
    return {MenuSpec::Kind::Separator, 0, {}, {}};
}

// Submenus have tag 0; `children` may be empty, as the reopen list in the File menu is.
MenuSpec Sub(std::string title, std::vector<MenuSpec> children) {
    return {MenuSpec::Kind::Submenu, 0, std::move(title), std::move(children)};
}

// Shared by the Tools menu and the selection popup, so both list the three marks in the same
// order.
MenuSpec AddMarkMenu() {
    return Sub("Add Mark", {Cmd(kCmdMarkYellow), Cmd(kCmdMarkRed), Cmd(kCmdMarkBlue)});
}

// Built from `EncodingTags`, so the submenu always holds exactly the tags that `BookCommandSpecs`
// gives captions to, with the automatic choice first.
MenuSpec EncodingSubmenu() {
    std::vector<MenuSpec> items;
    for (int tag : EncodingTags()) {
        items.push_back(Cmd(tag));
    }
    return Sub(kEncodingTitle, std::move(items));
}

// Tags `IsUnbuiltCommand` reports. A tag may be in both lists: `kCmdOptions` is here and in
// `kForwarded`, while `kCmdSpeedOptions` is only here.
constexpr std::array kUnbuilt{kCmdSpeedOptions,  kCmdOptions,    kCmdInstall,    kCmdAddFavorite,
                              kCmdCleanFavorite, kCmdNewCard,    kCmdCleanCards, kCmdNewBookmark,
                              kCmdUseBookmark,   kCmdExportNotes};

// Tags `IsOwnCommand` rejects; every tag not listed, including one no spec knows, counts as the
// window's own.
constexpr std::array kForwarded{
    kCmdExit,          kCmdOptions,     kCmdInstall,     kCmdAddFavorite,
    kCmdCleanFavorite, kCmdNewCard,     kCmdCleanCards,  kCmdHelp,
    kCmdShortcutKeys,  kCmdAbout,       kCmdPrivacy,     kCmdWebSite,
    kCmdLicense,       kCmdNewBookmark, kCmdUseBookmark, kCmdExportNotes};

}  // namespace

std::vector<CommandSpec> BookCommandSpecs() {
    std::vector<CommandSpec> specs = {
        {kCmdExit, "&Exit", "", false},
        {kCmdOpenFile, "&Open File              CTRL+O", "Open File", false},
        {kCmdViewFile, "&View File               CTRL+W", "", false},
        {kCmdFileAttr, "File Att&r", "", false},
        {kCmdPreFile, "&Pre File                 CTRL+P", "Pre File", false},
        {kCmdNextFile, "&Next File               CTRL+N", "Next File", false},
        {kCmdOpenClipboard, "Open Clip&board    CTRL+V", "", false},
        {kCmdSave, "&Save", "", false},
        {kCmdSaveAs, "S&ave As...            CTRL+S", "", false},
        {kCmdFind, "&Find...                  CTRL+F", "Find in Text", false},
        {kCmdCopy, "&Copy Text            CTRL+C", "Copy [Selected] Text", false},
        {kCmdEdit, "&Edit Text       CTRL+E", "Edit [Selected] Text", false},
        {kCmdDeleteMark, "Delete Mark", "", false},
        {kCmdBrowse, "&Browse Mode        Enter", "Browse Mode", false},
        {kCmdToolBar, "&ToolBar", "", true},
        {kCmdStatusBar, "&Status Bar", "", true},
        {kCmdFullScreen, "&Full Screen            F7", "Full Screen", true},
        {kCmdTwoPages, "&Show 2 Pages", "1 or 2 Page Switch", true},
        {kCmdHtmlFile, "&HTML File              CTRL+H", "", true},
        {kCmdRefresh, "&Refresh                 F5", "", false},
        {kCmdFirstPage, "&First Page", "", false},
        {kCmdPrePage, "&Pre Page               PgUp", "Pre Page", false},
        {kCmdNextPage, "&Next Page             PgDn", "Next Page", false},
        {kCmdLastPage, "&Last Page", "", false},
        {kCmdGotoPage, "&Goto Page...         CTRL+J", "Goto Page", false},
        {kCmdSpeedOptions, "Speed Read &Options", "", false},
        {kCmdSpeedRun, kSpeedStartCaption, "", false},
        {kCmdOptions, "&Options...             CTRL+T", "Options", false},
        {kCmdInstall, "&Install...", "", false},
        {kCmdAddFavorite, "&Add to Favorite...", "Add to Favorite", false},
        {kCmdCleanFavorite, "&Clean Favorite         CTRL+L", "", false},
        {kCmdNewCard, "&New Card...         CTRL+K", "", false},
        {kCmdCleanCards, "Clean Cards          CTRL+D", "Clean Book Cards", false},
        {kCmdHelp, "&Content              F1", "Help", false},
        {kCmdShortcutKeys, "Shortcut &Keys", "", false},
        {kCmdAbout, "&About", "", false},
        {kCmdPrivacy, "&Privacy Policy", "", false},
        {kCmdWebSite, "&Visit Our WebSite", "", false},
        {kCmdLicense, "&License Agreement", "", false},
        {kCmdMarkYellow, "Yellow Mark", "", false},
        {kCmdMarkBlue, "Blue Mark", "", false},
        {kCmdMarkRed, "Red Mark", "", false},
        {kCmdDecodeNormal, "Normal", "", true},
        {kCmdDecodeMime, "MIME/BASE64 Code", "", true},
        {kCmdDecodeQp, "Quoted-Printable Code", "", true},
        {kCmdDecodeHz, "HZ Code", "", true},
        {kCmdCharNormal, "Normal", "", true},
        {kCmdBig5ToGb, "GB->Big5 Code", "", true},
        {kCmdGbToBig5, "Big5->GB Code", "", true},
        {kCmdNewBookmark, "New Book&mark...  CTRL+M", "", false},
        {kCmdUseBookmark, "Use &Bookmark       CTRL+B", "Use Bookmark", false},
        {kCmdExportNotes, "E&xport Notes...", "", false},
        {kCmdContents, "C&ontents                 F9", "Contents", true},
        {kCmdPreChapter, "Pre C&hapter     CTRL+PgUp", "", false},
        {kCmdNextChapter, "Next Ch&apter    CTRL+PgDn", "", false},
    };
    // Phrase tags form one contiguous range, and tag minus `kCmdPhraseFirst` indexes
    // `PhraseConversions`; `kCmdPhraseFirst + 2`, for example, takes the third conversion's
    // caption. The table must have at least as many entries as the range has tags.
    for (int tag = kCmdPhraseFirst; tag <= kCmdPhraseLast; ++tag) {
        specs.push_back(
            {tag, PhraseConversions()[static_cast<std::size_t>(tag - kCmdPhraseFirst)].caption, "",
             true});
    }
    // `encodingTags[0]` is the automatic tag, and `EncodingMenu` is read in parallel by the same
    // index, so it must yield at least as many items as there are tags, in the same order.
    const std::vector<int> encodingTags = EncodingTags();
    const std::vector<EncodingMenuItem> encodings = EncodingMenu(std::nullopt);
    for (std::size_t i = 0; i < encodingTags.size(); ++i) {
        specs.push_back({encodingTags[i], encodings[i].caption, "", true});
    }
    return specs;
}

std::vector<int> EncodingTags() {
    // With three encodings the tags are `kCmdEncodingAuto`, `kCmdEncodingFirst`,
    // `kCmdEncodingFirst + 1` and `kCmdEncodingFirst + 2`.
    std::vector<int> tags{kCmdEncodingAuto};
    for (std::size_t i = 0; i < AllBookEncodings().size(); ++i) {
        tags.push_back(kCmdEncodingFirst + static_cast<int>(i));
    }
    return tags;
}

std::optional<BookEncoding> EncodingOfTag(int tag) {
    const std::span<const BookEncoding> all = AllBookEncodings();
    // Any tag below `kCmdEncodingFirst` or past the last encoding gives no encoding. With three
    // encodings, `kCmdEncodingFirst + 3` gives index 3 and so `nullopt`.
    const int index = tag - kCmdEncodingFirst;
    if (index < 0 || index >= static_cast<int>(all.size())) {
        return std::nullopt;
    }
    return all[static_cast<std::size_t>(index)];
}

// A linear search; the list is short and fixed at compile time.
bool IsUnbuiltCommand(int tag) {
    return std::find(kUnbuilt.begin(), kUnbuilt.end(), tag) != kUnbuilt.end();
}

// Returns the inverse of membership, so it is true for any tag missing from `kForwarded`.
bool IsOwnCommand(int tag) {
    return std::find(kForwarded.begin(), kForwarded.end(), tag) == kForwarded.end();
}

// The File Code submenu names its phrase commands by fixed offsets from `kCmdPhraseFirst` and then
// `kCmdPhraseLast`, while `BookCommandSpecs` walks the whole range. The Favorite menu ends with a
// separator after its two commands.
std::vector<MenuSpec> BookMenuBar() {
    return {
        Sub("&File", {Cmd(kCmdOpenFile), Cmd(kCmdOpenClipboard), Cmd(kCmdSave), Cmd(kCmdSaveAs),
                      Cmd(kCmdViewFile), Cmd(kCmdFileAttr), Sep(), Cmd(kCmdPreFile),
                      Cmd(kCmdNextFile), Sep(), Sub(kReopenTitle, {}), Sep(), Cmd(kCmdExit)}),
        Sub("&Edit", {Cmd(kCmdCopy), Sep(), Cmd(kCmdFind)}),
        Sub("&View",
            {Cmd(kCmdBrowse), Cmd(kCmdToolBar), Cmd(kCmdStatusBar), Sep(), Cmd(kCmdFullScreen),
             Cmd(kCmdTwoPages), Cmd(kCmdContents), Sep(), Cmd(kCmdHtmlFile),
             Sub("File Code",
                 {Cmd(kCmdDecodeNormal), Cmd(kCmdDecodeMime), Cmd(kCmdDecodeQp), Cmd(kCmdDecodeHz),
                  Sep(), Cmd(kCmdPhraseFirst), Cmd(kCmdPhraseFirst + 1), Cmd(kCmdPhraseFirst + 2),
                  Cmd(kCmdPhraseFirst + 3), Cmd(kCmdPhraseFirst + 4), Cmd(kCmdPhraseLast), Sep(),
                  EncodingSubmenu()}),
             Sep(), Cmd(kCmdRefresh)}),
        Sub("&Page", {Cmd(kCmdFirstPage), Cmd(kCmdPrePage), Cmd(kCmdNextPage), Cmd(kCmdLastPage),
                      Sep(), Cmd(kCmdGotoPage), Sep(), Cmd(kCmdPreChapter), Cmd(kCmdNextChapter)}),
        Sub("&Speed", {Cmd(kCmdSpeedRun), Cmd(kCmdSpeedOptions)}),
        Sub("F&avorite", {Cmd(kCmdAddFavorite), Cmd(kCmdCleanFavorite), Sep()}),
        Sub("&Tools", {Cmd(kCmdNewBookmark), Cmd(kCmdUseBookmark), Sep(), AddMarkMenu(),
                       Cmd(kCmdDeleteMark), Sep(), Cmd(kCmdNewCard), Cmd(kCmdCleanCards),
                       Cmd(kCmdExportNotes), Sep(), Cmd(kCmdOptions)}),
        Sub("&Help", {Cmd(kCmdHelp), Cmd(kCmdShortcutKeys), Cmd(kCmdLicense), Sep(),
                      Cmd(kCmdWebSite), Cmd(kCmdPrivacy), Sep(), Cmd(kCmdAbout)}),
    };
}

// `kSeparator` entries split the buttons into groups: browse, files, text, view, paging, then the
// tools and help buttons.
std::vector<int> BookToolBar() {
    return {kCmdBrowse,     kSeparator,   kCmdOpenFile,    kCmdPreFile,     kCmdNextFile,
            kSeparator,     kCmdCopy,     kCmdEdit,        kCmdFind,        kSeparator,
            kCmdFullScreen, kCmdTwoPages, kSeparator,      kCmdPrePage,     kCmdNextPage,
            kCmdGotoPage,   kSeparator,   kCmdUseBookmark, kCmdAddFavorite, kCmdCleanCards,
            kCmdOptions,    kCmdHelp};
}

// Holds the paging, file and view commands and no copy or mark commands; those are in
// `BookPopupSelection`.
std::vector<MenuSpec> BookPopupPlain() {
    return {Cmd(kCmdFirstPage),
            Cmd(kCmdPrePage),
            Cmd(kCmdNextPage),
            Cmd(kCmdLastPage),
            Cmd(kCmdGotoPage),
            Sep(),
            Cmd(kCmdNewBookmark),
            Cmd(kCmdNewCard),
            Sep(),
            Cmd(kCmdPreFile),
            Cmd(kCmdNextFile),
            Cmd(kCmdFileAttr),
            Sep(),
            Cmd(kCmdFullScreen),
            Cmd(kCmdTwoPages),
            Cmd(kCmdOptions),
            Sep(),
            Cmd(kCmdBrowse),
            Cmd(kCmdHelp),
            Cmd(kCmdAbout)};
}

// Reuses `AddMarkMenu`, so its marks match the Tools menu.
std::vector<MenuSpec> BookPopupSelection() {
    return {Cmd(kCmdCopy), Cmd(kCmdNewCard), Sep(), AddMarkMenu(), Cmd(kCmdDeleteMark)};
}

}  // namespace vellumar
