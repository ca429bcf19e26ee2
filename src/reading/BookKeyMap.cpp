/*
 * Maps a key press in the reading window to what it does. Anything with Alt held maps to nothing.
 * With Ctrl held, the letter table is searched first. Every key that finds no letter falls back to
 * the navigation and function-key switch, which still sees whether Ctrl and Shift are held. A key
 * found nowhere gives the default BookKey, Kind::None with tag 0.
 */
#include "reading/BookKeyMap.h"

#include <array>
#include <utility>

#include "reading/BookCommands.h"

namespace vellumar {
namespace {

using Kind = BookKey::Kind;

// Shorthand for a Command-kind key carrying `tag`; it is constexpr, so it can also build constant
// values.
constexpr BookKey Command(int tag) {
    return {Kind::Command, tag};
}

// Searched one entry at a time by MapBookKey. The element count in the type must match the list:
// adding a letter means raising it, because a surplus initializer does not compile.
constexpr std::array<std::pair<int, int>, 19> kCtrlLetters{{
    {Qt::Key_T, kCmdOptions},       {Qt::Key_L, kCmdCleanFavorite}, {Qt::Key_I, kCmdAddFavorite},
    {Qt::Key_D, kCmdCleanCards},    {Qt::Key_B, kCmdUseBookmark},   {Qt::Key_N, kCmdNextFile},
    {Qt::Key_P, kCmdPreFile},       {Qt::Key_F, kCmdFind},          {Qt::Key_J, kCmdGotoPage},
    {Qt::Key_C, kCmdCopy},          {Qt::Key_O, kCmdOpenFile},      {Qt::Key_S, kCmdSaveAs},
    {Qt::Key_H, kCmdHtmlFile},      {Qt::Key_R, kCmdFileAttr},      {Qt::Key_K, kCmdNewCard},
    {Qt::Key_G, kCmdSpeedRun},      {Qt::Key_W, kCmdViewFile},      {Qt::Key_M, kCmdNewBookmark},
    {Qt::Key_V, kCmdOpenClipboard},
}};

// Also reached with Ctrl held whenever no table letter matched. So Ctrl+Home still goes to the
// first screen and Ctrl+Right to the next one; only PageDown and PageUp change meaning with Ctrl.
BookKey MapUnmodifiedKey(int key, bool ctrl, bool shift) {
    switch (key) {
        case Qt::Key_Escape:
            return {Kind::Minimize, 0};
        case Qt::Key_F1:
            return Command(kCmdHelp);
        case Qt::Key_PageDown:
            return ctrl ? Command(kCmdNextChapter) : BookKey{Kind::NextScreen, 0};
        case Qt::Key_PageUp:
            return ctrl ? Command(kCmdPreChapter) : BookKey{Kind::PreviousScreen, 0};
        case Qt::Key_Right:
            return {Kind::NextScreen, 0};
        case Qt::Key_Left:
            return {Kind::PreviousScreen, 0};
        case Qt::Key_Space:
            // Shift matters only here: Shift+Space goes back a screen.
            return {shift ? Kind::PreviousScreen : Kind::NextScreen, 0};
        case Qt::Key_End:
            return {Kind::LastScreen, 0};
        case Qt::Key_Home:
            return {Kind::FirstScreen, 0};
        case Qt::Key_Down:
            return Command(kCmdNextFile);
        case Qt::Key_Up:
            return Command(kCmdPreFile);
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return Command(kCmdBrowse);
        case Qt::Key_F3:
            return {Kind::FindNext, 0};
        case Qt::Key_F5:
            return Command(kCmdRefresh);
        case Qt::Key_F7:
            return Command(kCmdFullScreen);
        case Qt::Key_F9:
            return Command(kCmdContents);
        default:
            return {};
    }
}

}  // namespace

BookKey MapBookKey(int key, Qt::KeyboardModifiers modifiers) {
    // Checked before any other lookup, so no Alt combination is ever the window's key, not even
    // Alt+F1.
    if (modifiers.testFlag(Qt::AltModifier)) {
        return {};
    }
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    if (ctrl) {
        // Shift is not tested, so Ctrl+Shift+F still gives kCmdFind. Ctrl+A has no entry and falls
        // through to the switch, which returns None.
        for (const auto& [letter, tag] : kCtrlLetters) {
            if (letter == key) {
                return Command(tag);
            }
        }
    }
    return MapUnmodifiedKey(key, ctrl, shift);
}

}  // namespace vellumar
